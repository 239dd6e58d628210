// The send-target portals through which an initiator discovers targets.
#pragma once

#include "cnatree/iscsi/login_options.h"

#include <vector>

namespace rized {

struct MalSendTargetPortal {
    MalIpAddress IpAddress;
    MalMacBytes PortMacAddress{};
    uint32_t PortNumber = 0;
    uint32_t Persistent = 0; ///< the tree does not report it
};

struct MalSendTargetPortalProperties {
    MalLoginOptions LoginOptions;
    MalAuthentication Authentication;
};

struct MaliSCSIPortal {
    MalIpAddress IPAddress;
    uint32_t PortNumber = 0;
};

/// Every portal, in the order of MAL_EnumerateSendTargetPortals.
RM_STATUS MAL_GetSendTargetPortals(QunaTag initiator, std::vector<MalSendTargetPortal>& portals);
RM_STATUS MAL_GetSendTargetPortalProperties(QunaTag portal, MalSendTargetPortalProperties& properties);

RM_STATUS MAL_AddSendTargetPortal(QunaTag initiator, const MaliSCSIPortal& portal);
RM_STATUS MAL_DelSendTargetPortal(QunaTag initiator, QunaTag portal);

RM_STATUS MAL_RefreshTargets(QunaTag initiator);
/// `node` is an initiator or one of its send-target portals.
RM_STATUS MAL_DiscoverTargets(QunaTag node);

} // namespace rized
