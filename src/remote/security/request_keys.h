// The one-use keys that the server has given out and not yet seen used: the last one of each host that asked.
//
// One key for all would let a host that asks for keys in a loop spoil every other host's commands; so each asker
// spoils only its own.
#pragma once

#include "remote/crypto/anti_replay.h"
#include "remote/security/served_connection.h"

#include <vector>

namespace rized {

class RequestKeys {
public:
    // As many as the server has connections: more hosts cannot be waiting for their commands at once.
    static constexpr size_t kCapacity = 30;

    // In place of the asker's last. When all are taken, the one given out longest ago makes room.
    void issue(const Asker& asker, const RequestKey& key);
    std::optional<RequestKey> outstanding(const Asker& asker) const;
    void useUp(const Asker& asker);

private:
    struct Holder {
        Asker asker;
        RequestKey key;
    };

    std::vector<Holder> holders_; // the one given out longest ago first
};

} // namespace rized
