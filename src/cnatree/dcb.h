// Data Center Bridging on a port. PFC, priority groups and application TLVs have an administrator side, which is
// what is configured and all that the setters write, and an operational side, which is what was negotiated.
// Setters leave a field of kMalKeep as it is, and stop at their first failure.
#pragma once

#include "cnatree/values.h"

namespace rized {

struct MalLldpProperties {
    MalBool TxState = kMalFalse;
    MalBool RxState = kMalFalse;
    MalBool PortDescriptionTLV = kMalFalse;
    MalBool SystemDescriptionTLV = kMalFalse;
    MalBool SystemNameTLV = kMalFalse;
    MalBool SystemCapabilitiesTLV = kMalFalse;
};

struct MalDcbxPortVars {
    uint32_t OperatingVersion = 0;
    uint32_t MaxVersion = 0;
    MalBool DCBXMode = kMalFalse; ///< true is CEE, false is CIN
    MalBool DCBXState = kMalFalse;
};

struct MalAdministratorFlags {
    MalBool Willing = kMalFalse;
    MalBool Advertise = kMalFalse;
    MalBool Enabled = kMalFalse;
};

struct MalOperationalFlags {
    MalBool Synced = kMalFalse;
    MalBool Error = kMalFalse;
    MalBool OperationalMode = kMalFalse;
};

/// What a DCB feature holds on each of its sides: that side's flags and the feature's settings.
template <typename Settings>
struct MalDcbFeature {
    struct Administrator : MalAdministratorFlags, Settings {};
    struct Operational : MalOperationalFlags, Settings {};

    Administrator administrator;
    Operational operational;
};

struct MalPfcSettings {
    uint32_t PriorityBitMap = 0;
};

inline constexpr size_t kMalPriorityGroups = 8;

struct MalPriorityGroup {
    uint32_t PriorityMembership = 0;
    uint32_t Bandwidth = 0;
};

struct MalPGSettings {
    std::array<MalPriorityGroup, kMalPriorityGroups> PG{};
    uint32_t NumPGSupported = 0;
    uint32_t PG15PriorityMembership = 0;
};

inline constexpr size_t kMalMaxAppTlvs = 15;

struct MalAppTlv {
    uint32_t ProtocolSelector = 0;
    uint32_t ProtocolID = 0;
    uint32_t PriorityBitMap = 0;
    uint32_t OUI = 0;
};

struct MalAppTlvSettings {
    std::array<MalAppTlv, kMalMaxAppTlvs> entries{}; ///< the reader leaves those that the port lacks untouched
};

using MalPfcProperties = MalDcbFeature<MalPfcSettings>;
using MalPGProperties = MalDcbFeature<MalPGSettings>;
using MalAppTlvProperties = MalDcbFeature<MalAppTlvSettings>;

RM_STATUS MAL_GetLldpProperties(QunaTag port, MalLldpProperties& lldp);
RM_STATUS MAL_SetLldpProperties(QunaTag port, const MalLldpProperties& lldp);

RM_STATUS MAL_GetDcbxPortVars(QunaTag port, MalDcbxPortVars& vars);
/// Writes the mode and the state.
RM_STATUS MAL_SetDcbxPortVars(QunaTag port, const MalDcbxPortVars& vars);

RM_STATUS MAL_GetPfcProperties(QunaTag port, MalPfcProperties& pfc);
RM_STATUS MAL_SetPfcProperties(QunaTag port, const MalPfcProperties& pfc);

RM_STATUS MAL_GetPGProperties(QunaTag port, MalPGProperties& groups);
/// Writes the three flags.
RM_STATUS MAL_SetPGProperties(QunaTag port, const MalPGProperties& groups);
/// Writes the membership and bandwidth of all eight groups, and the membership of group 15.
RM_STATUS MAL_SetPGPriorities(QunaTag port, const MalPGProperties& groups);
/// The same operation: one action sets both values of a group.
RM_STATUS MAL_SetPGBandwidths(QunaTag port, const MalPGProperties& groups);

RM_STATUS MAL_GetAppTlvProperties(QunaTag port, MalAppTlvProperties& tlvs);
/// Writes the three flags.
RM_STATUS MAL_SetAppTlvProperties(QunaTag port, const MalAppTlvProperties& tlvs);
/// The OUI is the adapter's choice and is not sent.
RM_STATUS MAL_AddAppTlv(QunaTag port, const MalAppTlv& entry);
/// Deletes all entries.
RM_STATUS MAL_DelAppTlv(QunaTag port);

} // namespace rized
