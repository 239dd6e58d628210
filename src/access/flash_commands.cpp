// The commands that read and change an adapter's flash within one block.
#include "access/flash_commands.h"

#include "access/block_layout.h"
#include "access/board_state.h"
#include "frame/board_map.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "platform/nqd.h"

#include <rized/attribute_ids.h>
#include <rized/model.h>
#include <rized/status.h>

namespace rized {
namespace {

// The reply sizes that the access library is told.
constexpr uint32_t kRegionReplyBytes = 120;
constexpr uint32_t kShortReplyBytes = 32;
constexpr uint32_t kDeleteReplyBytes = 8;
constexpr uint32_t kNvReplyBytes = 40;
constexpr uint32_t kNvparmsReplyBytes = 44;

constexpr int kPieces = 3;
constexpr size_t kPieceBytes = 27 * sizeof(uint32_t);

constexpr uint32_t kDeleteFromFlash = 0x1;
constexpr size_t kArgumentWord = 2;

bool runsJxi4(uint32_t board)
{
    HBA_NAME port{};
    uint32_t level = 0;
    return TvnGetWwpn(board, port) == RM_STATUS_OK &&
           TvnGetFCAttrInt32ByWwn(port, RM_ATTR_JXI_LEVEL, &level) == RM_STATUS_OK && level >= kJxi4Level;
}

RM_STATUS dumpInBlock(uint32_t board, uint32_t typeWord, uint32_t region, uint32_t offset, ByteSpan buffer,
                      uint32_t& length)
{
    const size_t words = std::min(buffer.size() / sizeof(uint32_t), block::kDataWords);
    MailboxCommand request{MBX_DUMP};
    request.setWord(block::kTypeWord, typeWord);
    request.setHalf(block::kOffsetHalf, offset);
    request.setHalf(block::kRegionHalf, region);
    request.setWord(block::kCountWord, words);

    const RM_STATUS status = issueRecorded(board, request, kRegionReplyBytes);
    if (status != RM_STATUS_OK)
        return status;
    const size_t delivered = std::min<size_t>(request.word(block::kCountWord), words * sizeof(uint32_t));
    length = copyBytes(buffer, request.bytes(block::kData, delivered));
    return RM_STATUS_OK;
}

RM_STATUS dumpInPieces(uint32_t board, uint32_t region, uint32_t offset, ByteSpan buffer, uint32_t& length)
{
    std::array<uint8_t, kPieces * kPieceBytes> whole{};
    uint32_t total = 0;
    for (int piece = 0; piece < kPieces; ++piece) {
        const bool first = piece == 0;
        uint32_t delivered = 0;
        const RM_STATUS status =
            dumpInBlock(board, first ? kDumpRegion | block::kFieldsValid : kDumpRegion, region, first ? offset : total,
                        std::span{whole}.subspan(total, kPieceBytes), delivered);
        if (status != RM_STATUS_OK)
            return status;
        total += delivered;
    }
    length = copyBytes(buffer, std::span{whole}.first(total));
    return RM_STATUS_OK;
}

MailboxCommand updateRequest(uint32_t type, uint32_t region, uint32_t length)
{
    MailboxCommand request{MBX_UPDATE_CFG};
    request.setWord(block::kTypeWord, type);
    request.setHalf(block::kLengthHalf, length);
    request.setHalf(block::kRegionHalf, region);
    return request;
}

} // namespace

RM_STATUS DumpConfigurationData(uint32_t board, ByteSpan buffer, uint32_t region, uint32_t offset, uint32_t& length)
{
    if (region == kRegionPieced)
        return dumpInPieces(board, region, offset, buffer, length);
    if (runsJxi4(board))
        return DumpConfigurationData4(board, buffer, region, offset, length);
    return dumpInBlock(board, kDumpRegion | block::kFieldsValid, region, offset, buffer, length);
}

RM_STATUS DumpConfigurationData4(uint32_t board, ByteSpan buffer, uint32_t region, uint32_t offset, uint32_t& length)
{
    const uint32_t room = buffer.size() - buffer.size() % sizeof(uint32_t);
    uint32_t delivered = room;
    const uint32_t result = NQD_IssueDumpMBox(board, kDumpRegion, 0, region, offset, buffer.data(), &delivered);
    if (result == NQD_OK)
        length = std::min(delivered, room);
    return result;
}

RM_STATUS ReadFlashIEEEAddress(uint32_t board, HBA_NAME& address)
{
    uint32_t level = 0;
    const bool jxi4 =
        TvnGetFCAttrInt32ByBoardNum(board, RM_ATTR_JXI_LEVEL, &level) == RM_STATUS_OK && level >= kJxi4Level;

    HBA_NAME stored{};
    uint32_t length = 0;
    const RM_STATUS status =
        DumpConfigurationData(board, stored.bytes, jxi4 ? kRegionIeeeJxi4 : kRegionIeeeJxi3, 0, length);
    if (status == RM_STATUS_OK)
        address = stored;
    return status;
}

RM_STATUS UpdateConfig(uint32_t board, ByteView data, uint32_t region, uint32_t byteCount)
{
    if (data.size() > block::kDataBytes)
        return RM_STATUS_ERROR_ARG;

    MailboxCommand request = updateRequest(kUpdateWrite, region, data.size());
    request.setWord(block::kCountWord, byteCount);
    request.setBytes(block::kData, data);
    return issueRecorded(board, request, kRegionReplyBytes);
}

RM_STATUS InitializeRegion(uint32_t board, uint32_t region, uint32_t length)
{
    MailboxCommand request = updateRequest(kUpdateInitialize, region, length);
    return issueRecorded(board, request, kShortReplyBytes);
}

RM_STATUS CleanupRegionConfig(uint32_t board)
{
    MailboxCommand request = updateRequest(kUpdateCleanUp, 0, 0);
    return issueRecorded(board, request, kShortReplyBytes);
}

RM_STATUS DeleteLoadEntry(uint32_t board, ProgramId program)
{
    MailboxCommand request{MBX_DELETE_LOAD_ENTRY};
    request.setWords(1, std::array{kDeleteFromFlash, program.word, program.second});
    return issueRecorded(board, request, kDeleteReplyBytes);
}

MailboxCommand readNvRequest()
{
    MailboxCommand request{MBX_READ_NV};
    request.setWords(1, std::array{UINT32_MAX, UINT32_MAX, UINT32_MAX});
    return request;
}

RM_STATUS ReadNvparms(uint32_t board, uint32_t& firstWord)
{
    MailboxCommand request = readNvRequest();
    const RM_STATUS status = issueRecorded(board, request, kNvparmsReplyBytes);
    if (status == RM_STATUS_OK)
        firstWord = request.word(1);
    return status;
}

RM_STATUS ReadNvramParams(uint32_t board, MailboxCommand& block)
{
    block = readNvRequest();
    return issueRecorded(board, block, kNvReplyBytes);
}

RM_STATUS ReadNvramParamsJXI4(uint32_t board, MailboxCommand4& block)
{
    block = MailboxCommand4{MBX_READ_NV};
    const uint32_t result = issueThroughDriver(board, block, kJxi4Retries);
    if (result != NQD_OK) {
        trace(
            Log::Firmware,
            "[ReadNvramParamsJXI4] NQD_IssueMboxWithRetryV2 (Board %d): returnStat %d, mbxCommand= 0x%x, mbxStatus=0x%x\n",
            board, result, block.command(), block.status());
        recordFailure(block);
    }
    return result;
}

RM_STATUS ReadUla(uint32_t board, Ula& address)
{
    MailboxCommand request{MBX_ULA};
    request.setWord(1, kUlaGuard);
    const RM_STATUS status = issueRecorded(board, request, kShortReplyBytes);
    if (status == RM_STATUS_OK)
        std::ranges::copy(request.words(kArgumentWord, address.size()), address.begin());
    return status;
}

RM_STATUS WriteUla(uint32_t board, const Ula& address)
{
    MailboxCommand request{MBX_ULA};
    request.setWord(1, kUlaGuard);
    request.setWords(kArgumentWord, address);

    // The same command is a read while the board is on line.
    const OfflineBoard offline{board};
    return issueRecorded(board, request, kShortReplyBytes);
}

} // namespace rized
