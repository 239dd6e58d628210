// The locator light of a Fibre Channel port, by the command that its JXI level has for it.
#include "access/jxi_config/command.h"
#include "access/mailbox.h"
#include "diag/routines/cycles.h"
#include "platform/mailbox_codes.h"
#include "platform/nqd.h"

#include <rized/attribute_ids.h>
#include <rized/model.h>

#include <optional>

namespace rized {
namespace {

constexpr uint32_t kUnknownPortNumber = 255;

/// Nothing reads the light; a value sets it.
using Wanted = std::optional<bool>;

struct Answer {
    RM_STATUS status = RM_STATUS_OK;
    uint8_t light = 0;
    // For the trace.
    uint32_t result = 0;
    uint32_t configStatus = 0;
    uint32_t commandStatus = 0;
};

Answer askClassic(uint32_t board, Wanted wanted)
{
    constexpr size_t kSetWord = 1;
    constexpr size_t kLightByte = 11;

    MailboxCommand block{MBX_BEACON};
    block.setFlags(kOwnedByAdapter);
    block.setWord(kSetWord, wanted.has_value());
    block.setByte(kLightByte, wanted.value_or(false));

    Answer answer{.result = issueThroughDriver(board, block, kSingleTry)};
    answer.light = block.byte(kLightByte);
    if (answer.result == NQD_OK)
        return answer;

    answer.commandStatus = block.status();
    if (answer.result == NQD_OVER_TEMPERATURE)
        answer.status = RM_STATUS_ERROR_ADAPTER_STOPPED;
    else if (block.status() == MAILBOX_STATUS_UNKNOWN_COMMAND)
        answer.status = RM_STATUS_ERROR_NOT_SUPPORTED;
    else
        answer.status = statusOfFailedMailbox(block.status());
    return answer;
}

RM_STATUS judge(const JxiConfigCommand& command, bool setting)
{
    if (command.libraryStatus() != NQD_OK)
        return command.libraryStatus() == NQD_OVER_TEMPERATURE ? RM_STATUS_ERROR_ADAPTER_STOPPED : RM_STATUS_ERROR;
    if (command.mailboxStatus() != MAILBOX_STATUS_SUCCESS)
        return RM_STATUS_ERROR_INTERNAL_CALL;
    if (command.status() == JXI_STATUS_SUCCESS)
        return RM_STATUS_OK;
    if (setting && command.status() == JXI_STATUS_FAILED && command.additionalStatus() == JXI_ADDITIONAL_NO_CHANGE)
        return RM_STATUS_OK;
    return setting && command.status() == JXI_STATUS_ILLEGAL_FIELD ? RM_STATUS_ERROR_PARAMETER_VALUE : RM_STATUS_ERROR;
}

Answer askJxiConfig(uint32_t board, uint32_t port, Wanted wanted)
{
    constexpr uint32_t kFibreChannelPort = 0x40;
    constexpr uint32_t kPortMask = 0x3F;
    constexpr uint32_t kLightOn = 0x100;

    JxiConfigCommand command{
        {.opcode = wanted ? COMMON_SET_BEACON : COMMON_GET_BEACON, .requestLength = 20, .retries = 1}};
    command.setData(0, kFibreChannelPort | (port & kPortMask) | (wanted.value_or(false) ? kLightOn : 0));
    command.send(board);

    const bool delivered = command.libraryStatus() == NQD_OK && command.mailboxStatus() == MAILBOX_STATUS_SUCCESS;
    return {judge(command, wanted.has_value()), static_cast<uint8_t>(command.data(0)), command.libraryStatus(),
            command.mailboxStatus(), delivered ? command.status() : 0};
}

Answer ask(const char* routine, uint32_t board, Wanted wanted)
{
    traceLine(Log::Firmware, "[%s] Entered\n", routine);
    uint32_t level = 0;
    TvnGetFCAttrInt32ByBoardNum(board, RM_ATTR_JXI_LEVEL, &level);
    const bool classic = level < kJxi4Level;
    const uint32_t port = classic ? 0 : TvnGetPortNumber(board);
    if (port == kUnknownPortNumber)
        return {RM_STATUS_ERROR};

    const Answer answer = classic ? askClassic(board, wanted) : askJxiConfig(board, port, wanted);
    traceLine(Log::Firmware, "[%s] MBX: nqdStat=%x, jxiConfigStat=%x, beaconCmdStat=%d\n", routine, answer.result,
              answer.configStatus, answer.commandStatus);
    traceLine(Log::Firmware, "[%s] Exit\n", routine);
    return answer;
}

} // namespace

RM_STATUS Diag_GetBeaconState(uint32_t board, RM_BEACON_STATE& state)
{
    const Answer answer = ask(__func__, board, std::nullopt);
    if (answer.status != RM_STATUS_OK || answer.light > 1)
        state = RM_BEACON_STATE_UNKNOWN;
    else
        state = answer.light == 1 ? RM_BEACON_STATE_ON : RM_BEACON_STATE_OFF;
    return answer.status;
}

RM_STATUS Diag_SetBeaconState(uint32_t board, bool on)
{
    return ask(__func__, board, on).status;
}

} // namespace rized
