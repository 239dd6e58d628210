// Checks of a boot record.
#include "access/boot/validation.h"

#include "access/boot/fields.h"
#include "access/boot/structures.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "frame/open_adapter.h"
#include "frame/port_lock.h"

#include <rized/status.h>

namespace rized {
namespace {

/// The bytes up to 0xEF whose 8b/10b code has neutral disparity.
constexpr std::array<uint8_t, 127> kLoopAddresses{
    0x00, 0x01, 0x02, 0x04, 0x08, 0x0F, 0x10, 0x17, 0x18, 0x1B, 0x1D, 0x1E, 0x1F, 0x23, 0x25, 0x26, 0x27, 0x29, 0x2A,
    0x2B, 0x2C, 0x2D, 0x2E, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x39, 0x3A, 0x3C, 0x43, 0x45, 0x46, 0x47, 0x49, 0x4A,
    0x4B, 0x4C, 0x4D, 0x4E, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x59, 0x5A, 0x5C, 0x63, 0x65, 0x66, 0x67, 0x69, 0x6A,
    0x6B, 0x6C, 0x6D, 0x6E, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x79, 0x7A, 0x7C, 0x80, 0x81, 0x82, 0x84, 0x88, 0x8F,
    0x90, 0x97, 0x98, 0x9B, 0x9D, 0x9E, 0x9F, 0xA3, 0xA5, 0xA6, 0xA7, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xB1, 0xB2,
    0xB3, 0xB4, 0xB5, 0xB6, 0xB9, 0xBA, 0xBC, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xD1, 0xD2,
    0xD3, 0xD4, 0xD5, 0xD6, 0xD9, 0xDA, 0xDC, 0xE0, 0xE1, 0xE2, 0xE4, 0xE8, 0xEF,
};

/// Gb/s, and the HBA API's bit for them.
constexpr auto kSpeedBits = std::to_array<BootCode>({{1, 0x1}, {2, 0x2}, {4, 0x8}, {8, 0x10}, {16, 0x20}});

/// How reading the port's speeds ended, by the numbers that the log uses.
enum class SpeedRead { RetryFailed = 1, StillStale = 2, Failed = 3, Done = 4 };

SpeedRead readAttributes(const OpenAdapter& adapter, HBA_PORTATTRIBUTES& attributes)
{
    int reads = 0;
    const HBA_STATUS status = retryIfStale(adapter, [&] {
        ++reads;
        return HBA_GetAdapterPortAttributes(adapter.handle(), 0, &attributes);
    });
    if (status == HBA_STATUS_ERROR_STALE_DATA)
        return isZero(toName(attributes.PortWWN)) ? SpeedRead::StillStale : SpeedRead::Done;
    if (status != HBA_STATUS_OK)
        return reads == 1 ? SpeedRead::Failed : SpeedRead::RetryFailed;
    return SpeedRead::Done;
}

/// The ranges are those of a fresh record, not what the caller says they are.
template <typename Params, typename... Settings>
bool areInRange(const Params& params, const Params& fresh, Settings... settings)
{
    return (((params.*settings).value <= (fresh.*settings).maximum) && ...);
}

bool isOnLoop(uint32_t did)
{
    return isValidAlpa(did & 0xFFU);
}

template <typename Params>
bool isLinkValid(HBA_NAME port, const Params& params, const Params& fresh)
{
    if (params.hardAlpa.value == RM_BOOT_NOT_APPLICABLE)
        return true;
    return isValidAlpa(params.hardAlpa.value) &&
           ValidateLinkSpeed(GetSupportedLinkSpeedv2(port), params.linkSpeed.value) == RM_STATUS_OK &&
           areInRange(params, fresh, &Params::topology);
}

template <typename Params, typename... Settings>
RM_STATUS validate(HBA_NAME port, const Params& params, const Params& fresh, bool devicesValid, Settings... settings)
{
    const bool valid = areInRange(params, fresh, &Params::bootBiosEnabled, &Params::enable, settings...) &&
                       devicesValid && isLinkValid(port, params, fresh);
    return valid ? RM_STATUS_OK : RM_STATUS_ERROR_PARAMETER_VALUE;
}

} // namespace

bool isValidAlpa(uint32_t alpa)
{
    return std::ranges::binary_search(kLoopAddresses, alpa);
}

uint32_t GetSupportedLinkSpeedv2(HBA_NAME port)
{
    const OpenAdapter adapter{port};
    if (!adapter)
        return kUnknownLinkSpeeds;

    traceStamped(Log::Locks, "GetSupportedLinkSpeedv2: calling acquireHbaSemaphore: ");
    const PortLock lock{port};
    if (!lock) {
        traceStamped(Log::Locks, "GetSupportedLinkSpeedv2: ERROR: could not acquire semaphore: ");
        trace(Log::Locks, "handle=%x", adapter.handle());
        return kUnknownLinkSpeeds;
    }

    HBA_PORTATTRIBUTES attributes{};
    const SpeedRead outcome = readAttributes(adapter, attributes);
    traceStamped(Log::Locks, "GetSupportedLinkSpeedv2: calling releaseHbaSemaphore(%d): ", static_cast<int>(outcome));
    return outcome == SpeedRead::Done ? attributes.PortSupportedSpeed : kUnknownLinkSpeeds;
}

RM_STATUS ValidateLinkSpeed(uint32_t supported, uint32_t speed)
{
    if (speed == 0 || (supported & codeOf(kSpeedBits, speed)) != 0)
        return RM_STATUS_OK;
    return supported == kUnknownLinkSpeeds ? RM_STATUS_ERROR : RM_STATUS_ERROR_PARAMETER_VALUE;
}

RM_STATUS BFS_ValidateBootParamsX86(HBA_NAME port, const BootParamsX86& params)
{
    using X86 = BootParamsX86;
    const bool devicesValid = std::ranges::all_of(
        params.devices, [](const BootDeviceX86& device) { return device.lun <= UINT8_MAX && isOnLoop(device.did); });
    return validate(port, params, BFS_InitBootStructX86(), devicesValid, &X86::flagA, &X86::optionB, &X86::flagC,
                    &X86::flagD, &X86::optionE, &X86::flagF, &X86::flagG);
}

RM_STATUS BFS_ValidateBootParamsEFI(HBA_NAME port, const BootParamsEFI& params)
{
    using Efi = BootParamsEFI;
    const bool devicesValid = std::ranges::all_of(params.devices, isOnLoop, &BootDeviceEFI::did);
    return validate(port, params, BFS_InitBootStructEFI(), devicesValid, &Efi::optionH, &Efi::flagI, &Efi::countJ,
                    &Efi::optionK, &Efi::optionL);
}

RM_STATUS BFS_ValidateBootParamsOB(HBA_NAME port, const BootParamsOB& params)
{
    return validate(port, params, BFS_InitBootStructOB(), isOnLoop(params.did), &BootParamsOB::optionN,
                    &BootParamsOB::flagO);
}

} // namespace rized
