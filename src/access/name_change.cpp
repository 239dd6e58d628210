// Changing a port's world-wide names, in flash or until the next reset.
#include "access/names.h"

#include "access/block_layout.h"
#include "access/board_state.h"
#include "access/flash_commands.h"
#include "base/clock.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "frame/wwn_text.h"
#include "platform/nqd.h"

#include <rized/model.h>
#include <rized/status.h>

namespace rized {
namespace {

constexpr RetryPolicy kReadRetries{.retries = 10, .timeout = 500};
constexpr RetryPolicy kWriteRetries{.retries = 10, .timeout = 6000};

constexpr uint32_t kSkipPost = 1U << 31;
constexpr int kRestartAttempts = 5;
constexpr int kReadyPolls = 1000;
/// The board needs a moment in a new state before it takes a mailbox.
constexpr auto kStateSettling = 500ms;
constexpr auto kBusyPause = 200ms;
constexpr auto kReadyPollInterval = 100ms;

template <typename Block>
constexpr bool kIsJxi4 = std::is_same_v<Block, MailboxCommand4>;

RM_STATUS enterState(uint32_t board, uint32_t state, const char* failedWords, const char* reachedWords)
{
    const uint32_t reached = NQD_SetDumpEnv(board, state);
    if (reached != state) {
        trace(Log::Firmware, "[ChangeAdapterWWN] Failed to put HBA %s. NQD_SetDumpEnv(board, %d) returned %d\n",
              failedWords, state, reached);
        return reached != 0 ? reached : RM_STATUS_ERROR;
    }
    trace(Log::Firmware, "[ChangeAdapterWWN] Board is in %s mode...\n", reachedWords);
    clock::sleepFor(kStateSettling);
    return RM_STATUS_OK;
}

RM_STATUS enterWarmStart(uint32_t board)
{
    if (NQD_SetDumpEnv(board, DDI_SHOW) == DDI_INITFFDI)
        return RM_STATUS_OK;
    const RM_STATUS status = enterState(board, DDI_OFFDI, "offline", "offline");
    return status == RM_STATUS_OK ? enterState(board, DDI_INITFFDI, "in WarmStart", "WarmStart") : status;
}

RM_STATUS restartWithoutPost(uint32_t board)
{
    RM_STATUS status = RM_STATUS_OK;
    for (int attempt = 0; attempt < kRestartAttempts; ++attempt) {
        MailboxCommand request{MBX_RESTART};
        request.setFlags(MAILBOX_FLAG_OWNER);
        request.setWord(1, kSkipPost);
        const uint32_t result = issueThroughDriver(board, request, kWriteRetries);
        if (result == NQD_OK)
            return RM_STATUS_OK;

        const uint16_t reason = request.status();
        if (result == NQD_OVER_TEMPERATURE || reason == MAILBOX_STATUS_OVERHEAT)
            return RM_STATUS_ERROR_ADAPTER_STOPPED;
        if (reason == MAILBOX_STATUS_DRIVER_ERROR)
            return RM_STATUS_ERROR_MAILBOX_FAILED;
        if (reason == MAILBOX_STATUS_TIMEOUT)
            return RM_STATUS_ERROR_RESPONSE_TIMEOUT;

        const bool busy = reason == MAILBOX_STATUS_BUSY_RETRY || reason == MAILBOX_STATUS_DRIVER_BUSY;
        status = busy ? RM_STATUS_ERROR_MAILBOX_BUSY : reason;
        traceLine(
            Log::Firmware,
            "[ChangeAdapterWWN] NQD_IssueMboxWithRetry (0x1A) failed. ReturnStat = %d (mb.mbxStatus = %x, nqdStatus = %x)\n",
            status, reason, result);
        if (!busy && result != NQD_MBOX_ERROR)
            return RM_STATUS_ERROR;
        if (attempt + 1 < kRestartAttempts)
            clock::sleepFor(kBusyPause);
    }
    // The library can fail and leave no status in the block.
    return status != RM_STATUS_OK ? status : RM_STATUS_ERROR;
}

void awaitFirmware(uint32_t board)
{
    int rounds = 0;
    bool ready = false;
    for (; !ready && rounds < kReadyPolls; ++rounds) {
        clock::sleepFor(kReadyPollInterval);
        ready = mailboxAndFirmwareReady(board);
    }
    if (ready)
        trace(Log::Firmware,
              "[ChangeAdapterWWN] HS_MBRDY and HS_FFRDY conditions met. Board is ready for MBX_WRITE_VOLATILE.\n");
    trace(Log::Firmware, "[ChangeAdapterWWN] waittime spent=%d (x100 ms). Calling MBX_WRITE_VOLATILE...\n", rounds);
}

/// A JXI-3 board takes volatile names only between a restart and going on line.
RM_STATUS makePortReady(uint32_t board)
{
    trace(Log::Firmware,
          "[ChangeAdapterWWN] Step 3: Put adapter in Port Ready state (off-line, WarmStart, and Restart skip post)\n");
    if (const RM_STATUS status = enterWarmStart(board); status != RM_STATUS_OK)
        return status;

    const RM_STATUS status = restartWithoutPost(board);
    awaitFirmware(board);
    if (status != RM_STATUS_OK)
        trace(Log::Firmware, "[ChangeAdapterWWN] MBX_RESTART with skip_post(1) failed. Status=%d\n", status);
    return status;
}

template <typename Block>
RM_STATUS exchangeParameters(uint32_t board, Block& request, RetryPolicy jxi3Policy)
{
    const uint32_t result = issueThroughDriver(board, request, kIsJxi4<Block> ? kJxi4Retries : jxi3Policy);
    if (result == NQD_OK)
        return RM_STATUS_OK;

    recordFailure(request);
    const char* call = kIsJxi4<Block> ? "NQD_IssueMboxWithRetryV2" : "NQD_IssueMboxWithRetry";
    const char* name = kIsJxi4<Block> ? "mb4" : "mb";
    if (request.command() == MBX_WRITE_VOLATILE)
        trace(Log::Firmware, "[ChangeAdapterWWN] MBX_WRITE_VOLATILE. %s=%d, %s.mbxCommand=0x%x, %s.mbxStatus=0x%x\n",
              call, result, name, request.command(), name, request.status());
    else
        trace(Log::Firmware, "[ChangeAdapterWWN] %s returnStat: 0x%x; %s.mbxCommand: 0x%x; %s.mbxStatus: 0x%x\n", call,
              result, name, request.command(), name, request.status());
    return result;
}

/// The preferred D_ID and the hard AL_PA follow the names.
void clearAddress(ByteSpan parameters)
{
    const ByteSpan address = parameters.subspan(block::kNvNamesSize);
    const uint32_t word = ByteReader{address, ByteOrder::Big}.u32();
    trace(Log::Firmware, "[ChangeAdapterWWN] hardAL_PA=0x%x, Pref_DID=0x%x. Setting to 0.\n", word & 0xFFU, word >> 8U);
    std::ranges::fill(address, 0);
}

template <typename Block>
RM_STATUS writeVolatile(uint32_t board, Block& request)
{
    if constexpr (kIsJxi4<Block>) {
        trace(
            Log::Firmware,
            "[ChangeAdapterWWN] JXI-4 detected. Skip Port Ready state preparation(off-line, WarmStart, and Restart skip post).\n");
    } else {
        if (const RM_STATUS status = makePortReady(board); status != RM_STATUS_OK)
            return status;
        request.setFlags(request.flags() | MAILBOX_FLAG_OWNER);
    }

    trace(Log::Firmware, "[ChangeAdapterWWN] Step 4: MBX_WRITE_VOLATILE...\n");
    request.setCommand(MBX_WRITE_VOLATILE);
    const RM_STATUS status = exchangeParameters(board, request, kWriteRetries);
    if (status == RM_STATUS_OK && !kIsJxi4<Block>)
        NQD_SetDumpEnv(board, DDI_ONDI);
    return status;
}

/// Reads the parameters with `request`, and sends them back with the new names.
template <typename Block>
RM_STATUS changeNames(uint32_t board, Block request, const WwnPair& names, WwnWriteMode mode)
{
    trace(Log::Firmware, "[ChangeAdapterWWN] Step 1: MBX_READ_NV...\n");
    if (const RM_STATUS status = exchangeParameters(board, request, kReadRetries); status != RM_STATUS_OK)
        return status;

    trace(Log::Firmware, "[ChangeAdapterWWN] Step 2: Filling in WWPN and WWNN...!\n");
    const ByteSpan parameters = request.bytes(block::kData, block::kNvSize);
    copyBytes(parameters, bytesOf(names));
    if constexpr (kIsJxi4<Block>)
        reverseGroups(parameters.first(block::kNvNamesSize));
    trace(Log::Firmware, "[ChangeAdapterWWN] wwnn: %s\n", wwnText(names.wwnn).c_str());
    trace(Log::Firmware, "[ChangeAdapterWWN] wwpn: %s\n", wwnText(names.wwpn).c_str());

    if (mode == TVN_WRITE_WWN_NON_VOLATILE) {
        trace(Log::Firmware, "[ChangeAdapterWWN] Step 3: MBX_WRITE_NV (0x3)...\n");
        request.setCommand(MBX_WRITE_NV);
        return exchangeParameters(board, request, kWriteRetries);
    }
    if (isZero(names.wwpn) && isZero(names.wwnn))
        clearAddress(parameters);
    return writeVolatile(board, request);
}

} // namespace

RM_STATUS ChangeAdapterWWN(uint32_t board, HBA_NAME wwpn, HBA_NAME wwnn, WwnWriteMode mode)
{
    if (mode != TVN_WRITE_WWN_VOLATILE && mode != TVN_WRITE_WWN_NON_VOLATILE)
        return RM_STATUS_ERROR_ARG;

    trace(Log::Firmware, "[ChangeAdapterWWN] Case: %s. Board:%d.\n",
          mode == TVN_WRITE_WWN_VOLATILE ? "MBX_WRITE_VOLATILE" : "TVN_WRITE_WWN_NON_VOLATILE", board);
    if (TvnIsJxi4(board))
        return changeNames(board, MailboxCommand4{MBX_READ_NV}, {wwpn, wwnn}, mode);
    return changeNames(board, readNvRequest(), {wwpn, wwnn}, mode);
}

} // namespace rized
