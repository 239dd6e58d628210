// From a port's name to its nodes in the management tree, where every iSCSI operation starts.
#pragma once

#include "cnaconfig/iscsi/debug_log.h"
#include "cnatree/core.h"

namespace rized {

struct IscsiTags {
    QunaTag wavebreaker = 0;
    QunaTag physical = 0; ///< the function: its network, iSNS servers and boot BIOS
    QunaTag logical = 0;  ///< the initiator: its portals, targets and sessions
    uint32_t index = 0;
};

bool iSCSI_IsIstrelmoor(HBA_NAME port);

/// RM_STATUS_ERROR_ILLEGAL_MAC for a name that is no iSCSI function's. The function's own name selects initiator 0.
RM_STATUS iSCSI_GetTags(HBA_NAME port, IscsiTags& tags);

} // namespace rized
