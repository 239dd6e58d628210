// The three ways of writing flash by mailbox.
#include "firmware/flash/requests.h"

#include "access/board_state.h"
#include "access/mailbox.h"
#include "access/wakeup_params.h"
#include "frame/log.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

// The block that MBX_LOAD_FLASH, MBX_DOWNLOAD and MBX_LOAD_AREA share.
constexpr size_t kFlagsByte = 7;
// Byte and word numbers index the same block: word 2 covers bytes 8 to 11, and the flags in byte 7
// belong to word 1.
constexpr size_t kAddressWord = 2;
constexpr size_t kCountWord = 3;
constexpr size_t kDataOffsetWord = 4;
constexpr size_t kProgramWord = 4; // in place of the offset, in the erase request of MBX_DOWNLOAD
constexpr size_t kDataWord = 5;

constexpr uint8_t kLoadComplete = 0x01;
// writeRequest adds this to each write. The erase requests of MBX_LOAD_FLASH and MBX_DOWNLOAD set
// it as well, that of MBX_LOAD_AREA does not.
constexpr uint8_t kDataInBlock = 0x02;
constexpr uint8_t kUpdateFlash = 0x08;
constexpr uint8_t kErase = 0x10;
// Set by writeProgramPiece on each piece of a program that comes out of a DWC image, not just on
// the last.
constexpr uint8_t kInsideDwc = 0x80;

constexpr uint32_t kEraseReplyBytes = 24;
constexpr uint32_t kWriteReplyBytes = 32;

// With data starting at word 5, a full piece takes bytes 20 to 83 of the block, which is words 5
// to 20.
constexpr size_t kPieceSize = 64;
constexpr uint32_t kSectorSize = 0x10000;

// What MBX_LOAD_AREA adds.
constexpr size_t kAreaByte = 4;
// Area, request, progress and flags are bytes 4 to 7, all of word 1, so setting them leaves the
// address in word 2 alone.
constexpr size_t kRequestByte = 5;
constexpr size_t kProgressByte = 6;

// The order of an exchange is StartErase, ContinueErase as often as needed, Write for the pieces,
// and WriteLast for the final one.
enum class AreaRequest : uint8_t { StartErase = 1, ContinueErase = 2, Write = 3, WriteLast = 4 };
// The adapter's answers, read from the progress byte of the reply. They are numbered separately
// from the requests: 3 asks for a write in one direction and reports readiness in the other.
enum class AreaProgress : uint8_t { EraseComplete = 2, ReadyForNext = 3, LastWritten = 4 };

// `bytes` is a view into the caller's data, and `offset` counts from the start of that data, not
// from a flash address.
struct Piece {
    ByteView bytes;
    uint32_t offset;
    bool last;
};

/// Calls `send` for each piece in turn, until one fails.
template <typename Send>
RM_STATUS sendPieces(ByteView data, const Send& send)
{
    // 150 bytes go out as 64, 64 and 22, at offsets 0, 64 and 128. Empty data sends nothing and
    // counts as success.
    for (size_t offset = 0; offset < data.size(); offset += kPieceSize) {
        const size_t size = std::min(kPieceSize, data.size() - offset);
        // The last piece is recognised by where it ends: of 128 bytes, the piece at offset 64 is
        // the last, and no empty one follows to close the load.
        const Piece piece{data.subspan(offset, size), static_cast<uint32_t>(offset), offset + size == data.size()};
        if (const RM_STATUS status = send(piece); status != RM_STATUS_OK)
            return status;
    }
    return RM_STATUS_OK;
}

// The common part of erase and write requests. For an erase, `count` is the size to clear; for a
// write, the number of data bytes in the block.
MailboxCommand flashRequest(uint8_t command, uint8_t flags, uint32_t address, uint32_t count)
{
    MailboxCommand block{command};
    block.setByte(kFlagsByte, flags | kUpdateFlash);
    block.setWord(kAddressWord, address);
    block.setWord(kCountWord, count);
    return block;
}

MailboxCommand writeRequest(uint8_t command, uint8_t flags, uint32_t address, ByteView bytes)
{
    // Word 5 times 4 bytes gives byte 20, the offset that the block itself states for its data.
    constexpr uint32_t kDataOffset = kDataWord * sizeof(uint32_t);

    // The count is the true number of bytes, without padding: a piece of 22 bytes says 22,
    // although it occupies six words.
    MailboxCommand block = flashRequest(command, flags | kDataInBlock, address, static_cast<uint32_t>(bytes.size()));
    block.setWord(kDataOffsetWord, kDataOffset);
    // Numeric bytes count from the top of their word, as the file's do; the rest of a last word stays zero.
    size_t place = kDataOffset;
    for (const uint8_t byte : bytes)
        block.setByte(place++, byte);
    return block;
}

uint8_t completeIf(bool last)
{
    return last ? kLoadComplete : 0;
}

/// The retry layer reports every refusal alike; the one that the caller can remedy is taken from the block.
RM_STATUS withReason(RM_STATUS status, const MailboxCommand& reply, uint16_t reason)
{
    // Callers come here only with a failed request, because a matching reason replaces whatever
    // status is passed in.
    return reply.status() == reason ? reason : status;
}

// Opens the load of one program. The address is 0 because the adapter chooses the place, and the
// size is that of the whole image, so that the pieces which follow have room.
RM_STATUS eraseForProgram(uint32_t board, ProgramId program, uint32_t size)
{
    traceLine(Log::Firmware, "\n[StartRelativeDownload] *** CALLING ERASE_FLASH...");
    MailboxCommand block = flashRequest(MBX_DOWNLOAD, kDataInBlock | kErase, 0, size);
    // The two id words fill words 4 and 5, where a write request has its data offset and first
    // data word, so one block cannot serve both purposes.
    block.setWords(kProgramWord, std::array{program.word, program.second});
    const RM_STATUS status = issueRecorded(board, block, kEraseReplyBytes);

    // From here on the block holds the reply, and the traces show what came back, not necessarily
    // what was sent.
    const uint8_t flags = block.byte(kFlagsByte);
    traceLine(Log::Firmware,
              "[StartRelativeDownload] IssueMboxWithRetry (Board %d): returnStat %d, mbxCommand= 0x%x, "
              "mbxStatus=0x%x, method=0x%x, update_flash=0x%x, erase_or_prog=0x%x, BlockSize=0x%x\n",
              board, status, block.command(), block.status(), (flags & kDataInBlock) != 0 ? 1 : 0,
              (flags & kUpdateFlash) != 0 ? 1 : 0, (flags & kErase) != 0 ? 1 : 0, block.word(kCountWord));

    if (status == RM_STATUS_OK) {
        traceLine(Log::Firmware, "[StartRelativeDownload] *** DONE ERASE_FLASH (board:0x%x)...", board);
        return RM_STATUS_OK;
    }
    if (status == MAILBOX_STATUS_FLASH_FULL) {
        traceLine(Log::Firmware,
                  "[StartRelativeDownload] *** ERASE_FLASH failed. IssueMboxWithRetry returned NO_FLASH_MEM_AVAIL "
                  "(0x%x)\n",
                  status);
        return status;
    }
    traceLine(Log::Firmware,
              "[StartRelativeDownload] *** ERASE_FLASH failed. IssueMboxWithRetry status: 0x%x, mbxCommand: 0x%x, "
              "mbxStatus: 0x%x, board: 0x%x\n",
              status, block.command(), block.status(), board);
    return withReason(status, block, MAILBOX_STATUS_FLASH_FULL);
}

RM_STATUS writeProgramPiece(uint32_t board, const Piece& piece, ProgramSource source)
{
    if (piece.last) {
        traceLine(Log::Firmware, "\n");
        traceLine(Log::Firmware, "[StartRelativeDownload] Setting load_cmplt bit to 1.  *Last packet*\n");
    }
    const uint8_t flags = completeIf(piece.last) | (source == ProgramSource::Dwc ? kInsideDwc : 0);
    // The address is 0 for each piece and the block carries no position, so the pieces must be
    // sent in file order.
    MailboxCommand block = writeRequest(MBX_DOWNLOAD, flags, 0, piece.bytes);
    const RM_STATUS status = issueRecorded(board, block, kWriteReplyBytes);
    if (status == RM_STATUS_OK)
        return RM_STATUS_OK;

    traceLine(Log::Firmware,
              "[StartRelativeDownload] *** PROGRAM_FLASH failed. IssueMboxWithRetry status: 0x%x, mbxCommand: 0x%x, "
              "mbxStatus: 0x%x, board:0x%x\n",
              status, block.command(), block.status(), board);
    return withReason(status, block, MAILBOX_STATUS_BAD_SIGNATURE);
}

/// The exchange that replaces one load area. Each request goes on from the answer to the one before.
class AreaLoader {
public:
    AreaLoader(uint32_t board, const Aif_header& header) : board_{board}, header_{header} {}

    RM_STATUS erase()
    {
        RM_STATUS status = send(AreaRequest::StartErase, eraseRequest(header_.imagebase), "StartFlashErase Error");
        // The number of steps depends on the flash part, and giving up would leave the area half erased: no limit.
        while (status == RM_STATUS_OK && !answered(AreaProgress::EraseComplete))
            status = send(AreaRequest::ContinueErase, eraseRequest(nextAddress()), "ContinueFlashErase, Error");
        return status;
    }

    // The first piece cannot wait for ReadyForNext, since the latest answer is still the
    // EraseComplete that ended erase(). The later ones must find that the adapter has asked for
    // more.
    RM_STATUS write(const Piece& piece)
    {
        if (piece.offset == 0) {
            return send(AreaRequest::Write, writeRequest(MBX_LOAD_AREA, 0, header_.imagebase, piece.bytes),
                        "1st CmdDownload, Error");
        }
        if (!answered(AreaProgress::ReadyForNext))
            return kUnexpectedProgress;
        if (nextAddress() != header_.imagebase + piece.offset)
            rm_printf("Next Address Mismatched!!!\n");

        // The block is built before send() runs, because nextAddress() reads the last reply and
        // send() overwrites it.
        const MailboxCommand block = writeRequest(MBX_LOAD_AREA, completeIf(piece.last), nextAddress(), piece.bytes);
        const RM_STATUS status = piece.last ? send(AreaRequest::WriteLast, block, "CmdEndDownload, Error")
                                            : send(AreaRequest::Write, block, "CmdDownload, Error");
        return status == RM_STATUS_OK ? status : withReason(status, reply_, MAILBOX_STATUS_BAD_SIGNATURE);
    }

    // Looks at the latest reply only, so it has to be asked before the next request goes out.
    bool answered(AreaProgress progress) const { return reply_.byte(kProgressByte) == static_cast<uint8_t>(progress); }

private:
    uint32_t nextAddress() const { return reply_.word(kAddressWord); }

    // Each step of the erase repeats the full area size; only the address moves on, as the adapter
    // reports it.
    MailboxCommand eraseRequest(uint32_t address) const
    {
        return flashRequest(MBX_LOAD_AREA, kErase, address, header_.Area_Size);
    }

    RM_STATUS send(AreaRequest request, const MailboxCommand& block, const char* failure)
    {
        // reply_ carries the request out and the answer back. It is the state that links one
        // request to the next.
        reply_ = block;
        reply_.setByte(kAreaByte, static_cast<uint8_t>(header_.Area_ID));
        reply_.setByte(kRequestByte, static_cast<uint8_t>(request));
        // Erase and write requests expect replies of different lengths, and the flag already in
        // the block tells them apart.
        const bool erasing = (block.byte(kFlagsByte) & kErase) != 0;
        const RM_STATUS status = issueRecorded(board_, reply_, erasing ? kEraseReplyBytes : kWriteReplyBytes);
        if (status != RM_STATUS_OK)
            trace(Log::Firmware, "\nProcessLoadAreaAbs2Mb - %s (%04x)", failure, status);
        return status;
    }

    uint32_t board_;
    Aif_header header_;
    MailboxCommand reply_;
};

} // namespace

// Each of the three first polls the adapter's state, not for the answer, but to give a restarting adapter time.

RM_STATUS writeAbsolute(uint32_t board, uint32_t address, uint64_t eraseSize, ByteView data)
{
    GetAdapterState(board);
    // The size is rounded up to whole sectors: 0x18000 bytes erase two, at offsets 0 and 0x10000,
    // and a size of 0 erases none.
    for (uint64_t erased = 0; erased < eraseSize; erased += kSectorSize) {
        const uint32_t sector = address + static_cast<uint32_t>(erased);
        MailboxCommand block = flashRequest(MBX_LOAD_FLASH, kDataInBlock | kErase, sector, kSectorSize);
        if (const RM_STATUS status = issueRecorded(board, block, kEraseReplyBytes); status != RM_STATUS_OK)
            return status;
    }
    return sendPieces(data, [&](const Piece& piece) {
        // Unlike the pieces of a program, each piece here names its own flash address.
        MailboxCommand block =
            writeRequest(MBX_LOAD_FLASH, completeIf(piece.last), address + piece.offset, piece.bytes);
        return issueRecorded(board, block, kWriteReplyBytes);
    });
}

RM_STATUS writeProgram(uint32_t board, ProgramId program, ByteView data, ProgramSource source)
{
    GetAdapterState(board);
    // The erase request is the only one that carries the program's id, so it has to succeed before
    // any piece is sent.
    RM_STATUS status = eraseForProgram(board, program, static_cast<uint32_t>(data.size()));
    if (status != RM_STATUS_OK)
        return status;

    traceLine(Log::Firmware, "[StartRelativeDownload] *** CALLING PROGRAM_FLASH (board:0x%x)...", board);
    status = sendPieces(data, [&](const Piece& piece) { return writeProgramPiece(board, piece, source); });
    if (status == RM_STATUS_OK)
        traceLine(Log::Firmware, "[StartRelativeDownload] *** DONE PROGRAM_FLASH (board: 0x%x)...", board);
    return status;
}

RM_STATUS writeLoadArea(uint32_t board, const Aif_header& header, ByteView data)
{
    // The first piece is never sent as the last, so with fewer than two the area would be erased and never completed.
    if (data.size() <= kPieceSize)
        return kUnexpectedProgress;
    // The second poll is left out when the first has already timed out.
    if (GetAdapterState(board) != kAdapterTimedOut)
        GetAdapterState(board);

    AreaLoader loader{board, header};
    RM_STATUS status = loader.erase();
    if (status == RM_STATUS_OK)
        status = sendPieces(data, [&](const Piece& piece) { return loader.write(piece); });
    // The mailbox status alone does not show that the area is complete; the adapter must also
    // answer the final piece with LastWritten.
    if (status == RM_STATUS_OK && !loader.answered(AreaProgress::LastWritten))
        return kUnexpectedProgress;
    return status;
}

} // namespace rized
