// Checks of a boot record. The set operations do not make them: they accept only boot devices on an arbitrated loop.
#pragma once

#include <rized/boot_params.h>

namespace rized {

inline constexpr uint32_t kUnknownLinkSpeeds = 0xFFFFFFFF;

/// Whether the value is 0 or the address of an NL_Port on an arbitrated loop.
bool isValidAlpa(uint32_t alpa);

/// The port's HBA_PORTSPEED_* bits, or kUnknownLinkSpeeds. Takes the port's semaphore.
uint32_t GetSupportedLinkSpeedv2(HBA_NAME port);

/// Refuses a speed with RM_STATUS_ERROR_PARAMETER_VALUE, or with RM_STATUS_ERROR when the port's speeds are unknown.
RM_STATUS ValidateLinkSpeed(uint32_t supported, uint32_t speed);

/// RM_STATUS_ERROR_PARAMETER_VALUE for any bad field.
RM_STATUS BFS_ValidateBootParamsX86(HBA_NAME port, const BootParamsX86& params);
RM_STATUS BFS_ValidateBootParamsEFI(HBA_NAME port, const BootParamsEFI& params);
RM_STATUS BFS_ValidateBootParamsOB(HBA_NAME port, const BootParamsOB& params);

} // namespace rized
