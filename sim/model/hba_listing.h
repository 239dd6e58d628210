// Which boards the HBA API lists, as adapters of one port each.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace sim {

// The host's "hbaApiOrder" is the boards in the order of the list, and may leave some out; without it, all in order.
// These two need a StateLock.
uint32_t listedAdapterCount();
std::optional<uint32_t> listedBoard(uint32_t index);

// The handles that this process has open.
std::atomic<int>& openHbaHandles();

// Names the simulator's plug-in in /etc/hba.conf, unless the host's "files" bring their own.
void installHbaApi();

} // namespace sim
