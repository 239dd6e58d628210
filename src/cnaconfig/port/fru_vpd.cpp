// Reading the FRU EEPROM through the channel that the adapter has, and picking its fields out.
#include "cnaconfig/port/fru_vpd.h"

#include "access/fru_vpd.h"
#include "access/identity.h"
#include "access/mailbox.h"
#include "cnatree/vpd.h"
#include "frame/board_map.h"
#include "frame/log.h"

#include <rized/attribute_ids.h>
#include <rized/model.h>

#include <algorithm>
#include <array>

namespace rized {
namespace {

struct FruField {
    std::string_view keyword;
    size_t offset;
    uint8_t length;
    bool halvesExchanged = false;
};

constexpr FruField kFirmware{"FW", 1030, 36};
constexpr size_t kLaterAsicFirmwareOffset = 1066;

constexpr auto FRUVpdTable = std::to_array<FruField>({
    {"PA", 270, 128},
    {"SN", 84, 12, true},
    {"PN", 60, 12},
    {"MN", 96, 4},
    {"DM", 107, 4},
    {"UU", 159, 16},
    {"CF", 215, 1},
    {"RI", 101, 1},
    {"FN", 72, 12},
    kFirmware,
});

constexpr uint32_t kListSize = 256;

void CRM_ConvertFRUVPD(ByteSpan buffer)
{
    const ByteReader raw{buffer, ByteOrder::Host};
    std::array<uint8_t, kListSize> list{};
    ByteWriter writer{list, ByteOrder::Host};
    for (const FruField& field : FRUVpdTable) {
        writer.bytes(bytesOf(field.keyword));
        writer.u8(field.length);
        const size_t moved = field.halvesExchanged ? field.length / 2 : 0;
        writer.bytes(raw.bytesAt(field.offset + moved, field.length - moved));
        writer.bytes(raw.bytesAt(field.offset, moved));
    }
    copyBytes(buffer, list);
}

void tracePort(const char* what, HBA_NAME port)
{
    const auto& b = port.bytes;
    traceLine(Log::Firmware, "[CRM_GetFRUVPD] %s for port %02X-%02X-%02X-%02X-%02X-%02X-%02X-%02X\n", what, b[0], b[1],
              b[2], b[3], b[4], b[5], b[6], b[7]);
}

// Every reader refuses a buffer that does not reach past the last field.
RM_STATUS readEeprom(HBA_NAME port, int board, ByteSpan buffer)
{
    uint32_t length = 0;
    if (IsIstrelmoorUsingBoardNum(board) && board >= kFirstConvergedBoard) {
        traceLine(Log::Firmware, "[CRM_GetFRUVPD] Calling MAL_GetFRUVPD\n");
        QunaTag controller = 0;
        QunaTag function = 0;
        QunaTag logical = 0;
        uint32_t index = 0;
        if (const RM_STATUS status = TvnGetCNATags(port, &controller, &function, &logical, &index);
            status != RM_STATUS_OK)
            return status;
        return MAL_GetFRUVPD(controller, buffer.first(std::min(buffer.size(), kMalMaxByteArray)), length);
    }

    uint32_t level = 0;
    TvnGetFCAttrInt32ByBoardNum(board, RM_ATTR_JXI_LEVEL, &level);
    return level >= kJxi4Level ? SC_GetFRUVPD(board, buffer, length) : GetFRUVPD(board, buffer);
}

} // namespace

RM_STATUS CRM_GetFRUVPD(HBA_NAME port, ByteSpan buffer, uint32_t& length)
{
    std::ranges::fill(buffer, 0);
    tracePort("FRU VPD requested", port);

    const uint32_t asic = TvnGetAsicNumber(port);
    if (HBA_NAME first{}; TvnGetFunction0(port, &first) == RM_STATUS_OK)
        port = first;
    tracePort("Fetching FRU VPD", port);

    const int board = TvnGetBoardNumber(port);
    traceLine(Log::Firmware, "[CRM_GetFRUVPD] board = %d, asic = %d\n", board, asic);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;

    if (const RM_STATUS status = readEeprom(port, board, buffer); status != RM_STATUS_OK)
        return status;
    if (asic > 1)
        copyBytes(buffer.subspan(kFirmware.offset), buffer.subspan(kLaterAsicFirmwareOffset, kFirmware.length));

    CRM_ConvertFRUVPD(buffer);
    length = kListSize;
    return RM_STATUS_OK;
}

} // namespace rized
