// A port's transceiver data, and the pages of a converged port.
#include "cnaconfig/port/transceiver.h"

#include "access/transceiver.h"
#include "access/upcalls.h"
#include "cnatree/port.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/log.h"

#include <rized/model.h>

#include <cstring>

namespace rized {

RM_STATUS CRM_GetSffData(HBA_NAME port, SffData* record, uint32_t& size)
{
    if (capabilityRefused(port, RM_FEATURE_TRANSCEIVER))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;

    constexpr uint32_t kVersion = RM_SFF_DATA_VERSION;
    if (size >= sizeof kVersion)
        std::memcpy(record, &kVersion, sizeof kVersion);
    if (size < sizeof(SffData)) {
        traceLine(Log::Error, "CRM_GetSffData: : not enough memory allocated for buffer passed in.");
        return RM_STATUS_ERROR_INSUFFICIENT_BUFF;
    }

    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard) {
        traceLine(Log::Always, "CRM_GetSffData : bad status back from attempt to get HBA board number.");
        return RM_STATUS_ERROR_INVALID_HANDLE;
    }

    const RM_STATUS status = BFS_ReadLmsd(board, record->pageA0, record->pageA2, record->info);
    if (status != RM_STATUS_OK)
        traceLine(Log::Error, "CRM_GetSffData: bad status back from dump link module data.\n");
    size = status == RM_STATUS_OK ? sizeof(SffData) : 0;
    return status;
}

RM_STATUS CRM_GetIstrelmoorSfpData(uint32_t board, std::span<uint8_t, 128> pageA0, std::span<uint8_t, 128> pageA2)
{
    HBA_NAME name{};
    if (const RM_STATUS status = TvnGetWwpn(static_cast<int>(board), name); status != RM_STATUS_OK)
        return status;

    QunaTag adapter = 0;
    QunaTag port = 0;
    if (const RM_STATUS status = TvnGetCNAPortDiscoConfigTags(name, &adapter, &port); status != RM_STATUS_OK)
        return status;

    MalPortPhysicalProperties properties;
    if (const RM_STATUS status = MAL_GetPortPhysicalProperties(port, properties); status != RM_STATUS_OK)
        return status;

    copyBytes(pageA0, bytesOf(properties.TransceiverPageA0));
    copyBytes(pageA2, bytesOf(properties.TransceiverPageA2));
    return RM_STATUS_OK;
}

} // namespace rized
