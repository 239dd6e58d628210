// What a dump reads besides adapter memory: the driver's interface structures and the non-volatile event log.
#include "core/encoding.h"
#include "model/board_state.h"
#include "nqd/board_call.h"
#include "nqd/commands.h"

#include <cstring>

namespace sim {
namespace {

constexpr size_t kWordSize = sizeof(uint32_t);

// Word i of each source is its mark plus i, so that a test can tell where any word of a dump came from.
constexpr uint32_t kDriverRegionMark = 0xD0000000; // with the region's number in bits 27-24
constexpr uint32_t kEventLogMark = 0xE0000000;

void deliver(void* buffer, uint32_t firstWord, size_t bytes)
{
    for (size_t at = 0; at + kWordSize <= bytes; at += kWordSize, ++firstWord)
        std::memcpy(static_cast<uint8_t*>(buffer) + at, &firstWord, kWordSize);
}

} // namespace

// Only a board with the field "eventLog" keeps one: its "size", and the "longestRead" that its driver carries.
uint16_t readEventLogStatus(const Mailbox& mailbox)
{
    const Json& self = board(mailbox.board);
    if (!self.contains("eventLog"))
        return MAILBOX_STATUS_UNKNOWN_COMMAND;
    mailbox.words[2] = self.at("eventLog").at("size");
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t readEventLog(const Mailbox& mailbox)
{
    const Json& self = board(mailbox.board);
    if (!self.contains("eventLog"))
        return MAILBOX_STATUS_UNKNOWN_COMMAND;

    const Json& log = self.at("eventLog");
    const uint32_t offset = mailbox.words[2];
    const uint32_t length = mailbox.words[3];
    const bool toHostBuffer = mailbox.bit(1, 31) && !mailbox.bit(1, 29);
    if (!toHostBuffer || offset % kWordSize != 0 || uint64_t{offset} + length > numberOf(log.at("size")))
        return MAILBOX_STATUS_FAILURE;
    if (length > numberOf(log.at("longestRead")))
        return MAILBOX_STATUS_DRIVER_ERROR;

    const uint64_t address = uint64_t{mailbox.words[5]} << 32U | mailbox.words[4];
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the command carries a host address
    deliver(reinterpret_cast<void*>(address), kEventLogMark + offset / uint32_t{kWordSize}, length);
    return MAILBOX_STATUS_SUCCESS;
}

} // namespace sim

using namespace sim;

// The board's field "driverRegions" has their sizes. They only hold still while the board is off line.
uint32_t NQD_GetDriverDumpRegion(uint32_t number, uint32_t region, void* buffer, uint32_t* length)
{
    const BoardCall call{"NQD_GetDriverDumpRegion", number, {{"region", region}, {"length", *length}}};
    if (call.failed())
        return call.status();
    const Json sizes = board(number).value("driverRegions", Json::array());
    if (region >= sizes.size() || boardState(number) != DDI_OFFDI)
        return NQD_ERROR;

    const uint32_t room = std::exchange(*length, sizes[region].get<uint32_t>());
    if (room < *length)
        return NQD_DRIVER_DUMP_MORE_DATA;
    deliver(buffer, kDriverRegionMark | region << 24U, *length);
    return NQD_OK;
}
