// Between BootParamsX86 and regions 8 and 9.
#include "access/boot/fields.h"
#include "access/boot/structures.h"

namespace rized {
namespace {

using namespace region8x86;

// The flags word, which mostly tells the BIOS which fields to heed.
constexpr uint32_t kHasHardAlpa = 0x1;
constexpr uint32_t kHasLinkOptions = 0x2;
constexpr uint32_t kHasOptionE = 0x40;
constexpr uint32_t kBootsByDid = 0x480;
constexpr uint32_t kBootsByName = 0x500;
constexpr uint32_t kHasMoreDevices = 0x600;

// The option byte.
constexpr uint8_t kEnableBit = 0x01;
constexpr uint8_t kTopologyBits = 0x0C;
constexpr uint8_t kOptionBBits = 0x60;

struct Switch {
    BootParamRecord BootParamsX86::*setting;
    uint32_t bit;
};

constexpr auto kFlagSwitches = std::to_array<Switch>({
    {&BootParamsX86::flagA, 0x4000},
    {&BootParamsX86::flagD, 0x2000},
    {&BootParamsX86::flagG, 0x1000},
});
constexpr auto kOptionSwitches = std::to_array<Switch>({
    {&BootParamsX86::enable, kEnableBit},
    {&BootParamsX86::flagC, 0x80},
    {&BootParamsX86::flagF, 0x10},
});

constexpr auto kTopologyCodes = std::to_array<BootCode>({{1, 0x8}, {2, 0xC}, {3, 0x4}});
constexpr auto kOptionBCodes = std::to_array<BootCode>({{1, 0x20}, {2, 0x40}, {3, 0x60}});
constexpr auto kOptionECodes = std::to_array<BootCode>({{1, 1}, {2, 2}, {3, 4}});

void readSwitches(std::span<const Switch> switches, uint32_t bits, BootParamsX86& params)
{
    for (const Switch& row : switches)
        (params.*row.setting).value = (bits & row.bit) != 0;
}

uint32_t switchBits(std::span<const Switch> switches, const BootParamsX86& params)
{
    uint32_t bits = 0;
    for (const Switch& row : switches)
        bits |= (params.*row.setting).value != 0 ? row.bit : 0;
    return bits;
}

BootDeviceX86 readDevice(ByteView place)
{
    BootDeviceX86 device{.did = readDid(place, region9::kDid), .lun = place[region9::kLun]};
    BFS_SwapLEWwpnParam(device.portName, place);
    return device;
}

void writeDevice(ByteSpan place, const BootDeviceX86& device)
{
    BFS_SwapLEWwpnParam(place, device.portName);
    writeDid(place, region9::kDid, device.did);
    place[region9::kLun] = device.lun;
}

constexpr size_t furtherDevice(size_t index)
{
    return region9::kDevices + index * region9::kDeviceSize;
}

bool isNamed(const BootDeviceX86& device)
{
    return !allBytesAre(device.portName, 0);
}

void readSettings(const Region8X86& region, BootParamsX86& params)
{
    const ByteReader reader{region, ByteOrder::Big};
    const uint32_t flags = reader.u32At(kFlags);
    const uint8_t options = region[kOptions];

    params.regionPresent = 1;
    readSwitches(kFlagSwitches, flags, params);
    readSwitches(kOptionSwitches, options, params);
    params.linkSpeed.value = valueOf(kLinkSpeedCodes, reader.u32At(kLinkSpeed));
    params.topology.value = valueOf(kTopologyCodes, options & kTopologyBits);
    params.optionB.value = valueOf(kOptionBCodes, options & kOptionBBits);
    if ((flags & kHasOptionE) != 0)
        params.optionE.value = valueOf(kOptionECodes, region[kOptionE]);
    params.devices[0] = readDevice(std::span{region}.subspan(kFirstDevice));
}

uint32_t flagsWord(const BootParamsX86& params, uint8_t options, uint32_t speedCode)
{
    const auto isInUse = [](const BootDeviceX86& device) { return device.did != 0 || isNamed(device); };

    uint32_t flags = switchBits(kFlagSwitches, params);
    if (params.hardAlpa.value != 0)
        flags |= kHasHardAlpa;
    if (speedCode != 0 || (options & (kEnableBit | kTopologyBits | kOptionBBits)) != 0)
        flags |= kHasLinkOptions;
    if (params.optionE.value != 0)
        flags |= kHasOptionE;
    if (params.devices[0].did != 0)
        flags |= kBootsByDid;
    if (isNamed(params.devices[0]))
        flags |= kBootsByName;
    if (std::ranges::any_of(std::span{params.devices}.subspan(1), isInUse))
        flags |= kHasMoreDevices;
    return flags;
}

} // namespace

BootParamsX86 BFS_InitBootStructX86()
{
    auto params = withCommonRanges<BootParamsX86>();
    for (BootParamRecord* flag : {&params.flagA, &params.flagC, &params.flagD, &params.flagF, &params.flagG})
        flag->maximum = 1;
    params.optionB.maximum = 3;
    params.optionE.maximum = 3;
    return params;
}

BootParamsX86 BFS_BuildBootStructX86(uint32_t board, const Region0& nvParams, const Region8X86& settings,
                                     const Region9& devices, const WakeupParms& wakeup)
{
    BootParamsX86 params = BFS_InitBootStructX86();
    params.hardAlpa.value = nvParams[region0::kHardAlpa];
    if (hasSignature(settings, kSignature))
        readSettings(settings, params);
    if (hasSignature(devices, region9::kSignature)) {
        for (size_t i = 0; i < region9::kDeviceCount; ++i)
            params.devices[i + 1] = readDevice(std::span{devices}.subspan(furtherDevice(i)));
    }
    addBoardState(board, wakeup, params);
    return params;
}

Region8X86 BFS_BuildConfigRegion8_X86(const BootParamsX86& params)
{
    const uint32_t speedCode = codeOf(kLinkSpeedCodes, params.linkSpeed.value);
    const uint8_t options = switchBits(kOptionSwitches, params) | codeOf(kTopologyCodes, params.topology.value) |
                            codeOf(kOptionBCodes, params.optionB.value);

    auto region = signedRegion<Region8X86>(kSignature);
    ByteWriter writer{region, ByteOrder::Big};
    writer.u32At(kFlags, flagsWord(params, options, speedCode));
    writer.u8At(kHardAlpa, params.hardAlpa.value);
    writer.u8At(kOptions, options);
    writer.u8At(kOptionE, codeOf(kOptionECodes, params.optionE.value));
    writer.u32At(kLinkSpeed, speedCode);
    writeDevice(std::span{region}.subspan(kFirstDevice), params.devices[0]);
    return region;
}

Region9 BFS_BuildConfigRegion9(const BootParamsX86& params)
{
    auto region = signedRegion<Region9>(region9::kSignature);
    for (size_t i = 0; i < region9::kDeviceCount; ++i)
        writeDevice(std::span{region}.subspan(furtherDevice(i)), params.devices[i + 1]);
    return region;
}

} // namespace rized
