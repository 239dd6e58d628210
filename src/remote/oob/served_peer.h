// Whose request the calling thread is serving. The server names the peer around each delivery to the daemon, so that
// what the daemon asks of the security code from its callback is told apart by peer.
#pragma once

#include <rized/ip_address.h>

#include <optional>

namespace rized::oob {

// Held by the server's delivery thread while the daemon's callback runs.
class ServedPeer {
public:
    explicit ServedPeer(const RM_IP_INFO& peer);
    ServedPeer(const ServedPeer&) = delete;
    ServedPeer& operator=(const ServedPeer&) = delete;
    ~ServedPeer();

private:
    std::optional<RM_IP_INFO> previous_;
};

// None outside a callback of the server, and so for a request that came in band.
std::optional<RM_IP_INFO> servedPeer();

} // namespace rized::oob
