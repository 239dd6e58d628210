// The non-blocking TCP sockets of the transport, for IPv4 and IPv6 alike. Failures are RM_STATUS_OOB_* statuses.
#pragma once

#include "base/descriptor.h"

#include <rized/ip_address.h>
#include <rized/status.h>

#include <chrono>

namespace rized::oob {

enum class Family { Ipv4, Ipv6 };

// Waits up to 400 ms, or 800 ms for IPv6. A local port of 0 leaves the choice to the system.
RM_STATUS connectSocket(const RM_IP_INFO& remote, uint16_t localPort, Descriptor& socket);

enum class ListenResult { Listening, NoSocket, BindFailed, ListenFailed };

// Listens on every address of the family.
ListenResult openListener(Family family, uint16_t port, Descriptor& listener);

// An empty descriptor when no connection could be taken. The kernel holds at most a few hundred KiB that the peer has
// not read, and gives up a peer that vanished within minutes.
Descriptor acceptPeer(const Descriptor& listener, RM_IP_INFO& peer);

// A call that would block succeeds with a count of 0.
struct Transferred {
    RM_STATUS status = RM_STATUS_OK;
    size_t count = 0;
};

Transferred sendSome(const Descriptor& socket, ByteView bytes);
Transferred receiveSome(const Descriptor& socket, ByteSpan room);

// Whether the failure of a transfer ends the connection. After a reset the next read says so.
bool isLoss(RM_STATUS status);

// The peer has closed its side or reset the connection, without waiting.
bool hasHungUp(const Descriptor& socket);

// Tells the peer that nothing more is coming, and discards what it has sent.
void shutDown(const Descriptor& socket);

} // namespace rized::oob
