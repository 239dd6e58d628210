// Reading, printing, writing and initialising a port's boot parameters.
#include "access/boot/operations.h"

#include "access/boot/boot_regions.h"
#include "access/boot/fields.h"
#include "access/boot/structures.h"
#include "access/regions.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/hex_dump.h"
#include "frame/log.h"

#include <rized/status.h>

namespace rized {
namespace {

/// Reads regions in turn until one fails. One that was never written counts as empty.
class RegionReader {
public:
    enum class Mode { Quiet, Print };

    RegionReader(uint32_t board, Mode mode) : board_{board}, mode_{mode} {}

    template <typename Record>
    Record read(uint32_t region, RM_STATUS (*reader)(uint32_t, Record&))
    {
        Record record{};
        const bool jxi3Only = region == kRegionNvParams || region == kRegionWakeup;
        if (failed() || (jxi3Only && IsIstrelmoorUsingBoardNum(board_)))
            return record;

        status_ = reader(board_, record);
        if (status_ == RM_STATUS_OK && mode_ == Mode::Print)
            print(region, bytesOf(record));
        return record;
    }

    bool failed() const { return status_ != RM_STATUS_OK && status_ != RM_STATUS_ERROR_REGION_NOT_INITIALIZED; }

    /// That of the last read.
    RM_STATUS status() const { return status_; }

private:
    static void print(uint32_t region, ByteView record)
    {
        rm_printf("\n\nRegion %d Dump:", region);
        DumpWords(record);
        if (region != kRegionWakeup)
            DumpBytesAscii(record);
    }

    uint32_t board_;
    Mode mode_;
    RM_STATUS status_ = RM_STATUS_OK;
};

BootParamsX86 readX86(uint32_t board, RegionReader& regions)
{
    const auto nvParams = regions.read(kRegionNvParams, BFS_ReadConfigRegion0);
    const auto settings = regions.read(kRegionBoot, BFS_ReadConfigRegion8_X86);
    const auto devices = regions.read(kRegionBootDevices, BFS_ReadConfigRegion9);
    return BFS_BuildBootStructX86(board, nvParams, settings, devices,
                                  regions.read(kRegionWakeup, BFS_ReadWakeupParams));
}

BootParamsEFI readEfi(uint32_t board, RegionReader& regions)
{
    const auto nvParams = regions.read(kRegionNvParams, BFS_ReadConfigRegion0);
    const auto settings = regions.read(kRegionEfi, BFS_ReadConfigRegion10);
    return BFS_BuildBootStructEFI(board, nvParams, settings, regions.read(kRegionWakeup, BFS_ReadWakeupParams));
}

BootParamsOB readOpenBoot(uint32_t board, RegionReader& regions)
{
    const auto settings = regions.read(kRegionBoot, BFS_ReadConfigRegion8_OB);
    return BFS_BuildBootStructOB(board, settings, regions.read(kRegionWakeup, BFS_ReadWakeupParams));
}

bool isBootFromSanRefused(uint32_t board)
{
    HBA_NAME port{};
    return TvnGetWwpn(board, port) == RM_STATUS_OK && capabilityRefused(port, RM_FEATURE_BOOT_FROM_SAN);
}

template <typename Params>
RM_STATUS getParams(uint32_t board, Params* params, Params (*read)(uint32_t, RegionReader&))
{
    if (IsTargetModeUsingBoardNum(board))
        return RM_STATUS_ERROR_TARGET_MODE;
    if (params != nullptr && isBootFromSanRefused(board))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;

    RegionReader regions{board, params != nullptr ? RegionReader::Mode::Quiet : RegionReader::Mode::Print};
    const Params stored = read(board, regions);
    if (params == nullptr || regions.failed())
        return regions.status();
    *params = stored;
    return RM_STATUS_OK;
}

RM_STATUS writeHardAlpa(uint32_t board, uint32_t hardAlpa)
{
    Region0 nvParams{};
    const RM_STATUS status = BFS_BuildConfigRegion0(board, hardAlpa, nvParams);
    if (status == RM_STATUS_ERROR_REGION_NOT_INITIALIZED || status == RM_STATUS_ERROR_REGION_NOT_PRESENT) {
        // Should this fail, the write makes an attempt of its own.
        BFS_ReconstructRegion(board, kRegionNvParams, nvParams.size());
        nvParams = BFS_InitConfigRegion0Data(board);
        nvParams[region0::kHardAlpa] = hardAlpa;
    } else if (status != RM_STATUS_OK) {
        return status;
    }
    return BFS_WriteConfigRegion0(board, nvParams);
}

RM_STATUS writeX86(uint32_t board, const BootParamsX86& params)
{
    RM_STATUS status = writeHardAlpa(board, params.hardAlpa.value);
    if (status == RM_STATUS_OK)
        status = BFS_WriteConfigRegion8_X86(board, BFS_BuildConfigRegion8_X86(params));
    if (status == RM_STATUS_OK)
        status = BFS_WriteConfigRegion9(board, BFS_BuildConfigRegion9(params));
    return status;
}

RM_STATUS writeEfi(uint32_t board, const BootParamsEFI& params)
{
    const RM_STATUS status = writeHardAlpa(board, params.hardAlpa.value);
    return status == RM_STATUS_OK ? BFS_WriteConfigRegion10(board, BFS_BuildConfigRegion10(params)) : status;
}

RM_STATUS writeOpenBoot(uint32_t board, const BootParamsOB& params)
{
    return BFS_WriteConfigRegion8_OB(board, BFS_BuildConfigRegion8_OB(params));
}

RM_STATUS rebuildIfAsked(uint32_t board, uint32_t region, size_t size)
{
    return isSet(Debug::RebuildBootRegions) ? BFS_ReconstructRegion(board, region, size) : RM_STATUS_OK;
}

/// A braced list is evaluated in order, so every write is made, whatever became of those before it.
RM_STATUS firstFailure(std::initializer_list<RM_STATUS> statuses)
{
    const auto* failure = std::ranges::find_if(statuses, [](RM_STATUS status) { return status != RM_STATUS_OK; });
    return failure != statuses.end() ? *failure : RM_STATUS_OK;
}

RM_STATUS XLRM_SetBootParamsX86Init(uint32_t board)
{
    RM_STATUS status = rebuildIfAsked(board, kRegionBoot, sizeof(Region8X86));
    if (status == RM_STATUS_OK)
        status = rebuildIfAsked(board, kRegionBootDevices, sizeof(Region9));
    if (status != RM_STATUS_OK)
        return status;
    return firstFailure({
        BFS_WriteConfigRegion0(board, BFS_InitConfigRegion0Data(board)),
        BFS_WriteConfigRegion8_X86(board, signedRegion<Region8X86>(region8x86::kSignature)),
        BFS_WriteConfigRegion9(board, signedRegion<Region9>(region9::kSignature)),
    });
}

RM_STATUS XLRM_SetBootParamsEFIInit(uint32_t board)
{
    if (const RM_STATUS status = rebuildIfAsked(board, kRegionEfi, sizeof(Region10)); status != RM_STATUS_OK)
        return status;
    return firstFailure({
        BFS_WriteConfigRegion0(board, BFS_InitConfigRegion0Data(board)),
        BFS_WriteConfigRegion10(board, signedRegion<Region10>(region10::kSignature, Options.FILLBYTE)),
    });
}

RM_STATUS XLRM_SetBootParamsOBInit(uint32_t board)
{
    if (const RM_STATUS status = rebuildIfAsked(board, kRegionBoot, sizeof(Region8OB)); status != RM_STATUS_OK)
        return status;
    return BFS_WriteConfigRegion8_OB(board, signedRegion<Region8OB>(region8ob::kSignature));
}

template <typename Params>
RM_STATUS setParams(uint32_t board, const Params* params, RM_STATUS (*write)(uint32_t, const Params&),
                    RM_STATUS (*initialize)(uint32_t))
{
    if (IsTargetModeUsingBoardNum(board))
        return RM_STATUS_ERROR_TARGET_MODE;
    if (params == nullptr)
        return initialize(board);
    if (isBootFromSanRefused(board))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;

    const RM_STATUS status = write(board, *params);
    return status == RM_STATUS_OK ? BFS_UpdateWakeupParams(board, params->bootBiosEnabled.value) : status;
}

} // namespace

RM_STATUS CRM_GetBootParamsX86(uint32_t board, BootParamsX86* params)
{
    return getParams(board, params, readX86);
}

RM_STATUS CRM_GetBootParamsEFI(uint32_t board, BootParamsEFI* params)
{
    return getParams(board, params, readEfi);
}

RM_STATUS CRM_GetBootParamsOB(uint32_t board, BootParamsOB* params)
{
    return getParams(board, params, readOpenBoot);
}

RM_STATUS CRM_SetBootParamsX86(uint32_t board, const BootParamsX86* params)
{
    return setParams(board, params, writeX86, XLRM_SetBootParamsX86Init);
}

RM_STATUS CRM_SetBootParamsEFI(uint32_t board, const BootParamsEFI* params)
{
    return setParams(board, params, writeEfi, XLRM_SetBootParamsEFIInit);
}

RM_STATUS CRM_SetBootParamsOB(uint32_t board, const BootParamsOB* params)
{
    return setParams(board, params, writeOpenBoot, XLRM_SetBootParamsOBInit);
}

} // namespace rized
