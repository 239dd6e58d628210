// What the test routines share.
#include "diag/routines/cycles.h"

#include "access/mailbox.h"
#include "frame/board_map.h"
#include "platform/mailbox_codes.h"

namespace rized {
namespace {

/// For each board, a bit for each kind of test. Converged functions have no word, and are never in use.
std::array<std::atomic<uint32_t>, kMaxMappedBoards> gTestsInUse{};

} // namespace

TestInUse::TestInUse(uint32_t board, RM_DIAG_TEST test)
    : board_{board}, bit_{1U << test}, marked_{board >= gTestsInUse.size() ||
                                               (gTestsInUse[board].fetch_or(bit_) & bit_) == 0}
{
}

TestInUse::~TestInUse()
{
    if (marked_ && board_ < gTestsInUse.size())
        gTestsInUse[board_] &= ~bit_;
}

void beginTest(LiveResults results)
{
    results.markRunning();
    results.setStatus(RM_DIAG_STATUS_PASSED);
    for (const LiveResults::Word counter : {kComplCycles, kCycleErrors, kXmitErrors, kRecvErrors})
        results[counter] = 0;
}

void noteCycleError(LiveResults results, RM_DIAG_STATUS outcome)
{
    ++results[kCycleErrors];
    results.setStatus(outcome);
}

void fillTestData(ByteSpan data, std::string_view pattern)
{
    for (size_t index = 0; index < data.size(); ++index)
        data[index] = pattern.empty() ? static_cast<uint8_t>(index) : bytesOf(pattern)[index % pattern.size()];
}

RM_STATUS statusOfFailedMailbox(uint16_t mailboxStatus)
{
    switch (mailboxStatus) {
    case MAILBOX_STATUS_OVERHEAT:
        return RM_STATUS_ERROR_ADAPTER_STOPPED;
    case MAILBOX_STATUS_DRIVER_ERROR:
        return RM_STATUS_ERROR_MAILBOX_FAILED;
    case MAILBOX_STATUS_BUSY_RETRY:
    case MAILBOX_STATUS_DRIVER_BUSY:
        return RM_STATUS_ERROR_MAILBOX_BUSY;
    case MAILBOX_STATUS_TIMEOUT:
        return RM_STATUS_ERROR_RESPONSE_TIMEOUT;
    default:
        return RM_STATUS_ERROR;
    }
}

} // namespace rized
