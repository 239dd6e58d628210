// The bindings and targets that the running driver holds. These may take the port's semaphore.
//
// Each gives RM_STATUS_ERROR_INVALID_HANDLE for a name without a board and RM_STATUS_ERROR_TARGET_MODE for the
// target-mode driver, and passes on a failure of the adapter access library. In a list the count is the room, and then
// the number of entries or, with RM_STATUS_ERROR_MORE_DATA, the number needed.
#pragma once

#include <rized/bindings.h>

namespace rized {

/// Whether a node that the driver lists is the fabric's own login or directory server, which is never a target.
inline bool isFabricServer(uint32_t fcId)
{
    constexpr uint32_t kFabricLoginServer = 0xFFFFFE;
    constexpr uint32_t kDirectoryServer = 0xFFFFFC;
    return fcId == kFabricLoginServer || fcId == kDirectoryServer;
}

/// Writes only the fields that the type of each binding needs. With a Windows driver it does nothing.
RM_STATUS GetCurrentPersistentBindings(HBA_NAME port, HBA_FCPBINDING2& bindings);

RM_STATUS GetAllNodeInfo(HBA_NAME port, HBA_FCPBINDING2& nodes);

/// Each entry's status receives its outcome, which the result does not depend on.
RM_STATUS SetPersistentBindingsImmediate(HBA_NAME port, HBA_FCPBINDING2& bindings);

} // namespace rized
