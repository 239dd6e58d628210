// Reading and writing the regions that hold a port's boot settings.
#include "access/boot/boot_regions.h"

#include "access/block_layout.h"
#include "access/boot_bios.h"
#include "access/identity.h"
#include "access/jxi_config/settings.h"
#include "access/names.h"
#include "access/regions.h"
#include "frame/board_map.h"
#include "frame/log.h"
#include "platform/nqd.h"

#include <algorithm>

#include <rized/status.h>

namespace rized {
namespace {

constexpr uint32_t kRebuiltRegion0Size = 60;
constexpr uint32_t kBriskoBootsWord = 0x00FF0000;

/// A field, or `count` of them `stride` bytes apart, whose bytes lie in flash in reverse order.
struct ReversedField {
    size_t offset = 0;
    size_t size = 0;
    size_t count = 1;
    size_t stride = 0;
};

/// How the boot code expects to find a region: first the fields are reversed, then the groups of four bytes.
struct StoredForm {
    uint32_t region;
    std::array<ReversedField, 3> fields;
    bool groupsReversed = true;
    bool optionalOnBrisko = false; ///< a Brisko board that lacks the region counts as having an empty one
};

constexpr StoredForm kStoredX86{
    .region = kRegionBoot,
    .fields = {{{region8x86::kFlags, 4},
                {region8x86::kLinkSpeed, 4},
                {region8x86::kFirstDevice + region9::kDid, kDidSize}}},
};
constexpr StoredForm kStoredOpenBoot{
    .region = kRegionBoot,
    .fields = {{{region8ob::kFlags, 4}, {region8ob::kLun, 2}, {region8ob::kDid, kDidSize}}},
    .groupsReversed = false,
};
constexpr StoredForm kStoredDevices{
    .region = kRegionBootDevices,
    .fields = {{{region9::kDevices + region9::kDid, kDidSize, region9::kDeviceCount, region9::kDeviceSize}}},
    .optionalOnBrisko = true,
};
constexpr StoredForm kStoredEfi{
    .region = kRegionEfi,
    .fields = {{{region10::kDevices + region10::kDid, kDidSize, region10::kDeviceCount, region10::kDeviceSize},
                {region10::kFlags, 4},
                {region10::kCountJ, 2}}},
    .optionalOnBrisko = true,
};

void reverseFields(const StoredForm& form, ByteSpan record)
{
    for (const ReversedField& field : form.fields) {
        for (size_t i = 0; i < field.count; ++i)
            std::ranges::reverse(record.subspan(field.offset + i * field.stride, field.size));
    }
}

RM_STATUS readRegion(uint32_t board, uint32_t region, ByteSpan record)
{
    uint32_t bytes = 0;
    return BFS_ReadConfigRegion(board, region, record, bytes);
}

RM_STATUS readStored(uint32_t board, const StoredForm& form, ByteSpan record)
{
    const RM_STATUS status = readRegion(board, form.region, record);
    if (status == RM_STATUS_ERROR_REGION_READ && form.optionalOnBrisko && isBriskoFC(board))
        return RM_STATUS_OK;
    if (status != RM_STATUS_OK)
        return status;

    if (form.groupsReversed)
        reverseGroups(record);
    reverseFields(form, record);
    return RM_STATUS_OK;
}

RM_STATUS writeStored(uint32_t board, const StoredForm& form, ByteView record)
{
    Bytes stored{record.begin(), record.end()};
    reverseFields(form, stored);
    if (form.groupsReversed)
        reverseGroups(stored);

    if (usesRegionCalls(boardKind(board)))
        return BFS_WriteConfigRegionJXI4(board, form.region, stored);
    return BFS_WriteConfigRegion(board, form.region, stored);
}

RM_STATUS issueNvCommand(uint32_t board, MailboxCommand& request)
{
    const uint32_t result = BFS_IssueMboxWithRetry(board, request);
    if (isUninitialized(result, request))
        return RM_STATUS_ERROR_REGION_NOT_INITIALIZED;
    return result == NQD_OK ? RM_STATUS_OK : RM_STATUS_ERROR;
}

/// The mailbox of a Brisko board carries the names with each group of four bytes reversed.
void toBriskoOrder(Region0& record)
{
    reverseGroups(std::span{record}.first(block::kNvNamesSize));
}

} // namespace

RM_STATUS BFS_ReadNvParms(uint32_t board, Region0& record)
{
    MailboxCommand request{MBX_READ_NV};
    const RM_STATUS status = issueNvCommand(board, request);
    if (status == RM_STATUS_OK)
        copyBytes(record, request.bytes(block::kData, block::kNvSize));
    return status;
}

RM_STATUS BFS_WriteNvParms(uint32_t board, const Region0& record)
{
    if (allBytesAre(record, 0) && isBriskoFC(board))
        return RM_STATUS_ERROR_PARAMETER_VALUE;

    MailboxCommand request{MBX_WRITE_NV};
    request.setBytes(block::kData, record);
    return issueNvCommand(board, request);
}

RM_STATUS BFS_ReadConfigRegion0(uint32_t board, Region0& record)
{
    const BoardKind kind = boardKind(board);
    if (kind == BoardKind::Istrelmoor)
        return RM_STATUS_OK;
    if (kind == BoardKind::BriskoFc)
        return BFS_ReadNvParms(board, record);

    // A dump gives the names in plain order on every board, but they are written back through the mailbox.
    const RM_STATUS status = readRegion(board, kRegionNvParams, record);
    if (status == RM_STATUS_OK && kind == BoardKind::BriskoConverged)
        toBriskoOrder(record);
    return status;
}

RM_STATUS BFS_WriteConfigRegion0(uint32_t board, const Region0& record)
{
    if (IsIstrelmoorUsingBoardNum(board))
        return RM_STATUS_OK;

    RM_STATUS status = BFS_WriteNvParms(board, record);
    if (status != RM_STATUS_ERROR_REGION_NOT_INITIALIZED)
        return status;
    status = BFS_ReconstructRegion(board, kRegionNvParams, kRebuiltRegion0Size);
    return status == RM_STATUS_OK ? BFS_WriteNvParms(board, record) : status;
}

RM_STATUS BFS_BuildConfigRegion0(uint32_t board, uint32_t hardAlpa, Region0& record)
{
    record = {};
    const RM_STATUS status = BFS_ReadConfigRegion0(board, record);
    if (status == RM_STATUS_OK || status == RM_STATUS_ERROR_REGION_NOT_INITIALIZED)
        record[region0::kHardAlpa] = hardAlpa;
    return status;
}

Region0 BFS_InitConfigRegion0Data(uint32_t board)
{
    Region0 record{};
    record.fill(Options.FILLBYTE);
    const BoardKind kind = boardKind(board);
    if (kind == BoardKind::Istrelmoor)
        return record;

    rm_printf("\n Using current wwpn.");
    WwnPair names{};
    TvnGetWwpn(board, names.wwpn);
    names.wwnn = nodeNameOf(names.wwpn);
    copyBytes(record, bytesOf(names));
    if (kind != BoardKind::Jxi3)
        toBriskoOrder(record);
    return record;
}

RM_STATUS BFS_ReadConfigRegion8_X86(uint32_t board, Region8X86& record)
{
    return readStored(board, kStoredX86, record);
}

RM_STATUS BFS_ReadConfigRegion8_OB(uint32_t board, Region8OB& record)
{
    return readStored(board, kStoredOpenBoot, record);
}

RM_STATUS BFS_ReadConfigRegion9(uint32_t board, Region9& record)
{
    return readStored(board, kStoredDevices, record);
}

RM_STATUS BFS_ReadConfigRegion10(uint32_t board, Region10& record)
{
    return readStored(board, kStoredEfi, record);
}

RM_STATUS BFS_WriteConfigRegion8_X86(uint32_t board, const Region8X86& record)
{
    return writeStored(board, kStoredX86, record);
}

RM_STATUS BFS_WriteConfigRegion8_OB(uint32_t board, const Region8OB& record)
{
    return writeStored(board, kStoredOpenBoot, record);
}

RM_STATUS BFS_WriteConfigRegion9(uint32_t board, const Region9& record)
{
    return writeStored(board, kStoredDevices, record);
}

RM_STATUS BFS_WriteConfigRegion10(uint32_t board, const Region10& record)
{
    return writeStored(board, kStoredEfi, record);
}

RM_STATUS BFS_ReadWakeupParams(uint32_t board, WakeupParms& wakeup)
{
    const BoardKind kind = boardKind(board);
    if (kind == BoardKind::Istrelmoor)
        return RM_STATUS_OK;
    if (kind != BoardKind::BriskoFc)
        return readRegion(board, kRegionWakeup, writableBytesOf(wakeup));

    uint8_t boots = 0;
    const RM_STATUS status = SC_PerformCommonGetBootConfig(board, boots);
    if (boots != 0)
        wakeup.boot_bios_wd.word |= kBriskoBootsWord;
    return status;
}

RM_STATUS BFS_UpdateWakeupParams(uint32_t board, uint32_t state)
{
    const BoardKind kind = boardKind(board);
    if (kind == BoardKind::Istrelmoor || IsHalvane(board))
        return RM_STATUS_OK;

    if (kind == BoardKind::BriskoFc) {
        uint8_t current = 0;
        const RM_STATUS status = SC_PerformCommonGetBootConfig(board, current);
        return status == RM_STATUS_OK && current != state ? SC_PerformCommonSetBootConfig(board, state) : status;
    }

    HBA_NAME port{};
    const RM_STATUS status = TvnGetWwpn(board, port);
    return status == RM_STATUS_OK ? SetBootBiosState(port, (state & 1U) != 0) : status;
}

} // namespace rized
