// The targets of an initiator, with their portals and LUNs.
#pragma once

#include "cnatree/iscsi/login_options.h"

#include <vector>

namespace rized {

inline constexpr size_t kMalMaxTargetPortals = 64;

struct MalTargetPortal {
    MalIpAddress TargetIPAddress;
    uint32_t TargetPortNumber = 0;
    uint32_t PortalGroupTag = 0;
};

struct MalTargetProperties {
    std::vector<MalTargetPortal> Portals; ///< the first kMalMaxTargetPortals
    MalLoginOptions LoginOptions;
    MalAuthentication Authentication;
    std::string TargetISCSIName;
    std::string TargetAlias;
    uint32_t ETO = 0; ///< or kMalEtoNotAvailable
};

struct MalNewTarget {
    std::string TargetName;
    MalIpAddress IPAddress;
    uint32_t PortNumber = 0;
    bool BootTarget = false;
    QunaTag Instance = 0; ///< receives the new target's tag, or 0 if the library reported none
};

struct MalLunProperties {
    uint32_t LUNType = 0;
    std::string LUNNumber;
    std::string LUNSize;
    std::string BlockSize;
    std::string DeviceVendorName;
    std::string DeviceModelNumber;
    std::string LUNSerialNumber;
};

/// Only the name, the alias and the ETO.
RM_STATUS MAL_GetGroup_Target(QunaTag target, MalTargetProperties& properties);
RM_STATUS MAL_GetTargetProperties(QunaTag target, MalTargetProperties& properties);
RM_STATUS MAL_SetTargetProperties(QunaTag target, uint32_t eto);

// When their action fails, these two return the library's own status, except for a target that exists already.
RM_STATUS MAL_AddTarget(QunaTag initiator, MalNewTarget& target);
RM_STATUS MAL_DelTarget(QunaTag initiator, QunaTag target);

RM_STATUS MAL_AddTargetPortalToTarget(QunaTag target, const MalTargetPortal& portal);

/// `node` is an initiator or one of its targets.
RM_STATUS MAL_RescanLuns(QunaTag node);
RM_STATUS MAL_GetLunProperties(QunaTag lun, MalLunProperties& properties);

} // namespace rized
