// Between BootParamsEFI and region 10.
#include "access/boot/fields.h"
#include "access/boot/structures.h"

namespace rized {
namespace {

using namespace region10;

// The flags word.
constexpr uint32_t kEnableBit = 0x01;
constexpr uint32_t kFlagIBit = 0x20;
constexpr uint32_t kOptionHBits = 0x4C;

// The flags of a device.
constexpr uint8_t kHasPortName = 0x1;
constexpr uint8_t kHasDid = 0x2;

constexpr uint32_t kDefaultCountJ = 256;

constexpr auto kTopologyCodes = std::to_array<BootCode>({{1, 1}, {2, 3}, {3, 2}});
constexpr auto kOptionHCodes = std::to_array<BootCode>({{1, 0x4}, {2, 0x8}});
constexpr auto kOptionKCodes = std::to_array<BootCode>({{1, 1}, {2, 2}, {3, 3}});

BootDeviceEFI readDevice(ByteView place)
{
    BootDeviceEFI device{.did = readDid(place, kDid), .lun = ByteReader{place, ByteOrder::Big}.u16At(kLun)};
    BFS_SwapLEWwpnParam(device.portName, place);
    return device;
}

void writeDevice(ByteSpan place, const BootDeviceEFI& device)
{
    BFS_SwapLEWwpnParam(place, device.portName);
    ByteWriter{place, ByteOrder::Big}.u16At(kLun, device.lun);
    writeDid(place, kDid, device.did);
    place[kDeviceFlags] = (allBytesAre(device.portName, 0) ? 0 : kHasPortName) | (device.did != 0 ? kHasDid : 0);
}

void readSettings(const Region10& region, BootParamsEFI& params)
{
    const ByteReader reader{region, ByteOrder::Big};
    const uint32_t flags = reader.u32At(kFlags);
    const uint16_t countJ = reader.u16At(kCountJ);

    params.regionPresent = 1;
    params.enable.value = (flags & kEnableBit) != 0;
    params.linkSpeed.value = valueOf(kLinkSpeedCodes, region[kLinkSpeed]);
    params.topology.value = valueOf(kTopologyCodes, region[kTopology]);
    params.optionH.value = valueOf(kOptionHCodes, flags & kOptionHBits);
    params.flagI.value = (flags & kFlagIBit) != 0;
    params.countJ.value = countJ != 0 ? countJ : kDefaultCountJ;
    params.optionK.value = valueOf(kOptionKCodes, region[kOptionK]);
    params.optionL.value = region[kOptionL];
    for (size_t i = 0; i < kDeviceCount; ++i)
        params.devices[i] = readDevice(std::span{region}.subspan(kDevices + i * kDeviceSize));
}

} // namespace

BootParamsEFI BFS_InitBootStructEFI()
{
    auto params = withCommonRanges<BootParamsEFI>();
    params.optionH.maximum = 2;
    params.flagI.maximum = 1;
    params.countJ = {.defaultValue = kDefaultCountJ, .minimum = 1, .maximum = 4096};
    params.optionK.maximum = 3;
    params.optionL.maximum = 255;
    return params;
}

BootParamsEFI BFS_BuildBootStructEFI(uint32_t board, const Region0& nvParams, const Region10& settings,
                                     const WakeupParms& wakeup)
{
    BootParamsEFI params = BFS_InitBootStructEFI();
    params.hardAlpa.value = nvParams[region0::kHardAlpa];
    if (hasSignature(settings, kSignature))
        readSettings(settings, params);
    addBoardState(board, wakeup, params);
    return params;
}

Region10 BFS_BuildConfigRegion10(const BootParamsEFI& params)
{
    auto region = signedRegion<Region10>(kSignature);
    for (size_t i = 0; i < kDeviceCount; ++i)
        writeDevice(std::span{region}.subspan(kDevices + i * kDeviceSize), params.devices[i]);

    ByteWriter writer{region, ByteOrder::Big};
    writer.u32At(kFlags, (params.enable.value != 0 ? kEnableBit : 0) | codeOf(kOptionHCodes, params.optionH.value) |
                             (params.flagI.value == 1 ? kFlagIBit : 0));
    writer.u16At(kCountJ, params.countJ.value);
    writer.u8At(kOptionK, codeOf(kOptionKCodes, params.optionK.value));
    writer.u8At(kTopology, codeOf(kTopologyCodes, params.topology.value));
    writer.u8At(kOptionL, params.optionL.value);
    writer.u8At(kLinkSpeed, codeOf(kLinkSpeedCodes, params.linkSpeed.value));
    return region;
}

} // namespace rized
