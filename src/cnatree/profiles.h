// The stored profiles of a controller, each of which gives the functions of every port their protocols.
#pragma once

#include "cnatree/values.h"

#include <vector>

namespace rized {

enum MalProtocol : uint32_t {
    kMalProtocolNone = 0,
    kMalProtocolNic = 1,
    kMalProtocolIscsi = 2,
    kMalProtocolFcoe = 3,
    kMalProtocolNicRoce = 4,
};

// A controller that reports more than these is refused with "Insufficient Buffer Size".
inline constexpr size_t kMalMaxProfiles = 32;
inline constexpr size_t kMalMaxProfileProtocols = 32;
inline constexpr size_t kMalMaxProfilePorts = 16;
inline constexpr size_t kMalMaxPortFunctions = 16;

/// The value of the two limits that are reported along with the profiles.
inline constexpr uint32_t kMalProfileLimit = 4;

struct MalPortProtocols {
    uint32_t ProfileId = 0;
    std::vector<std::vector<uint32_t>> Ports; ///< for each port, the MalProtocol of each function
};

struct MalProfile {
    struct Share {
        uint32_t Protocol = kMalProtocolNone;
        uint32_t FunctionCount = 0;
    };

    uint32_t ProfileId = 0;
    std::string ProfileDescription; ///< at most 63 characters
    std::vector<Share> Protocols;
};

struct MalProfileInfo {
    bool Valid = false; ///< the whole record was read
    bool RebootRequired = false;
    MalPortProtocols Active;
    MalPortProtocols Configured;
    std::vector<MalProfile> Profiles;
};

RM_STATUS MAL_GetProfileInfo(QunaTag controller, MalProfileInfo& info);
RM_STATUS MAL_SetProfileID(QunaTag controller, uint32_t profileId);
/// Selects the profile, then sets the protocols of at most six ports.
RM_STATUS MAL_SetPortProtocols(QunaTag controller, const MalPortProtocols& protocols);
RM_STATUS MAL_PM_SetFactoryDefaults(QunaTag controller);
RM_STATUS MAL_PM_SaveProfile(QunaTag controller);

} // namespace rized
