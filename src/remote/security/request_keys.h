// The one-use keys that the server has given out and not yet seen used.
//
// One key for all would let a host that asks for keys in a loop spoil every other host's commands. So a key asked for
// in the server's callback replaces only the last one of the same asker, and the table holds far more askers than the
// server has connections: a flood must ask from more addresses than that, faster than an honest host's round trip,
// before it pushes out anyone's. Over IPv6 one host has a whole /64 to ask from, so that counts as one asker.
#pragma once

#include "remote/crypto/anti_replay.h"

#include <rized/ip_address.h>

#include <array>
#include <optional>
#include <vector>

namespace rized {

// Who asks: a host as the server's callback names it, or, outside any callback, the daemon's own threads together.
struct Asker {
    static Asker of(const std::optional<RM_IP_INFO>& peer);

    bool operator==(const Asker&) const = default;

    uint8_t family = 0; // 0 for outside a callback
    std::array<uint8_t, 8> address{};
};

// The asker of the calling thread's request.
Asker currentAsker();

class RequestKeys {
public:
    // A few dozen bytes each.
    static constexpr size_t kCapacity = 4096;

    // In place of the asker's last. When all are taken, the one given out longest ago makes room.
    void issue(const Asker& asker, const RequestKey& key);
    std::optional<RequestKey> outstanding(const Asker& asker) const;
    // The key that the process gave out last, whoever asked, while it is outstanding.
    std::optional<RequestKey> lastIssued() const;
    std::optional<Asker> lastAsker() const { return last_; }
    void useUp(const Asker& asker);

    // The askers whose outstanding key is `key`: almost always one at most.
    std::vector<Asker> holdersOf(const RequestKey& key) const;

private:
    struct Holder {
        Asker asker;
        RequestKey key;
    };

    std::vector<Holder> holders_; // the one given out longest ago first
    std::optional<Asker> last_;   // who asked for the last one, until it is used up
};

} // namespace rized
