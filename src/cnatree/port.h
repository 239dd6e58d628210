// A physical port of a converged controller (a "PortDiscoveryAndConfiguration" group).
#pragma once

#include "cnatree/library_files.h"
#include "cnatree/values.h"

namespace rized {

/// Half a transceiver page as the tree gives it: numbers in host order, not bytes.
using MalTransceiverPage = std::array<uint32_t, 32>;

struct MalPortPhysicalProperties {
    MalBool BeaconState = kMalFalse;
    uint32_t PortNumber = 0;
    MalBool PortState = kMalFalse;
    std::string PhysicalLinkStatus;
    std::string PortName;
    MalTransceiverPage TransceiverPageA0{};
    MalTransceiverPage TransceiverPageA2{};
    std::string FCoEWWPN;
    std::string InterfaceType;
};

/// Any value but kMalTrue and kMalFalse keeps the setting.
struct MalPortPhysicalSettings {
    MalBool Beacon = kMalKeep;
    MalBool PortState = kMalKeep;
};

/// The codes of RM_PHY_SPEED_MODE.
enum MalSpeedMode : uint32_t { kMalSpeedDefault = 1, kMalSpeedAutoNegotiate = 2, kMalSpeedForce = 3 };

struct MalPhyPortSpeedSettings {
    std::string ANSpeedsSupported;
    std::string ForceSpeedsSupported;
    std::string ConfiguredSpeed;
    uint32_t Mode = 0; ///< a MalSpeedMode; untouched when the tree names another
    uint32_t DACCableLength = 0;
};

/// All but the transceiver pages. Never fails.
RM_STATUS MAL_GetGroup_PortDiscoveryAndConfiguration(QunaTag port, MalPortPhysicalProperties& properties);
RM_STATUS MAL_GetPortPhysicalProperties(QunaTag port, MalPortPhysicalProperties& properties);
RM_STATUS MAL_SetPortPhysicalProperties(QunaTag port, const MalPortPhysicalSettings& settings);

/// `portState` is kMalUnknown for a port that cannot be switched.
RM_STATUS MAL_GetPhysicalLinkStatus(QunaTag port, std::string& linkStatus, MalBool& portState);

/// `pageName` is "A0" or "A2". Words that the library does not give are untouched.
RM_STATUS MAL_Dump_Transceiver(QunaTag port, std::string_view pageName, MalTransceiverPage& page);

RM_STATUS MAL_GetPhyPortSpeedSettings(QunaTag port, MalPhyPortSpeedSettings& settings);
/// `speed` may be empty; `mode` is a MalSpeedMode.
RM_STATUS MAL_SetPhyPortSpeedSettings(QunaTag port, std::string_view speed, uint32_t mode, uint8_t cableLength);

RM_STATUS MAL_GetTxThrottle(QunaTag port, uint32_t& throttle);
RM_STATUS MAL_SetTxThrottle(QunaTag port, uint32_t throttle);

/// Its setter, MAL_SetVNTagState, is exported.
RM_STATUS MAL_GetVNTagState(QunaTag port, MalBool& enabled);
/// The library gets a private copy of the file, which is read only once the function's profile is found.
RM_STATUS MAL_VNTagConfigProvisionInfo(QunaTag port, uint32_t pciFunction, const FileToRead& provisioningFile);

} // namespace rized
