// Which peer's request the calling thread is serving. The server names the connection around each delivery to the
// daemon, so that what the daemon asks of the security code from its callback is told apart by peer.
#pragma once

#include <rized/ip_address.h>

#include <cstdint>
#include <optional>

namespace rized {

// Who asks, as the one-use keys tell hosts apart: the address of the peer without its port, since a host asks for its
// key and sends its command on connections of their own. A request that no server delivers (in band) has none.
struct Asker {
    std::optional<RM_IP_INFO> address;

    bool operator==(const Asker& other) const;
};

// Held by the server's delivery thread while the daemon's callback runs.
class ServedConnection {
public:
    explicit ServedConnection(uint32_t handle);
    ServedConnection(const ServedConnection&) = delete;
    ServedConnection& operator=(const ServedConnection&) = delete;
    ~ServedConnection();

private:
    std::optional<uint32_t> previous_;
};

// A peer that has already gone is the unspecified address, from which no connection comes.
Asker currentAsker();

} // namespace rized
