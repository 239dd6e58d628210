// The count of the HBA API handles that this process has open.
#pragma once

#include <atomic>

namespace sim {

std::atomic<int>& openHbaHandles();

} // namespace sim
