// Reading, writing and rebuilding whole configuration regions.
#include "access/regions.h"

#include "access/block_layout.h"
#include "access/identity.h"
#include "access/load_list.h"
#include "frame/log.h"
#include "frame/timer.h"
#include "platform/nqd.h"

#include <rized/model.h>
#include <rized/status.h>
#include <rized/transceiver.h>

namespace rized {
namespace {

constexpr RetryPolicy kRegionRetries{.retries = 3, .timeout = 100};

// Rebuilding a region on a JXI-3 board.
constexpr uint32_t kFlashEntryWords = 6;
constexpr size_t kImageAddressWord = 2; // of a load-list entry
constexpr uint32_t kFlashOffsetMask = 0xFFFFF;
constexpr uint32_t kRegionSpacing = 4096;
constexpr uint32_t kFormatRegionOptions = 0x2A;
constexpr WordField kFlashLoadGuardField{8, 24};
constexpr uint32_t kFormatRegionLength = 4;

/// Where the regions lie in flash follows from where the first program lies.
struct FlashLayout {
    uint32_t firstProgram;
    uint32_t regionBase;
};

constexpr std::array<FlashLayout, 2> kFlashLayouts{{{0x20000, 0x70000}, {0x40004, 0x1E0000}}};

using Extension = std::array<uint8_t, NQD_EXTENSION_SIZE>;

uint32_t BFS_IssueMboxWithRetryEx(uint32_t board, MailboxCommand& request, Extension& extension, uint32_t words)
{
    return timed(board, "NQD_IssueMboxWithRetryEx", [&] {
        return NQD_IssueMboxWithRetryEx(board, request.data(), extension.data(), block::kDataWord, words, words,
                                        kRegionRetries.retries, kRegionRetries.timeout);
    });
}

uint32_t BFS_IssueDumpMBox(uint32_t board, uint32_t dumpType, uint32_t region, uint32_t port, ByteSpan buffer,
                           uint32_t& length)
{
    length = buffer.size();
    return timed(board, "NQD_IssueDumpMBox",
                 [&] { return NQD_IssueDumpMBox(board, dumpType, port, region, 0, buffer.data(), &length); });
}

RM_STATUS BFS_IssueUpdateCfgMBox(uint32_t board, uint32_t type, uint32_t region, ByteView data)
{
    uint32_t answer = 0;
    const uint32_t result = timed(board, "NQD_IssueUpdateCfgMBox", [&] {
        return NQD_IssueUpdateCfgMBox(board, type, region, data.data(), data.size(), &answer);
    });
    return result == NQD_OK ? RM_STATUS_OK : RM_STATUS_ERROR_REGION_INIT;
}

RM_STATUS dumpThroughExtension(uint32_t board, uint32_t dumpType, uint32_t region, ByteSpan buffer, uint32_t& bytes)
{
    Extension extension{};
    const uint32_t room = std::min(buffer.size(), extension.size());
    const uint32_t words = room / sizeof(uint32_t);

    MailboxCommand request{MBX_DUMP};
    request.setWord(block::kTypeWord, dumpType | block::kFieldsValid | block::kUseExtension);
    request.setHalf(block::kRegionHalf, region);
    request.setWord(block::kCountWord, words);

    const uint32_t result = BFS_IssueMboxWithRetryEx(board, request, extension, words);
    if (isUninitialized(result, request))
        return RM_STATUS_ERROR_REGION_NOT_INITIALIZED;
    if (result == NQD_MBOX_ERROR && request.status() == MAILBOX_STATUS_UNSUPPORTED_DUMP)
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    if (result != NQD_OK)
        return RM_STATUS_ERROR;

    bytes = copyBytes(buffer, std::span{extension}.first(std::min(request.word(block::kCountWord), room)));
    return RM_STATUS_OK;
}

MailboxCommand updateRequest(uint32_t typeWord, uint32_t region, uint32_t length)
{
    MailboxCommand request{MBX_UPDATE_CFG};
    request.setWord(block::kTypeWord, typeWord | block::kFieldsValid);
    request.setHalf(block::kLengthHalf, length);
    request.setHalf(block::kRegionHalf, region);
    request.setWord(block::kCountWord, length);
    return request;
}

RM_STATUS findRegionBase(uint32_t board, uint32_t& base)
{
    MailboxCommand head = memoryDumpRequest(kFlashLoadListHead, 1);
    if (const uint32_t result = BFS_IssueMboxWithRetry(board, head); result != NQD_OK)
        return result;
    MailboxCommand entry = memoryDumpRequest(head.word(block::kDataWord), kFlashEntryWords);
    if (const uint32_t result = BFS_IssueMboxWithRetry(board, entry); result != NQD_OK)
        return result;

    const uint32_t firstProgram = entry.word(block::kDataWord + kImageAddressWord) & kFlashOffsetMask;
    const auto* layout = std::ranges::find(kFlashLayouts, firstProgram, &FlashLayout::firstProgram);
    if (layout == kFlashLayouts.end())
        return RM_STATUS_ERROR_REGION_INIT;
    base = layout->regionBase;
    return RM_STATUS_OK;
}

MailboxCommand formatRequest(uint32_t address)
{
    MailboxCommand request{MBX_LOAD_FLASH};
    request.setWords(1, std::to_array<uint32_t>({kFlashLoadGuardField.place(kFlashLoadGuard) | kFormatRegionOptions,
                                                 address, kFormatRegionLength, block::kData}));
    return request;
}

} // namespace

BoardKind boardKind(uint32_t board)
{
    if (IsIstrelmoorUsingBoardNum(board))
        return BoardKind::Istrelmoor;
    if (isBriskoFC(board))
        return BoardKind::BriskoFc;
    return isBriskoCnaUsingBoardNum(board) ? BoardKind::BriskoConverged : BoardKind::Jxi3;
}

MailboxCommand memoryDumpRequest(uint32_t address, uint32_t words)
{
    MailboxCommand request{MBX_DUMP};
    request.setWord(block::kTypeWord, kDumpMemory | block::kFieldsValid);
    request.setWord(block::kAddressWord, address);
    request.setWord(block::kCountWord, words);
    return request;
}

uint32_t BFS_IssueMboxWithRetry(uint32_t board, MailboxCommand& block)
{
    const bool brisko = isBrisko(board);
    return timed(board, "NQD_IssueMboxWithRetry", [&] {
        if (!brisko) {
            return NQD_IssueMboxWithRetry(board, block.data(), Options.INSIZER, Options.OUTSIZER,
                                          kRegionRetries.retries, kRegionRetries.timeout);
        }
        // The access library may use all of a JXI-4 block.
        MailboxCommand4 larger;
        larger.setWords(0, block.words(0, MailboxCommand::kWords));
        const uint32_t result = issueThroughDriver(board, larger, kRegionRetries);
        block.setWords(0, larger.words(0, MailboxCommand::kWords));
        return result;
    });
}

bool isUninitialized(uint32_t result, const MailboxCommand& block)
{
    return (result == NQD_MBOX_ERROR || result == NQD_IO_ERROR) &&
           (block.status() == MAILBOX_STATUS_NOT_INITIALIZED || block.status() == MAILBOX_STATUS_REGION_EMPTY);
}

RM_STATUS BFS_GenericDumpV2(uint32_t board, uint32_t dumpType, uint32_t region, ByteSpan buffer, uint32_t& bytes)
{
    if (!usesRegionCalls(boardKind(board)))
        return dumpThroughExtension(board, dumpType, region, buffer, bytes);

    const uint32_t port = TvnGetPortNumber(board);
    return BFS_GenericDumpV3(board, dumpType, region, port == UINT32_MAX ? 0 : port, buffer, bytes);
}

RM_STATUS BFS_GenericDumpV3(uint32_t board, uint32_t dumpType, uint32_t region, uint32_t port, ByteSpan buffer,
                            uint32_t& bytes)
{
    uint32_t delivered = 0;
    switch (BFS_IssueDumpMBox(board, dumpType, region, port, buffer, delivered)) {
    case NQD_OK:
        bytes = std::min<size_t>(delivered, buffer.size());
        return dumpType == kDumpTransceiver && bytes < RM_SFF_PAGE_SIZE ? RM_STATUS_ERROR_BAD_DATA : RM_STATUS_OK;
    case NQD_DUMP_UNSUPPORTED:
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    case NQD_DUMP_NO_REGION:
    case NQD_DUMP_EMPTY:
    case NQD_DUMP_BAD_REGION:
        return RM_STATUS_ERROR_REGION_READ;
    case NQD_DUMP_NOT_INITIALIZED:
        return RM_STATUS_ERROR_REGION_NOT_INITIALIZED;
    default:
        return RM_STATUS_ERROR;
    }
}

RM_STATUS BFS_ReadConfigRegion(uint32_t board, uint32_t region, ByteSpan buffer, uint32_t& bytes)
{
    return BFS_GenericDumpV2(board, kDumpRegion, region, buffer, bytes);
}

RM_STATUS BFS_WriteConfigRegionV2(uint32_t board, uint32_t region, ByteView data)
{
    Extension extension{};
    if (copyBytes(extension, data) < data.size())
        return RM_STATUS_ERROR;

    MailboxCommand request = updateRequest(kUpdateWrite | block::kUseExtension, region, data.size());
    const uint32_t result = BFS_IssueMboxWithRetryEx(board, request, extension, data.size() / sizeof(uint32_t));
    if (result == NQD_OK)
        return RM_STATUS_OK;

    const bool missing = result == NQD_MBOX_ERROR && request.status() == MAILBOX_STATUS_FAILURE &&
                         request.word(block::kReasonWord) == kUpdateNoSuchRegion;
    return missing ? RM_STATUS_ERROR_REGION_NOT_PRESENT : RM_STATUS_ERROR;
}

RM_STATUS BFS_WriteConfigRegion(uint32_t board, uint32_t region, ByteView data)
{
    RM_STATUS status = BFS_WriteConfigRegionV2(board, region, data);
    if (status != RM_STATUS_ERROR_REGION_NOT_PRESENT)
        return status;
    status = BFS_ReconstructRegion(board, region, data.size());
    return status == RM_STATUS_OK ? BFS_WriteConfigRegionV2(board, region, data) : status;
}

RM_STATUS BFS_WriteConfigRegionJXI4(uint32_t board, uint32_t region, ByteView data)
{
    return BFS_IssueUpdateCfgMBox(board, kUpdateWrite, region, data);
}

RM_STATUS BFS_ReconstructRegion(uint32_t board, uint32_t region, uint32_t size)
{
    if (IsIstrelmoorUsingBoardNum(board))
        return BFS_ReconstructRegionJXI4(board, region, size);

    uint32_t base = 0;
    if (const RM_STATUS status = findRegionBase(board, base); status != RM_STATUS_OK)
        return status;

    for (MailboxCommand step : {formatRequest(base + region * kRegionSpacing), updateRequest(kUpdateCleanUp, 0, 0),
                                updateRequest(kUpdateInitialize, region, size)}) {
        if (const uint32_t result = BFS_IssueMboxWithRetry(board, step); result != NQD_OK)
            return result;
    }
    return RM_STATUS_OK;
}

RM_STATUS BFS_ReconstructRegionJXI4(uint32_t board, uint32_t region, uint32_t size)
{
    if (region == kRegionNvParams)
        return RM_STATUS_OK;

    const RM_STATUS status = BFS_IssueUpdateCfgMBox(board, kUpdateCleanUpJxi4, region, {});
    return status == RM_STATUS_OK ? BFS_IssueUpdateCfgMBox(board, kUpdateInitialize, region, Bytes(size)) : status;
}

} // namespace rized
