// The internal and the external loopback test.
#include "base/clock.h"
#include "base/scope_exit.h"
#include "diag/routines/cycles.h"
#include "platform/nqd.h"
#include "platform/nqd_link.h"

#include <algorithm>

namespace rized {
namespace {

constexpr uint32_t kConfigureTimeout = 15;
constexpr int kBusyRetries = 3;

// The two refusals of NQD_ConfigLoopback that a reset may cure.
constexpr uint32_t kConfigureFailed = 1;
constexpr uint32_t kConfigureTimedOut = 2;

constexpr uint32_t kResetUnsupported = 2;

struct RunFailure {
    uint32_t result;
    RM_DIAG_STATUS outcome;
};

constexpr RunFailure kRunFailures[] = {
    {3, RM_DIAG_STATUS_ERROR_LOOPBACK_3}, {4, RM_DIAG_STATUS_ERROR_LOOPBACK_4},
    {5, RM_DIAG_STATUS_ERROR_LOOPBACK_5}, {NQD_LOOPBACK_TRANSMIT_ERROR, RM_DIAG_STATUS_ERROR_TRANSMIT},
    {7, RM_DIAG_STATUS_ERROR_LOOPBACK_7}, {8, RM_DIAG_STATUS_ERROR_LOOPBACK_8},
};

class Loopback {
public:
    Loopback(uint32_t board, bool internal, LiveResults results) : board_{board}, internal_{internal}, results_{results}
    {
    }

    RM_STATUS run(const CycleSettings& settings);

private:
    uint32_t configure() const;
    bool RetryConfigLoopback() const;
    bool reset() const;
    void leave() const;

    Cycle runCycle(uint32_t cycle);
    Cycle compare(uint32_t cycle);
    Cycle waitUntilReady();
    Cycle waitWhileBusy(uint32_t cycle);
    Cycle fail(RM_DIAG_STATUS outcome);

    uint32_t board_;
    bool internal_;
    LiveResults results_;
    RM_STATUS status_ = RM_STATUS_OK;
    int notReadyCount_ = 0;
    int busyCount_ = 0;
    std::array<uint8_t, 4096> sent_{};
    std::array<uint8_t, 4096> received_{};
};

RM_STATUS Loopback::run(const CycleSettings& settings)
{
    const uint32_t configured = configure();
    if (configured != NQD_OK && configured != kConfigureFailed && configured != kConfigureTimedOut) {
        traceLine(
            Log::Firmware,
            "[Diag_RunLoopbackTest] NQD_ConfigLoopback failed (Unknown error). Status = %d, TestType = %d. Returning...\n",
            configured, internal_);
        rm_printf("\nDiag_RunLoopbackTest: Failed NQD_ConfigLoopback (Unknown error). Status = %d, TestType = %d\n",
                  configured, internal_);
        results_.setStatus(RM_DIAG_STATUS_FAILED);
        return RM_STATUS_ERROR_ARG;
    }

    const ScopeExit leaveLoopback{[this] { leave(); }};
    if (configured != NQD_OK) {
        traceLine(Log::Firmware,
                  "[Diag_RunLoopbackTest] NQD_ConfigLoopback failed (Status = %d, TestType = %d). Retrying...\n",
                  configured, internal_);
        if (!RetryConfigLoopback())
            return RM_STATUS_ERROR;
    }

    fillTestData(sent_, settings.pattern);
    runCycles("Diag_RunLoopbackTest", internal_ ? "TestType=1. " : "TestType=0. ", settings, results_,
              [this](uint32_t cycle) { return runCycle(cycle); });
    return status_;
}

uint32_t Loopback::configure() const
{
    return NQD_ConfigLoopback(board_, internal_ ? NQD_LOOPBACK_INTERNAL : NQD_LOOPBACK_EXTERNAL, kConfigureTimeout);
}

bool Loopback::RetryConfigLoopback() const
{
    traceLine(Log::Firmware, "[RetryConfigLoopback] Calling NQD_EndLoopback...\n");
    if (const uint32_t result = NQD_EndLoopback(board_)) {
        traceLine(Log::Firmware,
                  "[RetryConfigLoopback] NQD_EndLoopback failed (Status=%d, TestType=%d). Trying NQD_ResetAdapter...\n",
                  result, internal_);
        if (!reset())
            return false;
    }

    traceLine(Log::Firmware, "[RetryConfigLoopback] Calling NQD_ConfigLoopback...\n");
    uint32_t result = configure();
    if (result == NQD_OK) {
        results_.setStatus(RM_DIAG_STATUS_PASSED);
        return true;
    }
    traceLine(Log::Firmware,
              "[RetryConfigLoopback] NQD_ConfigLoopback failed (Status=%d, TestType=%d). Trying reset and retry...\n",
              result, internal_);
    if (!reset())
        return false;

    // This last try only tells what is wrong: an adapter that needs a reset to get here has failed.
    result = configure();
    traceLine(Log::Firmware, "[RetryConfigLoopback] NQD_ConfigLoopback failed. (Status=%d, TestType=%d).\n", result,
              internal_);
    results_.setStatus(result == kConfigureTimedOut ? RM_DIAG_STATUS_ERROR_TIMEOUT : RM_DIAG_STATUS_FAILED);
    NQD_ResetAdapter(board_, NQD_RESET_PORT);
    return false;
}

bool Loopback::reset() const
{
    const uint32_t result = NQD_ResetAdapter(board_, NQD_RESET_PORT);
    if (result == NQD_OK)
        return true;

    traceLine(Log::Firmware, "[RetryConfigLoopback] NQD_ResetAdapter failed (Status=%d, TestType=%d). Returning...\n",
              result, internal_);
    results_.setStatus(result == kResetUnsupported      ? RM_DIAG_STATUS_ERROR_RESET_UNSUPPORTED
                       : result == NQD_OVER_TEMPERATURE ? RM_DIAG_STATUS_ERROR_RESET_OVER_TEMPERATURE
                                                        : RM_DIAG_STATUS_FAILED);
    return false;
}

void Loopback::leave() const
{
    if (const uint32_t result = NQD_EndLoopback(board_))
        traceLine(Log::Firmware, "[Diag_RunLoopbackTest] (EndTest) NQD_EndLoopback failed. Status = %d\n", result);
    traceLine(Log::Firmware, "[Diag_RunLoopbackTest] Exit \n");
}

Cycle Loopback::runCycle(uint32_t cycle)
{
    received_.fill(0);
    const NqdLoopbackRequest request{.byteCount = sizeof sent_, .transmit = sent_.data(), .receive = received_.data()};
    const uint32_t result = NQD_RunLoopbackTest(board_, &request);

    if (result == NQD_LOOPBACK_NOT_READY && cycle == 0) {
        traceLine(Log::Firmware, "[Diag_RunLoopbackTest] (RunTest) First cycle. Board not ready. Retrying#%d...\n",
                  notReadyCount_);
        if (notReadyCount_ < 2)
            return waitUntilReady();
    }
    if (result == NQD_LOOPBACK_DRIVER_BUSY)
        return waitWhileBusy(cycle);

    ++results_[kComplCycles];
    if (result == NQD_OK)
        return compare(cycle);
    if (result == NQD_LOOPBACK_LINK_DOWN) {
        traceLine(Log::Firmware, "[Diag_RunLoopbackTest] (RunTest) Error: RM_DIAG_STATUS_ERROR_LINK_DOWN.\n");
        rm_printf("\nDiag_RunLoopbackTest: Error: RM_DIAG_STATUS_ERROR_LINK_DOWN.\n");
        noteCycleError(results_, RM_DIAG_STATUS_ERROR_LINK_DOWN);
        status_ = RM_STATUS_ERROR_LINK_UNAVAILABLE;
        return Cycle::Stop;
    }

    traceLine(Log::Firmware, "[Diag_RunLoopbackTest] (RunTest) Error: Status = %d. TestType: %d. Cycle = %d.\n", result,
              internal_, cycle);
    if (result == NQD_LOOPBACK_TRANSMIT_ERROR)
        ++results_[kXmitErrors];
    const auto* const known = std::ranges::find(kRunFailures, result, &RunFailure::result);
    return fail(known != std::end(kRunFailures) ? known->outcome : RM_DIAG_STATUS{RM_DIAG_STATUS_FAILED});
}

Cycle Loopback::compare(uint32_t cycle)
{
    const auto index = static_cast<size_t>(std::ranges::mismatch(sent_, received_).in1 - sent_.begin());
    if (index == sent_.size())
        return Cycle::Passed;

    traceLine(Log::Firmware, "[Diag_RunLoopbackTest] (RunTest) Error: Data mis-compare. Cycle: %d, Byte index: %zu\n",
              cycle, index);
    traceLine(Log::Firmware, "\tRcvBuf[%zu] = %x,\tXmitBuf[%zu] = %x\n", index, received_[index], index, sent_[index]);
    rm_printf("\nDiag_RunLoopbackTest: Error: Data mis-compare.\n");
    ++results_[kRecvErrors];
    return fail(RM_DIAG_STATUS_ERROR_RECEIVE);
}

// First more time, then loopback mode anew.
Cycle Loopback::waitUntilReady()
{
    results_[kComplCycles] = 0;
    if (notReadyCount_++ == 0) {
        clock::sleepFor(2s);
    } else if (!RetryConfigLoopback()) {
        traceLine(Log::Firmware,
                  "[Diag_RunLoopbackTest] (RunTest) RetryConfigLoopback failed. (RetryFlag == 1). Returning...\n");
        results_.setStatus(RM_DIAG_STATUS_FAILED);
        status_ = RM_STATUS_ERROR;
        return Cycle::Stop;
    }
    return Cycle::Repeat;
}

Cycle Loopback::waitWhileBusy(uint32_t cycle)
{
    if (busyCount_ < kBusyRetries) {
        traceLine(Log::Firmware, "[Diag_RunLoopbackTest] (RunTest) Error: DIAG_DRIVER_BUSY(9). Cycle: %d, Retry#: %d",
                  cycle, busyCount_);
        ++busyCount_;
        clock::sleepFor(1s);
        return Cycle::Repeat;
    }
    busyCount_ = 0;
    ++results_[kComplCycles];
    traceLine(Log::Firmware, "[Diag_RunLoopbackTest] (RunTest) Error: DIAG_DRIVER_BUSY(9). Retry failed. Cycle: %d",
              cycle);
    return fail(RM_DIAG_STATUS_ERROR_DRIVER_BUSY);
}

Cycle Loopback::fail(RM_DIAG_STATUS outcome)
{
    noteCycleError(results_, outcome);
    status_ = RM_STATUS_ERROR;
    return Cycle::Failed;
}

} // namespace

RM_STATUS Diag_RunLoopbackTest(uint32_t board, bool internal, const CycleSettings& settings, LiveResults results)
{
    traceLine(Log::Firmware,
              "[Diag_RunLoopbackTest] Entered (TestType: %d, NumCycles: %d, StopFlag: %d, Infinite: %d, Pattern: %s)\n",
              internal, settings.cycles, settings.stopOnError, settings.infinite, settings.pattern.c_str());
    const TestInUse inUse{board, RM_DIAG_TEST_INTERNAL_LOOPBACK};
    if (!inUse) {
        results.setStatus(RM_DIAG_STATUS_FAILED);
        return RM_STATUS_DIAG_IN_PROGRESS;
    }
    beginTest(results);
    return Loopback{board, internal, results}.run(settings);
}

} // namespace rized
