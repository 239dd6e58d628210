// Dumps and region updates: as mailbox commands, and through the access library's own two calls.
#include "core/encoding.h"
#include "model/board_state.h"
#include "model/load_lists.h"
#include "model/product_data.h"
#include "model/regions.h"
#include "nqd/board_call.h"
#include "nqd/commands.h"

#include <algorithm>

namespace sim {
namespace {

constexpr uint32_t kRegionSectorSize = 4096;

// Bit 5 of word 1 sends the data through the extension buffer.
std::span<uint8_t> dataArea(const Mailbox& mailbox)
{
    return mailbox.bit(1, 5) ? mailbox.extension : mailbox.bytesFrom(Mailbox::kDataWord);
}

uint32_t deliver(std::span<const uint8_t> content, size_t offset, std::span<uint8_t> room)
{
    content = content.subspan(std::min(offset, content.size()));
    content = content.first(std::min(room.size(), content.size()));
    putBytes(room, 0, content);
    return static_cast<uint32_t>(content.size());
}

// A JXI-3 adapter reads a page into words. A JXI-4 adapter hands out bytes, in the order of its own words.
std::optional<Bytes> pageAsDumped(uint32_t number, uint32_t id)
{
    const auto page = transceiverPage(board(number), id);
    if (!page)
        return std::nullopt;
    return isJxi4(number) ? withGroupsReversed(*page) : hostImageOf(wordsOf(*page));
}

uint16_t dumpMemory(const Mailbox& mailbox)
{
    if (mailbox.words[3] % 4 != 0)
        return MAILBOX_STATUS_FAILURE;
    const auto room = mailbox.words.subspan(Mailbox::kDataWord);
    std::ranges::copy(readWords(mailbox.board, mailbox.words[3], std::min<size_t>(mailbox.words[4], room.size())),
                      room.begin());
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t dumpBytes(const Mailbox& mailbox, const std::optional<Bytes>& content, uint16_t statusWithout)
{
    if (!content)
        return statusWithout;
    const auto room = dataArea(mailbox);
    const size_t wanted = size_t{mailbox.words[4]} * 4;
    if (mailbox.bit(1, 5) && wanted > room.size())
        return MAILBOX_STATUS_FAILURE;
    mailbox.words[4] = deliver(*content, mailbox.bits(2, 31, 16), room.first(std::min(wanted, room.size())));
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t dumpTemperature(const Mailbox& mailbox)
{
    constexpr uint32_t kFanOn = 60;
    constexpr uint32_t kFanOff = 50;

    if (mailbox.bits(2, 15, 0) != kTemperatureSensor)
        return MAILBOX_STATUS_UNSUPPORTED_DUMP;
    const Json& sensor = board(mailbox.board).at("temperature");
    const Words readings{sensor.at("now"), sensor.at("critical"), sensor.at("warning"), kFanOn, kFanOff};
    std::ranges::copy(readings, mailbox.words.subspan(Mailbox::kDataWord).begin());
    return MAILBOX_STATUS_SUCCESS;
}

// False when the request makes no sense or the region is missing.
bool update(uint32_t number, uint32_t type, uint32_t id, std::span<const uint8_t> data)
{
    if (type == kUpdateCleanUp)
        return true;
    if (id > kLastRegion)
        return false;
    if (type == kUpdateCleanUpJxi4 && isJxi4(number)) {
        wipeRegion(number, id);
        return true;
    }
    if ((type != kUpdateInitialize && type != kUpdateWrite) || regionIsMissing(number, id))
        return false;
    setRegion(number, id, data);
    return true;
}

} // namespace

uint16_t dump(const Mailbox& mailbox)
{
    const uint32_t id = mailbox.bits(2, 15, 0);
    switch (mailbox.bits(1, 3, 0)) {
    case kDumpMemory:
        return dumpMemory(mailbox);
    case kDumpRegion:
        return dumpBytes(mailbox, region(mailbox.board, id),
                         id > kLastRegion ? MAILBOX_STATUS_FAILURE : MAILBOX_STATUS_NOT_INITIALIZED);
    case kDumpTransceiver:
        return dumpBytes(mailbox, pageAsDumped(mailbox.board, id), MAILBOX_STATUS_UNSUPPORTED_DUMP);
    case kDumpTemperature:
        return dumpTemperature(mailbox);
    default:
        return MAILBOX_STATUS_UNSUPPORTED_DUMP;
    }
}

uint16_t updateRegion(const Mailbox& mailbox)
{
    const uint32_t type = mailbox.bits(1, 3, 0);
    const uint32_t id = mailbox.bits(2, 15, 0);
    Bytes data(mailbox.bits(2, 31, 16));
    if (type == kUpdateWrite && deliver(dataArea(mailbox), 0, data) != data.size())
        return MAILBOX_STATUS_FAILURE;

    if (update(mailbox.board, type, id, data))
        return MAILBOX_STATUS_SUCCESS;
    if (regionIsMissing(mailbox.board, id))
        mailbox.words[3] = kUpdateNoSuchRegion;
    return MAILBOX_STATUS_FAILURE;
}

// Overwriting the first word of a region's sector makes the adapter take the region as unused.
uint16_t wipeRegionSector(const Mailbox& mailbox)
{
    const uint32_t offset = mailbox.words[2] - regionAreaOffset(mailbox.board);
    const uint32_t id = offset / kRegionSectorSize;
    if (mailbox.bits(1, 31, 8) != kFlashLoadGuard || offset % kRegionSectorSize != 0 || id > kLastRegion)
        return MAILBOX_STATUS_FAILURE;
    wipeRegion(mailbox.board, id);
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t deleteLoadEntry(const Mailbox& mailbox)
{
    const bool deleted = mailbox.bit(1, 0) && deleteFlashProgram(mailbox.board, {mailbox.words[2], mailbox.words[3]});
    return deleted ? MAILBOX_STATUS_SUCCESS : MAILBOX_STATUS_FAILURE;
}

} // namespace sim

using namespace sim;

// A fault with status 0 delivers nothing but the reply's "length".
uint32_t NQD_IssueDumpMBox(uint32_t number, uint32_t type, uint32_t port, uint32_t id, uint32_t offset, void* buffer,
                           uint32_t* length)
{
    const BoardCall call{"NQD_IssueDumpMBox",
                         number,
                         {{"type", type}, {"port", port}, {"region", id}, {"offset", offset}, {"length", *length}}};
    if (call.failed()) {
        *length = call.reply().value("length", *length);
        return call.status();
    }
    if (isOverheated(number))
        return NQD_ERROR;

    const auto content = type == kDumpRegion        ? region(number, id)
                         : type == kDumpTransceiver ? pageAsDumped(number, id)
                                                    : std::nullopt;
    if (content) {
        *length = deliver(*content, offset, {static_cast<uint8_t*>(buffer), *length});
        return NQD_OK;
    }
    if (type != kDumpRegion)
        return NQD_DUMP_UNSUPPORTED;
    if (id > kLastRegion)
        return NQD_DUMP_BAD_REGION;
    return regionIsMissing(number, id) ? NQD_DUMP_NO_REGION : NQD_DUMP_NOT_INITIALIZED;
}

uint32_t NQD_IssueUpdateCfgMBox(uint32_t number, uint32_t type, uint32_t id, const void* data, uint32_t length,
                                uint32_t* answer)
{
    const BoardCall call{"NQD_IssueUpdateCfgMBox", number, {{"type", type}, {"region", id}, {"length", length}}};
    if (call.failed())
        return call.status();
    if (isOverheated(number))
        return NQD_OVER_TEMPERATURE;

    const bool done = update(number, type, id, {static_cast<const uint8_t*>(data), length});
    *answer = regionIsMissing(number, id) ? kUpdateNoSuchRegion : 0;
    return done ? NQD_OK : NQD_MBOX_ERROR;
}
