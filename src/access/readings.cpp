// What an adapter tells about itself when asked.
#include "access/readings.h"

#include "access/block_layout.h"
#include "access/jxi_config/settings.h"
#include "frame/board_map.h"
#include "frame/log.h"
#include "platform/chips.h"
#include "platform/nqd.h"

#include <rized/attribute_ids.h>
#include <rized/model.h>
#include <rized/status.h>

namespace rized {
namespace {

constexpr uint32_t kRevisionWithNames = 1U << 31;
constexpr uint32_t kRevisionJxi3Form = 1U << 27;
constexpr uint32_t kRevisionReplyBytes = 128;

constexpr uint32_t kSramSizeAddress = 0x788;

constexpr RetryPolicy kTemperatureRetries{.retries = 3, .timeout = 300};
constexpr uint32_t kTemperatureWords = 5;
constexpr uint32_t kOverheatedReading = RM_TEMPERATURE_STOPPED;

constexpr uint32_t kClearCounters = 0x1;

bool hasTemperatureSensor(uint32_t family)
{
    return kTemperatureFamilies.contains(family) || family == kBriskoFcIds[0];
}

template <typename Block>
Block temperatureRequest()
{
    Block request{MBX_DUMP};
    request.setWord(block::kTypeWord, kDumpTemperature);
    request.setHalf(block::kRegionHalf, kTemperatureSensor);
    return request;
}

template <typename Block>
RM_STATUS readTemperature(uint32_t board, Block request, uint32_t& packed)
{
    const uint32_t result = issueThroughDriver(board, request, kTemperatureRetries);
    if (result != NQD_OK) {
        recordFailure(request);
        if (result != NQD_OVER_TEMPERATURE && request.status() != MAILBOX_STATUS_OVERHEAT)
            return RM_STATUS_OK;
        packed = kOverheatedReading;
        trace(Log::Firmware,
              "[GetBoardTemp]Board(%d) temperature reached Critical threshold. ReturnStat=%d. MbxStatus=0x%x\n", board,
              result, request.status());
        return RM_STATUS_ERROR_ADAPTER_STOPPED;
    }

    const auto reply = request.words(block::kDataWord, kTemperatureWords);
    const uint8_t temperature = reply[0];
    const uint8_t critical = reply[1];
    const uint8_t warning = reply[2];
    packed = uint32_t{warning} << RM_TEMPERATURE_WARNING_SHIFT | uint32_t{critical} << RM_TEMPERATURE_CRITICAL_SHIFT |
             uint32_t{temperature} << RM_TEMPERATURE_CURRENT_SHIFT;
    trace(Log::Firmware, "[GetBoardTemp]Board(%d) temp=0x%x (temp=%d,wrn=%d,cri=%d,fon=%d,foff=%d)\n", board, packed,
          temperature, warning, critical, reply[3], reply[4]);
    return RM_STATUS_OK;
}

RM_STATUS statusOfTopologyFailure(uint32_t result)
{
    switch (result) {
    case MAILBOX_STATUS_DRIVER_ERROR:
        return RM_STATUS_ERROR_MAILBOX_FAILED;
    case MAILBOX_STATUS_TIMEOUT:
        return RM_STATUS_ERROR_RESPONSE_TIMEOUT;
    case MAILBOX_STATUS_OVERHEAT:
    case NQD_OVER_TEMPERATURE:
        return RM_STATUS_ERROR_ADAPTER_STOPPED;
    case MAILBOX_STATUS_BUSY_RETRY:
    case MAILBOX_STATUS_DRIVER_BUSY:
        return RM_STATUS_ERROR_MAILBOX_BUSY;
    default:
        return RM_STATUS_ERROR;
    }
}

} // namespace

RM_STATUS ReadRev(uint32_t board, MailboxCommand& block, bool jxi3Form)
{
    block = MailboxCommand{MBX_READ_REV};
    block.setWord(1, kRevisionWithNames | (jxi3Form ? kRevisionJxi3Form : 0));
    return issueRecorded(board, block, kRevisionReplyBytes) == RM_STATUS_OK ? RM_STATUS_OK : kMailboxFailed;
}

RM_STATUS ReadRev4(uint32_t board, MailboxCommand4& block)
{
    block = MailboxCommand4{MBX_READ_REV};
    const uint32_t result = issueThroughDriver(board, block, kJxi4Retries);
    if (result == NQD_OK)
        return RM_STATUS_OK;

    trace(Log::Firmware,
          "[ReadRev4] NQD_IssueMboxWithRetryV2 (Board %d): returnStat %d, mbxCommand= 0x%x, mbxStatus=0x%x\n", board,
          result, block.command(), block.status());
    recordFailure(block);
    return kMailboxFailed;
}

RM_STATUS DumpMemory(uint32_t board, std::span<uint32_t> words, uint32_t address)
{
    if (words.size() > block::kDataWords)
        return kMailboxFailed;

    MailboxCommand request{MBX_DUMP};
    request.setFlags(MAILBOX_FLAG_MEMORY_DUMP);
    request.setWord(block::kTypeWord, kDumpMemory);
    request.setWord(block::kAddressWord, address - address % sizeof(uint32_t));
    request.setWord(block::kCountWord, words.size());

    const size_t replyBytes = std::min(block::kData + words.size_bytes() + sizeof(uint32_t), MailboxCommand::kSize);
    if (issueRecorded(board, request, replyBytes) != RM_STATUS_OK)
        return kMailboxFailed;
    std::ranges::copy(request.words(block::kDataWord, words.size()), words.begin());
    return RM_STATUS_OK;
}

RM_STATUS GetMaxSramSize(uint32_t board, uint32_t& first, uint32_t& second)
{
    std::array<uint32_t, 2> words{};
    const RM_STATUS status = DumpMemory(board, words, kSramSizeAddress);
    if (status == RM_STATUS_OK) {
        first = words[0];
        second = words[1];
    }
    return status;
}

RM_STATUS GetBoardTemp(uint32_t board, uint32_t& packed)
{
    packed = 0;
    if (!hasTemperatureSensor(AdapterFamily(board)))
        return RM_STATUS_OK;
    if (IsIssueMboxV2ExtSupported(board))
        return readTemperature(board, temperatureRequest<MailboxCommand4>(), packed);

    auto request = temperatureRequest<MailboxCommand>();
    request.setWord(block::kTypeWord, kDumpTemperature | block::kFieldsValid);
    request.setWord(block::kCountWord, kTemperatureWords);
    return readTemperature(board, request, packed);
}

RM_STATUS ReadTopology(uint32_t board, LinkTopology& topology)
{
    if (!TvnIsJxi4(board))
        return RM_STATUS_ERROR;

    MailboxCommand4 request{MBX_READ_TOPOLOGY};
    const uint32_t result = issueThroughDriver(board, request, kSingleTry);
    if (result != NQD_OK) {
        recordFailure(request);
        trace(Log::Firmware,
              "[ReadTopology] ReadTopology failed (Board:%d, command: %x nqdStatus:%d). mbxStatus = %x.\n", board,
              request.command(), result, request.status());
        return statusOfTopologyFailure(result);
    }
    std::ranges::copy(request.words(1, topology.size()), topology.begin());
    return RM_STATUS_OK;
}

RM_STATUS ReadStatus(uint32_t board, StatusCounters& counters, bool clear)
{
    if (!TvnIsJxi4(board)) {
        MailboxCommand request{MBX_READ_STATUS};
        request.setWord(1, clear ? kClearCounters : 0);
        return issueForWords(board, request, counters);
    }

    MailboxCommand4 request{MBX_READ_STATUS};
    request.setWord(1, clear ? kClearCounters : 0);
    const uint32_t result = issueThroughDriver(board, request, kJxi4Retries);
    if (result == NQD_OK)
        std::ranges::copy(request.words(1, counters.size()), counters.begin());
    else
        recordFailure(request);
    return result;
}

RM_STATUS ReadLinkStatus(uint32_t board, LinkErrorCounters& counters)
{
    return issueForWords(board, MailboxCommand{MBX_READ_LINK_STATUS}, counters);
}

} // namespace rized
