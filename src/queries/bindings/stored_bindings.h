// The stored bindings, which are the HBA API's. Each call gives RM_STATUS_ERROR_TARGET_MODE for a port in target mode,
// and else the status of the HBA API. That library gets a copy of the caller's list, without the LUIDs.
#pragma once

#include <rized/bindings.h>

namespace rized {

RM_STATUS Tvn_GetBindingCapability(HBA_HANDLE adapter, HBA_NAME port, uint32_t& capabilities);

/// The HBA API has no setting that the Windows drivers follow, so this does nothing.
RM_STATUS Tvn_SetBindingSupport(HBA_HANDLE adapter, HBA_NAME port, uint32_t support);

/// The count is the room, and then the number of entries or, with RM_STATUS_ERROR_MORE_DATA, the number needed.
RM_STATUS Tvn_GetPersistentBindingV2(HBA_HANDLE adapter, HBA_NAME port, HBA_FCPBINDING2& bindings);

/// On success an entry that was refused gets the reason as its status; the others keep theirs.
RM_STATUS Tvn_SetPersistentBindingV2(HBA_HANDLE adapter, HBA_NAME port, HBA_FCPBINDING2& bindings);

/// On success each entry's status receives its outcome.
RM_STATUS Tvn_RemovePersistentBinding(HBA_HANDLE adapter, HBA_NAME port, HBA_FCPBINDING2& bindings);

RM_STATUS Tvn_RemoveAllPersistentBindings(HBA_HANDLE adapter, HBA_NAME port);

} // namespace rized
