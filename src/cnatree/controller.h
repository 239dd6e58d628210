// A converged controller (a "Wavebreaker" group): its identity, personality, flash and maintenance actions.
#pragma once

#include "cnatree/library_files.h"
#include "cnatree/values.h"

#include <vector>

namespace rized {

/// Versions and identity texts that the tree lacks read as kMalNotAvailable.
struct MalWQProperties {
    uint32_t MaxSupportedController = 0;
    std::string ControllerType;
    std::string PortControllerName;
    std::string ProtocolSupported;
    MalBool FATDataValid = kMalFalse;
    uint32_t PersonalityManagementWord = 0;
    uint32_t WavebreakerOnDieTemperature = 0;
    std::string Manufacturer;
    std::string ModelNumber;
    std::string Description;
    std::string SerialNumber;
    std::string Capabilities;
    std::string ActiveFirmwareVersion;
    std::string FirmwareVersionOnFlash;
    std::string BIOSVersion;
    std::string BootCodeVersion;
    std::string FirmwareStatus;
    std::string ControllerStatus;
    std::string TavrinSerialNumber;
    std::string OEMSerialNumber;
    std::string IPLFileName;
    std::string NCSIVersion;
    std::string FCoEUniversalVersion;
    std::string FCoEx86BIOSVersion;
    std::string FCoEEFIVersion;
    std::string FCoEFCODEVersion;
    std::string UEFIBIOSVersion;
    std::string UEFINICVersion;
    std::string UEFIFCODEVersion;
    std::string UEFISCSIVersion;
    std::string PCIExpressLinkSpeed;
    std::string PCIExpressBusWidth;
    std::string PHYConfigurationId;
    std::string PHYFirmwareVersion;
    std::string FFVName;
};

inline constexpr size_t kMalPersonalityLength = 20;
inline constexpr size_t kMalMaxPersonalities = 48;

/// Each name has at most kMalPersonalityLength characters.
struct MalAdapterPersonalityInfo {
    std::string CurrentPersonality;
    std::string ConfiguredPersonality;
    std::vector<std::string> AvailablePersonalities;
};

enum MalLoopbackKind : uint32_t { kMalMacLoopback = 1, kMalPhyLoopback = 2, kMalOnePortLoopback = 3 };

/// False only for a controller that reports itself dead.
bool MAL_isControllerAlive(QunaTag controller);

/// Never fails: what cannot be read is left at its fallback.
RM_STATUS MAL_GetWQProperties(QunaTag controller, MalWQProperties& properties);
RM_STATUS MAL_SetFFVName(QunaTag controller, std::string_view name);

RM_STATUS MAL_GetAdapterPersonalityInfo(QunaTag controller, MalAdapterPersonalityInfo& info);
RM_STATUS MAL_ChangeAdapterPersonality(QunaTag controller, std::string_view personality);

/// The tree's name of a MalLoopbackKind; empty for any other number.
std::string_view malLoopbackName(uint32_t kind);
RM_STATUS MAL_EnterLoopbackMode(QunaTag controller, uint32_t sourcePort, uint32_t destinationPort, uint32_t kind);
RM_STATUS MAL_ExitLoopbackMode(QunaTag controller, uint32_t sourcePort, uint32_t destinationPort);

/// Once the action has run, returns the library's own status or last-status code (a QunaCode). The library gets a
/// private copy of the image, which is read only once the action is found.
RM_STATUS MAL_UpgradeFlash(QunaTag controller, const FileToRead& image);

/// Runs an erase action of a controller, port or function, with one character (0 for none) as its parameter.
RM_STATUS MAL_EraseConfig(QunaTag node, std::string_view action, char parameter);

RM_STATUS MAL_SetQunaDebugLevel(uint32_t level);

} // namespace rized
