// Between BootParamsOB and the OpenBoot form of region 8.
#include "access/boot/fields.h"
#include "access/boot/structures.h"

namespace rized {
namespace {

using namespace region8ob;

// The flags word.
constexpr uint32_t kBootsByDid = 0x84;
constexpr uint32_t kBootsByName = 0x104;

constexpr uint8_t kNoCode = 0xFF;

constexpr auto kTopologyCodes = std::to_array<BootCode>({{0, 0}, {1, 8}, {2, 1}, {3, 4}});

void readSettings(const Region8OB& region, BootParamsOB& params)
{
    const ByteReader reader{region, ByteOrder::Big};
    params.regionPresent = 1;
    params.enable.value = region[kEnable] != 0;
    params.linkSpeed.value = valueOf(kLinkSpeedCodes, region[kLinkSpeed], RM_BOOT_NOT_APPLICABLE);
    params.topology.value = valueOf(kTopologyCodes, region[kTopology], RM_BOOT_NOT_APPLICABLE);
    params.hardAlpa.value = region[kHardAlpa];
    ByteWriter{params.optionM, ByteOrder::Host}.u64(reader.u64At(kOptionM));
    params.optionN.value = region[kOptionN];
    params.flagO.value = region[kFlagO] != 0;
    params.optionP = region[kOptionP];
    copyBytes(params.portName, reader.bytesAt(kPortName, sizeof params.portName));
    params.did = readDid(region, kDid);
    params.lun = reader.u16At(kLun);
}

} // namespace

BootParamsOB BFS_InitBootStructOB()
{
    auto params = withCommonRanges<BootParamsOB>();
    params.optionN.maximum = 3;
    params.flagO.maximum = 1;
    return params;
}

BootParamsOB BFS_BuildBootStructOB(uint32_t board, const Region8OB& settings, const WakeupParms& wakeup)
{
    BootParamsOB params = BFS_InitBootStructOB();
    if (hasSignature(settings, kSignature))
        readSettings(settings, params);
    addBoardState(board, wakeup, params);
    return params;
}

Region8OB BFS_BuildConfigRegion8_OB(const BootParamsOB& params)
{
    auto region = signedRegion<Region8OB>(kSignature);
    ByteWriter writer{region, ByteOrder::Big};
    writer.u32At(kFlags, (allBytesAre(params.portName, 0) ? 0 : kBootsByName) | (params.did != 0 ? kBootsByDid : 0));
    writer.u8At(kEnable, params.enable.value != 0);
    writer.u8At(kLinkSpeed, codeOf(kLinkSpeedCodes, params.linkSpeed.value, kNoCode));
    writer.u8At(kTopology, codeOf(kTopologyCodes, params.topology.value, kNoCode));
    writer.u8At(kHardAlpa, params.hardAlpa.value);
    writer.u64At(kOptionM, ByteReader{params.optionM, ByteOrder::Host}.u64());
    writer.u8At(kOptionN, params.optionN.value);
    writer.u8At(kFlagO, params.flagO.value != 0);
    writer.u8At(kOptionP, params.optionP);
    writer.bytesAt(kPortName, params.portName);
    writeDid(region, kDid, params.did);
    writer.u16At(kLun, params.lun);
    return region;
}

} // namespace rized
