// The commands that write a JXI-3 board's flash. As on the real part, an erase sets every bit and a write can only
// clear bits, so data written without an erase come out wrong.
//
// The document "flash/N" holds the exchange under way, and under "expansionRom" the id that was last copied there.
// The board's field "flashCapacity" bounds its programs; "refusedSignatures" makes that many images fail at their end.
#include "core/boards.h"
#include "core/encoding.h"
#include "model/board_state.h"
#include "model/load_lists.h"
#include "nqd/commands.h"

#include <algorithm>

namespace sim {
namespace {

// Bits of word 1.
constexpr unsigned kLastPiece = 0;
constexpr unsigned kDataInBlock = 1;
constexpr unsigned kUpdateFlash = 3;
constexpr unsigned kErase = 4;
constexpr unsigned kRegionWipe = 5;

constexpr size_t kAddressWord = 2;
constexpr size_t kCountWord = 3;
constexpr size_t kOffsetWord = 4;
constexpr size_t kProgramWord = 4;

constexpr uint32_t kLargestPiece = 64;
constexpr uint32_t kSectorSize = 0x10000;
constexpr uint32_t kFlashSize = 0x200000;

// Requests and answers of MBX_LOAD_AREA and MBX_LOAD_EXP_ROM.
enum Request : uint32_t { kStartErase = 1, kEraseOn, kWrite, kWriteLast, kRomStart = 8, kRomEraseOn, kRomCopyOn };
enum Progress : uint32_t {
    kErasing = 1,
    kErased,
    kReady,
    kWritten,
    kRomErasing = 8,
    kRomErased,
    kRomCopying,
    kRomDone
};

Json& flashState(const Mailbox& mailbox)
{
    return editDocument("flash/" + std::to_string(mailbox.board));
}

uint32_t requestOf(const Mailbox& mailbox)
{
    return mailbox.bits(1, 23, 16);
}

uint16_t answer(const Mailbox& mailbox, Progress progress, uint32_t continuation)
{
    mailbox.words[1] |= progress << 8;
    mailbox.words[kAddressWord] = continuation;
    return MAILBOX_STATUS_SUCCESS;
}

bool fits(uint64_t offset, uint64_t size)
{
    return offset + size <= kFlashSize;
}

void erase(uint32_t number, uint32_t offset, uint32_t size)
{
    writeMemory(number, kFlashBase + offset, Bytes(size, 0xFF));
}

// Writes the block's piece, if it is well formed and ends by `limit`.
bool program(const Mailbox& mailbox, uint32_t offset, uint32_t limit)
{
    const uint32_t count = mailbox.words[kCountWord];
    if (!mailbox.bit(1, kDataInBlock) || mailbox.words[kOffsetWord] != Mailbox::kDataWord * sizeof(uint32_t) ||
        count == 0 || count > kLargestPiece || uint64_t{offset} + count > limit)
        return false;

    const Bytes piece = bytesOf(mailbox.words.subspan(Mailbox::kDataWord, kLargestPiece / sizeof(uint32_t)));
    Bytes cells = readMemory(mailbox.board, kFlashBase + offset, count);
    std::ranges::transform(cells, piece, cells.begin(), std::bit_and{});
    writeMemory(mailbox.board, kFlashBase + offset, cells);
    return true;
}

bool refusesSignature(uint32_t number)
{
    const int refusals = board(number).value("refusedSignatures", 0);
    if (refusals > 0)
        editBoard(number)["refusedSignatures"] = refusals - 1;
    return refusals > 0;
}

bool isFlashRequest(const Mailbox& mailbox)
{
    return !isJxi4(mailbox.board) && mailbox.bit(1, kUpdateFlash);
}

uint16_t reserveProgram(const Mailbox& mailbox)
{
    const uint32_t size = mailbox.words[kCountWord];
    uint64_t used = size;
    for (const Program& present : flashPrograms(mailbox.board))
        used += present.size;
    const uint32_t offset = freeFlashAddress(mailbox.board) - kFlashBase;
    if (used > numberOf(board(mailbox.board).at("flashCapacity")) || !fits(offset, size))
        return MAILBOX_STATUS_FLASH_FULL;

    erase(mailbox.board, offset, size);
    const ProgramId id{mailbox.words[kProgramWord], mailbox.words[kProgramWord + 1]};
    flashState(mailbox)["program"] = {{"id", id}, {"start", offset}, {"next", offset}, {"end", offset + size}};
    return MAILBOX_STATUS_SUCCESS;
}

// One sector a request.
uint16_t eraseArea(const Mailbox& mailbox, Json& area)
{
    const uint32_t next = area.at("next");
    const uint32_t end = area.at("end");
    if (!mailbox.bit(1, kErase) || area.at("erased") == true)
        return MAILBOX_STATUS_FAILURE;

    const uint32_t size = std::min(kSectorSize, end - next);
    erase(mailbox.board, next, size);
    const bool done = next + size == end;
    area["erased"] = done;
    area["next"] = done ? area.at("start").get<uint32_t>() : next + size;
    return answer(mailbox, done ? kErased : kErasing, next + size);
}

uint16_t writeArea(const Mailbox& mailbox, Json& area)
{
    const bool last = requestOf(mailbox) == kWriteLast;
    const uint32_t offset = area.at("next");
    if (area.at("erased") == false || mailbox.bit(1, kErase) || mailbox.bit(1, kLastPiece) != last ||
        !program(mailbox, offset, area.at("end")))
        return MAILBOX_STATUS_FAILURE;

    const uint32_t next = offset + mailbox.words[kCountWord];
    area["next"] = next;
    if (!last)
        return answer(mailbox, kReady, next);
    area = nullptr;
    return refusesSignature(mailbox.board) ? MAILBOX_STATUS_BAD_SIGNATURE : answer(mailbox, kWritten, next);
}

} // namespace

uint16_t loadFlash(const Mailbox& mailbox)
{
    if (mailbox.bit(1, kRegionWipe))
        return wipeRegionSector(mailbox);
    if (!isFlashRequest(mailbox))
        return MAILBOX_STATUS_FAILURE;

    const uint32_t offset = mailbox.words[kAddressWord];
    if (!mailbox.bit(1, kErase))
        return program(mailbox, offset, kFlashSize) ? MAILBOX_STATUS_SUCCESS : MAILBOX_STATUS_FAILURE;
    if (offset % kSectorSize != 0 || mailbox.words[kCountWord] != kSectorSize || !fits(offset, kSectorSize))
        return MAILBOX_STATUS_FAILURE;
    erase(mailbox.board, offset, kSectorSize);
    return MAILBOX_STATUS_SUCCESS;
}

// The program enters the load list with its last piece, in place of any with the same id.
uint16_t downloadProgram(const Mailbox& mailbox)
{
    if (!isFlashRequest(mailbox))
        return MAILBOX_STATUS_FAILURE;
    if (mailbox.bit(1, kErase))
        return reserveProgram(mailbox);

    Json& pending = flashState(mailbox)["program"];
    if (pending.is_null() || !program(mailbox, pending.at("next"), pending.at("end")))
        return MAILBOX_STATUS_FAILURE;
    const uint32_t next = pending.at("next").get<uint32_t>() + mailbox.words[kCountWord];
    pending["next"] = next;
    if (mailbox.bit(1, kLastPiece) != (next == pending.at("end")))
        return MAILBOX_STATUS_FAILURE;
    if (!mailbox.bit(1, kLastPiece))
        return MAILBOX_STATUS_SUCCESS;

    const uint32_t start = pending.at("start");
    const Program written{pending.at("id").get<ProgramId>(), kFlashBase + start, next - start};
    pending = nullptr;
    if (refusesSignature(mailbox.board))
        return MAILBOX_STATUS_BAD_SIGNATURE;
    deleteFlashProgram(mailbox.board, written.id);
    addFlashProgram(mailbox.board, written);
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t loadArea(const Mailbox& mailbox)
{
    const uint32_t id = mailbox.bits(1, 31, 24);
    const uint32_t offset = mailbox.words[kAddressWord];
    const uint32_t size = mailbox.words[kCountWord];
    const uint32_t request = requestOf(mailbox);
    if (!isFlashRequest(mailbox) || mailbox.bits(1, 15, 8) != 0)
        return MAILBOX_STATUS_FAILURE;

    Json& area = flashState(mailbox)["area"];
    if (request == kStartErase && fits(offset, size))
        area = {{"id", id}, {"start", offset}, {"next", offset}, {"end", offset + size}, {"erased", false}};
    if (area.is_null() || area.at("id") != id || area.at("next") != offset)
        return MAILBOX_STATUS_FAILURE;

    if (request == kStartErase || request == kEraseOn)
        return eraseArea(mailbox, area);
    return request == kWrite || request == kWriteLast ? writeArea(mailbox, area) : MAILBOX_STATUS_FAILURE;
}

// The continuation word is the number of the step that comes next.
uint16_t loadExpansionRom(const Mailbox& mailbox)
{
    constexpr std::pair<Request, Progress> kSteps[] = {{kRomStart, kRomErasing},
                                                       {kRomEraseOn, kRomErasing},
                                                       {kRomEraseOn, kRomErased},
                                                       {kRomCopyOn, kRomCopying},
                                                       {kRomCopyOn, kRomDone}};

    const uint32_t step = mailbox.words[kAddressWord];
    if (!board(mailbox.board).value("expansionRom", false) || step >= std::size(kSteps) ||
        kSteps[step].first != requestOf(mailbox))
        return MAILBOX_STATUS_FAILURE;

    const Json id = ProgramId{mailbox.words[kProgramWord], mailbox.words[kProgramWord + 1]};
    Json& held = flashState(mailbox)["expansionRom"];
    if (step == 0 && held == id)
        return answer(mailbox, kRomDone, 0);
    held = kSteps[step].second == kRomDone ? id : Json();
    return answer(mailbox, kSteps[step].second, step + 1);
}

} // namespace sim
