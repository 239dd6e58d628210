// Reading a port's raw VPD from where its kind of adapter keeps it.
#include "access/vpd.h"

#include "access/jxi_config/files.h"
#include "access/readings.h"
#include "access/regions.h"
#include "access/upcalls.h"
#include "base/clock.h"
#include "frame/adapter_table.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/log.h"
#include "platform/chips.h"
#include "platform/nqd.h"

#include <rized/status.h>

namespace rized {
namespace {

constexpr int kDumpAttempts = 3;
constexpr auto kDumpPause = 200ms;

bool readFromWavebreaker(uint32_t board, ByteSpan raw, uint32_t& length)
{
    for (int attempt = 0; attempt < kDumpAttempts; ++attempt) {
        if (DumpConfigurationData4(board, raw, kRegionVpd, 0, length) == RM_STATUS_OK)
            return true;
        std::ranges::fill(raw, 0);
        clock::sleepFor(kDumpPause);
    }
    return false;
}

bool readFromRegion(uint32_t board, ByteSpan raw, uint32_t& length)
{
    uint32_t temperature = 0;
    if (GetBoardTemp(board, temperature) == RM_STATUS_ERROR_ADAPTER_STOPPED)
        return false;

    trace(Log::Dump, "\nEPT: CRM_GetVPD: Board=%d, Region=14", board);
    return BFS_ReadConfigRegion(board, kRegionVpd, raw.first(NQD_EXTENSION_SIZE), length) == RM_STATUS_OK;
}

bool readRawVpd(HBA_NAME port, uint32_t board, ByteSpan raw, uint32_t& length)
{
    if (board >= NQD_MAX_BOARDS)
        return CRM_NIC_iSCSI_GetVPD(port, raw, length) == RM_STATUS_OK && length <= raw.size();

    const uint32_t device = listedDeviceId(board);
    if (isWavebreakerFCoEBoard(device))
        return readFromWavebreaker(board, raw, length);
    if (isBriskoFCoEBoard(device))
        return FFS_ReadVPD(board, "/vpd/fcoe_pf.vpd", raw, length) == RM_STATUS_OK;
    if (isBriskoFCBoard(device))
        return FFS_ReadVPD(board, "/vpd/fc_pf.vpd", raw, length) == RM_STATUS_OK;
    return readFromRegion(board, raw, length);
}

} // namespace

RM_STATUS GetVPD(HBA_NAME port, ByteSpan buffer, uint32_t& rawLength)
{
    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;

    std::ranges::fill(buffer, 0);
    std::array<uint8_t, kMaxVpdSize> raw{};
    uint32_t length = raw.size();
    if (!readRawVpd(port, board, raw, length))
        return RM_STATUS_ERROR;
    if (buffer.size() < length)
        return RM_STATUS_ERROR_MORE_DATA;

    rawLength = copyBytes(buffer, std::span{raw}.first(length));
    return convertVpd(buffer, length);
}

RM_STATUS CRM_GetVPD(HBA_NAME port, ByteSpan buffer, uint32_t& rawLength)
{
    if (capabilityRefused(port, RM_FEATURE_VPD))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    return GetVPD(port, buffer, rawLength);
}

} // namespace rized
