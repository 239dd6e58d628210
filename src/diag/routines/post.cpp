// The power-on self-test.
#include "access/board_state.h"
#include "access/mailbox.h"
#include "base/clock.h"
#include "diag/routines/cycles.h"
#include "frame/board_map.h"
#include "platform/device_ids.h"
#include "platform/mailbox_codes.h"
#include "platform/nqd.h"

namespace rized {
namespace {

constexpr RetryPolicy kRestartRetries{.retries = 10, .timeout = 100};
constexpr int kBusyRetries = 3;
constexpr int kReadinessPolls = 1000;
constexpr auto kReadinessPollInterval = 100ms;
/// Both the warm start and a busy mailbox are given this long before the next step.
constexpr auto kSettling = 1s;

bool enterState(uint32_t board, uint32_t state, const char* name)
{
    const uint32_t reached = NQD_SetDumpEnv(board, state);
    if (reached == state)
        traceLine(Log::Firmware, "[Diag_RunPostTest] Putting the HBA %s: NQD_SetDumpEnv(board, %d) SUCCESSFUL. \n",
                  name, state);
    else
        traceLine(Log::Firmware,
                  "[Diag_RunPostTest] Putting the HBA %s: NQD_SetDumpEnv(board, %d) NOT SUCCESSFUL. Current state=%d\n",
                  name, state, reached);
    return reached == state;
}

bool enterWarmStart(uint32_t board)
{
    if (!enterState(board, DDI_OFFDI, "offline"))
        return false;
    clock::sleepFor(kSettling);
    return enterState(board, DDI_INITFFDI, "warmstart");
}

// A restart that is not told to skip it runs the self-test.
RM_STATUS restart(uint32_t board, LiveResults results)
{
    for (int retries = 0;; ++retries) {
        MailboxCommand block{MBX_RESTART};
        block.setFlags(kOwnedByAdapter);
        const uint32_t result = issueThroughDriver(board, block, kRestartRetries);
        if (result == NQD_OK) {
            results.setStatus(RM_DIAG_STATUS_PASSED);
            return RM_STATUS_OK;
        }
        if (result == NQD_OVER_TEMPERATURE) {
            traceLine(Log::Firmware, "[Diag_RunPostTest] Board is overheat during test. Returning...\n");
            results.setStatus(RM_DIAG_STATUS_ERROR_OVER_TEMPERATURE);
            return RM_STATUS_ERROR_ADAPTER_STOPPED;
        }

        results.setStatus(RM_DIAG_STATUS_FAILED);
        const RM_STATUS status = statusOfFailedMailbox(block.status());
        traceLine(
            Log::Firmware,
            "[Diag_RunPostTest] NQD_IssueMboxWithRetry failed. ReturnStat = %d (mb.mbxStatus = %x, Status = %x)\n",
            status, block.status(), result);
        if (status != RM_STATUS_ERROR_MAILBOX_BUSY || retries == kBusyRetries)
            return status;
        clock::sleepFor(kSettling);
    }
}

void awaitReadiness(uint32_t board)
{
    for (int poll = 0; poll < kReadinessPolls; ++poll) {
        clock::sleepFor(kReadinessPollInterval);
        if (mailboxAndFirmwareReady(board)) {
            trace(Log::Firmware,
                  "[Diag_RunPostTest] HS_MBRDY and HS_FFRDY ready. Issuing RESET to bring board back online...\n");
            return;
        }
        trace(Log::Firmware, "[Diag_RunPostTest] HS_MBRDY and HS_FFRDY not ready. Retrying...\n");
    }
}

} // namespace

RM_STATUS Diag_RunPostTest(uint32_t board, LiveResults results)
{
    traceLine(Log::Firmware, "[Diag_RunPostTest] Entered \n");
    const TestInUse inUse{board, RM_DIAG_TEST_POST};
    if (!inUse)
        return RM_STATUS_DIAG_IN_PROGRESS;
    beginTest(results);

    RM_STATUS status = RM_STATUS_ERROR;
    if (enterWarmStart(board))
        status = restart(board, results);
    else
        results.setStatus(RM_DIAG_STATUS_FAILED);
    if (status == RM_STATUS_ERROR_ADAPTER_STOPPED)
        return status; // a hot adapter is left stopped

    if (AdapterFamily(static_cast<int>(board)) == DRAVIK)
        awaitReadiness(board);
    NQD_ResetAdapter(board, NQD_RESET_PORT);
    traceLine(Log::Firmware, "[Diag_RunPostTest] Exit \n");
    return status;
}

} // namespace rized
