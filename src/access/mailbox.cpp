// The retry policy for JXI-3 mailbox commands.
#include "access/mailbox.h"

#include "base/clock.h"
#include "frame/log.h"
#include "platform/nqd.h"

#include <rized/status.h>

namespace rized {
namespace {

constexpr int kAttempts = 16;
constexpr auto kBusyPause = 500ms;
constexpr uint32_t kRequestSize = 32;

} // namespace

std::atomic<MailboxError> gErrorData;

uint32_t issueThroughDriver(uint32_t board, MailboxCommand& block, RetryPolicy policy)
{
    return NQD_IssueMboxWithRetry(board, block.data(), kRequestSize, kRequestSize, policy.retries, policy.timeout);
}

uint32_t issueThroughDriver(uint32_t board, MailboxCommand4& block, RetryPolicy policy)
{
    return NQD_IssueMboxWithRetryV2(board, block.data(), kPlainCommandWords, policy.retries, policy.timeout);
}

RM_STATUS IssueMboxWithRetry(uint32_t board, MailboxCommand& block, uint32_t replyBytes)
{
    RM_STATUS busy = RM_STATUS_OK;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const uint32_t result = IssueMbox(board, block.data(), kRequestSize, replyBytes);
        if (result == NQD_OK)
            return RM_STATUS_OK;

        const uint8_t command = block.command();
        traceLine(
            Log::Firmware,
            "[IssueMboxWithRetry] *** IssueMbox failed. IssueMbox status: 0x%x, mbxCommand: 0x%x, mbxStatus: 0x%x, board: 0x%x\n",
            result, command, block.status(), board);
        switch (block.status()) {
        case MAILBOX_STATUS_OVERHEAT:
            trace(Log::Firmware, "[IssueMboxWithRetry] MAILBOX_STATUS_OVERHEAT.(mbxCommand: 0x%x, board: 0x%x)\n",
                  command, board);
            return RM_STATUS_ERROR_ADAPTER_STOPPED;
        case MAILBOX_STATUS_DRIVER_ERROR:
        case MAILBOX_STATUS_TIMEOUT:
            return block.status();
        case MAILBOX_STATUS_BUSY_RETRY:
            trace(
                Log::Firmware,
                "[IssueMboxWithRetry] \tMAILBOX_STATUS_BUSY_RETRY (0xFD). MAILBOX Retry #%d(mbxCommand: 0x%x, board: 0x%x)\n",
                attempt, command, board);
            busy = MAILBOX_STATUS_BUSY_RETRY;
            break;
        case MAILBOX_STATUS_DRIVER_BUSY:
            trace(Log::Firmware,
                  "[IssueMboxWithRetry] \tDriver busy (0xFF). MAILBOX Retry #%d(mbxCommand: 0x%x, board: 0x%x)\n",
                  attempt, command, board);
            busy = result;
            break;
        default:
            trace(Log::Firmware, "[IssueMboxWithRetry] Unknown error.(mbxCommand: 0x%x, board: 0x%x)\n", command,
                  board);
            return kMailboxRefused;
        }
        block.setStatus(MAILBOX_STATUS_SUCCESS);
        // The last busy attempt is waited after as well.
        clock::sleepFor(kBusyPause);
    }
    return busy;
}

RM_STATUS issueRecorded(uint32_t board, MailboxCommand& block, uint32_t replyBytes)
{
    const RM_STATUS status = IssueMboxWithRetry(board, block, replyBytes);
    if (status != RM_STATUS_OK)
        recordFailure(block);
    return status;
}

RM_STATUS issueForWords(uint32_t board, MailboxCommand block, std::span<uint32_t> reply)
{
    const RM_STATUS status = issueRecorded(board, block, sizeof(uint32_t) + reply.size_bytes());
    if (status == RM_STATUS_OK)
        std::ranges::copy(block.words(1, reply.size()), reply.begin());
    return status;
}

} // namespace rized
