// Sending mailbox commands to a Fibre Channel adapter, and the record of the last one that failed.
// The caller holds the port's semaphore.
#pragma once

#include "platform/mailbox.h"

#include <rized/types.h>

#include <atomic>
#include <span>

namespace rized {

/// The interface level, as the driver and the attributes report it, of a board that takes JXI-4 blocks.
inline constexpr uint32_t kJxi4Level = 4;

// Error words: the upper half is the class, the lower half a detail.
inline constexpr RM_STATUS kMailboxFailed = 0xFFFF0000;
inline constexpr RM_STATUS kRegisterReadFailed = 0xFFFE0000;
inline constexpr RM_STATUS kRegisterWriteFailed = 0xFFFD0000;
inline constexpr RM_STATUS kMemoryReadFailed = 0xFFFC0000;
inline constexpr RM_STATUS kSelfTestFailed = 0xFFF40000; ///< plus the adapter's code
/// The adapter refused the command; its reason is the status in the block.
inline constexpr RM_STATUS kMailboxRefused = 0xFFFFFFFF;

struct alignas(uint32_t) MailboxError {
    uint16_t mbxCommand;
    uint16_t mbxStatus;
};

/// The last mailbox that failed, on any board. Nothing clears it.
extern std::atomic<MailboxError> gErrorData;

template <size_t Size>
void recordFailure(const MailboxBlock<Size>& block)
{
    gErrorData = {block.command(), block.status()};
}

/// How often, and for how long each time, the access library's own retrying calls try.
struct RetryPolicy {
    uint32_t retries;
    uint32_t timeout;
};

inline constexpr RetryPolicy kJxi4Retries{.retries = 10, .timeout = 100};
inline constexpr RetryPolicy kSingleTry{.retries = 1, .timeout = 100};

/// Sends a JXI-3 block through the access library's retrying call and gives that call's result.
uint32_t issueThroughDriver(uint32_t board, MailboxCommand& block, RetryPolicy policy);

/// The same for a JXI-4 block without a payload behind it.
uint32_t issueThroughDriver(uint32_t board, MailboxCommand4& block, RetryPolicy policy);

/// Sends a JXI-3 block, and again every 500 ms while the adapter or its driver is busy, 16 times at most. The reply
/// is left in the block.
///
/// Gives RM_STATUS_ERROR_ADAPTER_STOPPED for an overheated adapter, the mailbox statuses 0xFC to 0xFE as they are,
/// the access library's status for a driver that stays busy, and kMailboxRefused for any other failure.
RM_STATUS IssueMboxWithRetry(uint32_t board, MailboxCommand& block, uint32_t replyBytes);

/// IssueMboxWithRetry that also notes a failure in gErrorData.
RM_STATUS issueRecorded(uint32_t board, MailboxCommand& block, uint32_t replyBytes);

/// issueRecorded for a command that answers with words from word 1 on. A failure leaves `reply` alone.
RM_STATUS issueForWords(uint32_t board, MailboxCommand block, std::span<uint32_t> reply);

} // namespace rized
