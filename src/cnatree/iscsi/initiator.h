// An iSCSI initiator (a "LogicalHBA" group).
#pragma once

#include "cnatree/iscsi/login_options.h"

namespace rized {

struct MalInitiatoriSCSIName {
    std::string InitiatoriSCSIName;
    std::string InitiatorAlias;
    std::string DefaultiSCSIName; ///< never written
};

struct MalInitiatorDefaultLoginOptions : MalSessionLimits {
    MalLoginOptions LoginOptions;
    uint32_t MaxRecvDataSegmentLength = 0;
};

struct MaliSCSIQoS {
    uint32_t MinBitsPerSecond = 0;
    uint32_t MaxBitsPerSecond = 0;
    uint32_t MaxBytesPerSecond = 0;
    uint32_t MaxIosPerSecond = 0;
};

struct MaliSCSILogicalProperties {
    MalInitiatoriSCSIName Name;
    MalInitiatorDefaultLoginOptions DefaultLoginOptions;
    MalLoginOptions LoginOptions;
    MalAuthentication Authentication;
    MaliSCSIQoS QoS;
    MalBool Enabled = kMalFalse;
};

struct MaliSCSIStatistics {
    uint32_t LastFailureTime = 0;
    uint32_t LoginAcceptRsps = 0;
    uint32_t LoginAuthFailRsps = 0;
    uint32_t LoginAuthFails = 0;
    uint32_t LoginFailures = 0;
    uint32_t LoginNegoFails = 0;
    uint32_t LoginOtherFailRsps = 0;
    uint32_t LoginRedirectRsps = 0;
    uint32_t LogoutNormals = 0;
    uint32_t LogoutOthers = 0;
    uint32_t NodeCount = 0;
    uint32_t NodeRoles = 0;
    uint32_t PortalCount = 0;
    uint32_t PortalProtocol = 0;
    uint32_t PortalRole = 0;
    uint32_t PortalTag = 0;
    uint32_t PortRowStatus = 0;
    uint32_t SessionConnectionTimeout = 0;
    uint32_t SessionCount = 0;
    uint32_t SessionDigestErrors = 0;
    uint32_t SessionFailureCount = 0;
    uint32_t SessionFormatErrors = 0;
    std::string LastFailureType;
    std::string LastSessionFailureType;
    std::string LastSessionRmtNodeName;
    std::string LastTgtFailureAddr;
    std::string LastTgtFailureName;
};

/// The statistics' properties, in the order of the console's report. The texts are read before the numbers.
inline constexpr auto kIscsiStatisticsFields = [] {
    using Number = RecordField<MaliSCSIStatistics, uint32_t>;
    using Text = RecordField<MaliSCSIStatistics, std::string>;
    return std::to_array<std::variant<Number, Text>>({
        Number{"LastFailureTime", &MaliSCSIStatistics::LastFailureTime},
        Text{"LastFailureType", &MaliSCSIStatistics::LastFailureType},
        Text{"LastSessionFailureType", &MaliSCSIStatistics::LastSessionFailureType},
        Text{"LastSessionRmtNodeName", &MaliSCSIStatistics::LastSessionRmtNodeName, kMalIscsiNameSize},
        Text{"LastTgtFailureAddr", &MaliSCSIStatistics::LastTgtFailureAddr},
        Text{"LastTgtFailureName", &MaliSCSIStatistics::LastTgtFailureName, kMalIscsiNameSize},
        Number{"LoginAcceptRsps", &MaliSCSIStatistics::LoginAcceptRsps},
        Number{"LoginAuthFailRsps", &MaliSCSIStatistics::LoginAuthFailRsps},
        Number{"LoginAuthFails", &MaliSCSIStatistics::LoginAuthFails},
        Number{"LoginFailures", &MaliSCSIStatistics::LoginFailures},
        Number{"LoginNegoFails", &MaliSCSIStatistics::LoginNegoFails},
        Number{"LoginOtherFailRsps", &MaliSCSIStatistics::LoginOtherFailRsps},
        Number{"LoginRedirectRsps", &MaliSCSIStatistics::LoginRedirectRsps},
        Number{"LogoutNormals", &MaliSCSIStatistics::LogoutNormals},
        Number{"LogoutOthers", &MaliSCSIStatistics::LogoutOthers},
        Number{"NodeCount", &MaliSCSIStatistics::NodeCount},
        Number{"NodeRoles", &MaliSCSIStatistics::NodeRoles},
        Number{"PortalCount", &MaliSCSIStatistics::PortalCount},
        Number{"PortalProtocol", &MaliSCSIStatistics::PortalProtocol},
        Number{"PortalRole", &MaliSCSIStatistics::PortalRole},
        Number{"PortalTag", &MaliSCSIStatistics::PortalTag},
        Number{"PortRowStatus", &MaliSCSIStatistics::PortRowStatus},
        Number{"SessionConnectionTimeout", &MaliSCSIStatistics::SessionConnectionTimeout},
        Number{"SessionCount", &MaliSCSIStatistics::SessionCount},
        Number{"SessionDigestErrors", &MaliSCSIStatistics::SessionDigestErrors},
        Number{"SessionFailureCount", &MaliSCSIStatistics::SessionFailureCount},
        Number{"SessionFormatErrors", &MaliSCSIStatistics::SessionFormatErrors},
    });
}();

RM_STATUS MAL_GetGroup_InitiatoriSCSIName(QunaTag initiator, MalInitiatoriSCSIName& name);
RM_STATUS MAL_GetiSCSILogicalProperties(QunaTag initiator, MaliSCSILogicalProperties& properties);
RM_STATUS MAL_GetiSCSIStatistics(QunaTag initiator, MaliSCSIStatistics& statistics);

/// Always writes the alias, so an empty one clears it; an empty iSCSI name is kept.
RM_STATUS MAL_SetiSCSILogicalProperties(QunaTag initiator, const MalInitiatoriSCSIName& name);

} // namespace rized
