// The sessions of a target.
#pragma once

#include "cnatree/iscsi/login_options.h"

namespace rized {

struct MalSessionNegotiatedLoginOptions : MalSessionLimits {
    std::string InitialR2T;
    std::string ImmediateData;
};

struct MaliSCSISessionStatistics {
    uint32_t CmdPdus = 0;
    uint32_t RspPdus = 0;
    uint32_t TxDataOctetsHigh = 0;
    uint32_t RxDataOctetsHigh = 0;
    uint32_t DigestErrors = 0;
    uint32_t CxnTimeoutErrors = 0;
    std::string SessionDirection;
    std::string SessionTargetAlias;
};

/// The three addresses are of the destination's family.
struct MalConnection {
    uint32_t MaxSendDataSegmentLength = 0;
    uint32_t TCPMSS = 0;
    std::string AuthenticationMethod;
    std::string DataDigest;
    std::string HeaderDigest;
    MalIpAddress SourceIPAddress;
    MalIpAddress DestinationIPAddress;
    MalIpAddress RedirectedDestinationIPAddress;
    uint32_t iSCSIConnectionID = 0;
    uint32_t SourcePortNumber = 0;
    uint32_t DestinationPortNumber = 0;
    uint32_t RedirectedDestinationPort = 0;
    std::string Status;
};

struct MalSessionProperties {
    MalSessionNegotiatedLoginOptions NegotiatedLoginOptions;
    MaliSCSISessionStatistics Statistics;
    MalConnection Connection; ///< the first one
    uint64_t ISID = 0;
    uint32_t ISIDQualifier = 0;
    uint32_t SessionTSIH = 0;
    std::string SessionInitiatorName;
    std::string SessionStatus;
    std::string iSCSIBoot;
    MalBool Persistent = kMalFalse;
};

/// As constructed, it leaves every choice to the adapter.
struct MalTargetLogin {
    MalIpAddress IPAddress;
    uint32_t PortNumber = kMalKeep;
    std::string InitiatorName; ///< for this session only
    uint32_t ISIDQualifier = kMalKeep;
};

/// Only the session's own properties, without its three subgroups.
RM_STATUS MAL_GetGroup_Session(QunaTag session, MalSessionProperties& properties);
RM_STATUS MAL_GetSessionProperties(QunaTag session, MalSessionProperties& properties);
RM_STATUS MAL_SetSession_iSCSIBoot(QunaTag session, MalBool boot);

RM_STATUS MAL_TargetLogin(QunaTag target, const MalTargetLogin& login);
RM_STATUS MAL_TargetLogout(QunaTag target, QunaTag session);

} // namespace rized
