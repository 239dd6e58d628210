// The login options and CHAP settings that an initiator, a send-target portal and a target each have.
#pragma once

#include "cnatree/values.h"

namespace rized {

/// The room for an iSCSI name, terminator included.
inline constexpr size_t kMalIscsiNameSize = 224;

/// The tree's own texts: "Yes" or "No", "CRC32C" or "None". A setter keeps a setting whose text is empty.
struct MalLoginOptions {
    std::string InitialR2T;
    std::string ImmediateData;
    std::string HeaderDigest;
    std::string DataDigest;
};

/// A setter keeps a name or secret that is empty. Secrets have 12 to 16 characters.
struct MalAuthentication {
    std::string AuthenticationMethod; ///< "None", "One-Way CHAP" or "Mutual CHAP", in any case
    std::string InitiatorCHAPName;
    std::string InitiatorSecret;
    std::string TargetCHAPName;
    std::string TargetSecret;
};

/// The numeric login keys that an initiator offers and a session has settled on.
struct MalSessionLimits {
    uint32_t MaxConnections = 0;
    uint32_t MaxOutstandingR2T = 0;
    uint32_t FirstBurstLength = 0;
    uint32_t MaxBurstLength = 0;
    uint32_t DefaultTime2Wait = 0;
    uint32_t DefaultTime2Retain = 0;
    uint32_t ErrorRecoveryLevel = 0;
    uint32_t DataPDUInOrder = 0;
    uint32_t DataSequenceInOrder = 0;
};

/// Whose login options are meant; it gives the prefix of their group's name.
enum class MalLoginOwner { Initiator, InitiatorDefault, SendTargetPortal, Target };

RM_STATUS MAL_GetGroup_LoginOptions(QunaTag node, MalLoginOwner owner, MalLoginOptions& options);
RM_STATUS MAL_GetGroup_Authentication(QunaTag authenticationGroup, MalAuthentication& authentication);
/// Finds the "Authentication" group under the node's login options and reads it.
RM_STATUS readAuthentication(QunaTag node, MalLoginOwner owner, MalAuthentication& authentication);
RM_STATUS readSessionLimits(QunaTag group, MalSessionLimits& limits);

RM_STATUS MAL_SetiSCSILoginOptions(QunaTag initiator, const MalLoginOptions& options);
RM_STATUS MAL_SetSendTargetPortalLoginOptions(QunaTag portal, const MalLoginOptions& options);
RM_STATUS MAL_SetTargetLoginOptions(QunaTag target, const MalLoginOptions& options);

// The method "None" removes the CHAP settings.
RM_STATUS MAL_SetiSCSIAuthOptions(QunaTag initiator, const MalAuthentication& authentication);
RM_STATUS MAL_SetSendTargetPortalAuthOptions(QunaTag portal, const MalAuthentication& authentication);
RM_STATUS MAL_SetTargetAuthOptions(QunaTag target, const MalAuthentication& authentication);

} // namespace rized
