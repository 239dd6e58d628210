// The network interfaces of the converged adapters, with the link state last seen on each.
#pragma once

#include "base/clock.h"

#include <rized/cna_tree.h>

#include <optional>
#include <string>
#include <vector>

namespace rized {

struct DevElem {
    std::string interface;
    HBA_NAME port{};
    bool linkUp = false;
};

/// Its owner locks it.
class CDevList {
public:
    /// Replaces the entries by the NIC functions of the living controllers; after a failure, by those found until then.
    void DiscoverDevices();

    DevElem* GetEntry(std::string_view interface);

    /// True when the interface is known and its recorded state changes.
    bool SetLinkStatus(std::string_view interface, bool linkUp);

    /// Whether an event at `now` follows the last accepted one, of whichever port, too closely. If not, it is accepted.
    bool IsThisEventInLessThanSec(clock::Instant now);

private:
    bool addController(QunaTag controller);

    std::vector<DevElem> devices_;
    std::optional<clock::Instant> lastAccepted_;
};

} // namespace rized
