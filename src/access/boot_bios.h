// Switching a port's boot code on and off. For a NIC function that is its network boot.
#pragma once

#include <rized/types.h>

namespace rized {

/// Takes the port's semaphore, so the caller must not hold it. See LRM_SetBootBiosState for the statuses.
RM_STATUS SetBootBiosState(HBA_NAME port, bool enable);

} // namespace rized
