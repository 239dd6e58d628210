// The non-volatile event log of Orvela adapters.
#include "access/mailbox.h"
#include "diag/dump/adapter_state.h"
#include "diag/dump/buffers.h"
#include "diag/dump/writers.h"
#include "frame/hex_dump.h"
#include "frame/log.h"
#include "platform/mailbox.h"
#include "platform/nqd.h"

#include <algorithm>
#include <optional>

namespace rized {
namespace {

// Reads the adapter's event log into host memory and adds it to the record file as little-endian
// words. readLogSize() asks for the size first, since the buffer and each read depend on it;
// readLog() then fetches the log whole or, failing that, in pieces. The text file gets a line that
// says whether the log is included, with a reason if its size could not be had.
constexpr std::string_view kTitle = "Non-Volatile Log Data";
constexpr RetryPolicy kRetries{.retries = 3, .timeout = 300};
// Counts commands on top of kRetries, which applies within each issueThroughDriver() call.
constexpr int kStatusTries = 10;
constexpr size_t kPieceSize = 1024;

// Words of the two commands.
constexpr size_t kLogSizeWord = 2;
constexpr size_t kFlagsWord = 1;
constexpr size_t kOffsetWord = 2;
constexpr size_t kLengthWord = 3;
constexpr size_t kAddressLowWord = 4;
constexpr size_t kAddressHighWord = 5;
constexpr uint32_t kToHostBuffer = 0x80000000;

// When there is none, the text file says why.
std::optional<uint32_t> readLogSize(uint32_t board, FILE* text)
{
    std::string_view reason = "Error in getting NV Log status";
    for (int attempt = 0; attempt < kStatusTries; ++attempt) {
        MailboxCommand block{MBX_READ_EVENT_LOG_STATUS};
        const uint32_t result = issueThroughDriver(board, block, kRetries);
        // A size above kMaxHostBlockBytes is treated as a failure even though the command
        // succeeded. A size of 0 is accepted and returned as a value, not as nullopt.
        if (result == NQD_OK && block.word(kLogSizeWord) <= kMaxHostBlockBytes)
            return block.word(kLogSizeWord);

        const uint16_t status = block.status();
        trace(Log::Always,
              "\nDump_OrvelaNVLog: MBX_READ_EVENT_LOG_STATUS failed error %d, mbx.Status: 0x%x, mbx.Command: 0x%x\n",
              result, status, block.command());
        if (status == MAILBOX_STATUS_UNKNOWN_COMMAND || status == MAILBOX_STATUS_DRIVER_ERROR)
            reason = "NV Log not supported by the driver";
        // Only the two busy statuses are worth another attempt; anything else ends the loop at
        // once with the reason chosen above.
        if (status != MAILBOX_STATUS_BUSY_RETRY && status != MAILBOX_STATUS_DRIVER_BUSY)
            break;
    }
    Dump_WriteStringToTxtFile(text, "Non-Volatile Log Dump is not included in the DMP file", {kTitle, reason});
    return std::nullopt;
}

// The offset counts in both places, in the adapter's log and in the host buffer, so pieces land
// where they belong. offset + length must not exceed log.size().
bool readPiece(uint32_t board, ByteSpan log, size_t offset, size_t length)
{
    const uint64_t address = reinterpret_cast<uintptr_t>(log.subspan(offset).data());
    MailboxCommand block{MBX_READ_EVENT_LOG};
    block.setWord(kFlagsWord, kToHostBuffer);
    block.setWord(kOffsetWord, static_cast<uint32_t>(offset));
    block.setWord(kLengthWord, static_cast<uint32_t>(length));
    // The address travels as two words: 0x7f1234567000 gives 0x34567000 here and 0x7f12 in the
    // high word.
    block.setWord(kAddressLowWord, static_cast<uint32_t>(address));
    block.setWord(kAddressHighWord, static_cast<uint32_t>(address >> 32U));

    const uint32_t result = issueThroughDriver(board, block, kRetries);
    if (result != NQD_OK) {
        trace(Log::Always,
              "\nDump_OrvelaNVLog: MBX_READ_EVENT_LOG failed error %d, mbx.Status: 0x%x, mbx.Command: 0x%x, ", result,
              block.status(), block.command());
    }
    return result == NQD_OK;
}

bool readLog(uint32_t board, ByteSpan log)
{
    if (readPiece(board, log, 0, log.size()))
        return true;
    trace(Log::Always, "logSize: 0x%zx. Use 1K approach\n", log.size()); // some drivers carry no more at once

    // Starts again from 0, whatever the failed attempt left in the buffer. A log of 2500 bytes is
    // read as 1024, 1024 and 452; one failed piece fails the whole log.
    for (size_t offset = 0; offset < log.size(); offset += kPieceSize) {
        const size_t length = std::min(kPieceSize, log.size() - offset);
        if (!readPiece(board, log, offset, length)) {
            trace(Log::Always, "size: 0x%zx, offset: 0x%zx\n", length, offset);
            return false;
        }
    }
    return true;
}

} // namespace

RM_STATUS Dump_OrvelaNVLog(uint32_t board, DumpSet& files)
{
    const std::optional<uint32_t> size = readLogSize(board, files.text.get());
    if (!size)
        return RM_STATUS_ERROR;

    // The extra word makes room for a size that is no multiple of four: 10 bytes give wholeWords 2
    // and a buffer of 12 bytes. It also keeps the buffer from being empty when the size is 0.
    const size_t wholeWords = *size / sizeof(uint32_t);
    std::vector<uint32_t> buffer;
    if (!tryResize(buffer, wholeWords + 1)) {
        trace(Log::Always, "\nDump_OrvelaNVLog: Memory allocation error.\n");
        return RM_STATUS_ERROR_MALLOC;
    }
    // Refers to the memory of buffer, so buffer must not be resized from here on.
    const ByteSpan log = writableBytesOf(std::span{buffer}).first(*size);
    if (!readLog(board, log))
        return RM_STATUS_ERROR;

    if (isTraced(Log::Dump))
        DumpBytesAscii(log);
    Dump_WriteStringToTxtFile(files.text.get(), "Non-Volatile Log Dump is included in the DMP file", {kTitle});
    return Dump_WriteHostBlockToDmpFile(files.records.get(), WordView{buffer}.first(wholeWords),
                                        SectionId::NonVolatileLog, {kTitle}, ByteOrder::Little);
}

} // namespace rized
