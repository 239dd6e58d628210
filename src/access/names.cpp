// Reading and printing a port's world-wide names.
#include "access/names.h"

#include "access/block_layout.h"
#include "access/regions.h"
#include "frame/board_map.h"
#include "frame/log.h"
#include "frame/wwn_text.h"
#include "platform/chips.h"
#include "platform/nqd.h"

#include <rized/model.h>
#include <rized/status.h>

namespace rized {
namespace {

// The first byte of a name that is made from the IEEE address.
constexpr uint8_t kPortNameForm = 0x10;
constexpr uint8_t kNodeNameForm = 0x20;
constexpr uint8_t kHalvanePortNameForm = 0x24;

HBA_NAME withForm(HBA_NAME address, uint8_t form)
{
    address.bytes[0] = form;
    return address;
}

/// Fills `start` from the start of the region.
RM_STATUS dumpOnJxi4(uint32_t board, uint32_t region, ByteSpan start)
{
    std::array<uint8_t, NQD_EXTENSION_SIZE> buffer{};
    uint32_t length = 0;
    const RM_STATUS status = DumpConfigurationData4(board, buffer, region, 0, length);
    if (status != RM_STATUS_OK)
        trace(Log::Firmware, "[ReadAdapterWWN] NQD_IssueDumpMBox(Region %d) failed (Board:%d, returnStat:%d).\n",
              region, board, status);
    copyBytes(start, buffer);
    return status;
}

/// The second road to a region, for when the read called `first` has failed with `failure`.
RM_STATUS dumpThroughExtension(uint32_t board, uint32_t region, ByteSpan start, const char* first, RM_STATUS failure)
{
    std::array<uint8_t, NQD_EXTENSION_SIZE> buffer{};
    uint32_t length = 0;
    if (BFS_ReadConfigRegion(board, region, buffer, length) != RM_STATUS_OK)
        return failure;

    trace(Log::Firmware, "[ReadAdapterWWN] %s failed (Board:%d, returnStat:%d). BFS_ReadConfigRegion(%d) succeeded.\n",
          first, board, failure, region);
    copyBytes(start, buffer);
    return RM_STATUS_OK;
}

RM_STATUS readDefaultNames(uint32_t board, WwnPair& names)
{
    trace(Log::Firmware, "[ReadAdapterWWN] Case: TVN_READ_WWN_DEFAULT. Board: %d. Calling ReadFlashIEEEAddress...\n",
          board);
    HBA_NAME address{};
    if (TvnIsJxi4(board)) {
        const RM_STATUS status = dumpOnJxi4(board, kRegionIeeeJxi4, address.bytes);
        names = {withForm(address, kPortNameForm), nodeNameOf(address)};
        return status;
    }

    RM_STATUS status = ReadFlashIEEEAddress(board, address);
    if (status != RM_STATUS_OK)
        status = dumpThroughExtension(board, kRegionIeeeJxi4, address.bytes, "ReadFlashIEEEAddress", status);
    names.wwpn = isHalvaneBoard(AdapterFamily(board)) ? withForm(address, kHalvanePortNameForm) : address;
    names.wwnn = nodeNameOf(address);
    return status;
}

RM_STATUS readNonVolatileNames(uint32_t board, WwnPair& names)
{
    trace(Log::Firmware,
          "[ReadAdapterWWN] Case: TVN_READ_WWN_NON_VOLATILE. Board:%d. Calling DumpConfigurationData(0)...\n", board);
    const ByteSpan start = writableBytesOf(names);
    if (TvnIsJxi4(board))
        return dumpOnJxi4(board, kRegionNvParams, start);

    uint32_t length = 0;
    const RM_STATUS status = DumpConfigurationData(board, start, kRegionNvParams, 0, length);
    if (status == RM_STATUS_OK)
        return status;
    return dumpThroughExtension(board, kRegionNvParams, start, "DumpConfigurationData(0)", status);
}

RM_STATUS readVolatileNames(uint32_t board, WwnPair& names)
{
    trace(Log::Firmware, "[ReadAdapterWWN] Case: TVN_READ_WWN_VOLATILE. Board:%d. Calling ReadNvramParams...\n", board);
    const ByteSpan bytes = writableBytesOf(names);
    if (!TvnIsJxi4(board)) {
        MailboxCommand reply;
        const RM_STATUS status = ReadNvramParams(board, reply);
        copyBytes(bytes, reply.bytes(block::kData, block::kNvNamesSize));
        return status;
    }

    MailboxCommand4 reply;
    const RM_STATUS status = ReadNvramParamsJXI4(board, reply);
    if (status != RM_STATUS_OK)
        trace(Log::Firmware, "[ReadAdapterWWN] ReadNvramParamsJXI4 failed. Board:%d. returnStat=%d\n", board, status);
    copyBytes(bytes, reply.bytes(block::kData, block::kNvNamesSize));
    reverseGroups(bytes);
    return status;
}

} // namespace

RM_STATUS ReadAdapterWWN(uint32_t board, WwnReadMode mode, HBA_NAME& wwpn, HBA_NAME& wwnn)
{
    constexpr std::array kReaders{readVolatileNames, readNonVolatileNames, readDefaultNames}; // by mode
    if (mode >= kReaders.size())
        return RM_STATUS_OK;

    WwnPair names{};
    if (const RM_STATUS status = kReaders[mode](board, names); status != RM_STATUS_OK)
        return status;

    wwpn = names.wwpn;
    wwnn = names.wwnn;
    trace(Log::Firmware, "[ReadAdapterWWN] wwpn: %s\n", wwnText(wwpn).c_str());
    if (mode != TVN_READ_WWN_DEFAULT)
        trace(Log::Firmware, "[ReadAdapterWWN] wwnn: %s\n", wwnText(wwnn).c_str());
    return RM_STATUS_OK;
}

HBA_NAME nodeNameOf(HBA_NAME port)
{
    return withForm(port, kNodeNameForm);
}

void printfWwn(HBA_NAME name)
{
    rm_printf("ObjectHba=%s", wwnText(name).c_str());
}

void logPrintfWwn(HBA_NAME name)
{
    trace(Log::Always, "ObjectHba=%s", wwnText(name).c_str());
}

} // namespace rized
