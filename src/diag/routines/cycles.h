// What the test routines share: the mark that a test is in use, the cycle loop, and the test data.
#pragma once

#include "base/bytes.h"
#include "diag/routines/routines.h"
#include "frame/log.h"

#include <rized/status.h>

namespace rized {

inline constexpr LiveResults::Word kComplCycles = &rm_diag_results::ComplCycles;
inline constexpr LiveResults::Word kCycleErrors = &rm_diag_results::CycleErrors;
inline constexpr LiveResults::Word kXmitErrors = &rm_diag_results::XmitErrors;
inline constexpr LiveResults::Word kRecvErrors = &rm_diag_results::RecvErrors;

/// Bit 0 of a mailbox's flags: the block belongs to the adapter.
inline constexpr uint8_t kOwnedByAdapter = 0x1;

/// Keeps one kind of test from running twice on a board. False when it already does.
class [[nodiscard]] TestInUse {
public:
    TestInUse(uint32_t board, RM_DIAG_TEST test);
    TestInUse(const TestInUse&) = delete;
    TestInUse& operator=(const TestInUse&) = delete;
    ~TestInUse();

    explicit operator bool() const { return marked_; }

private:
    uint32_t board_;
    uint32_t bit_;
    bool marked_;
};

/// Marks the test as running, and clears its outcome and its counters.
void beginTest(LiveResults results);

/// Counts a bad cycle.
void noteCycleError(LiveResults results, RM_DIAG_STATUS outcome);

/// Repeats the pattern; without one, byte n is n.
void fillTestData(ByteSpan data, std::string_view pattern);

/// The status for a mailbox that failed with this status of its own.
RM_STATUS statusOfFailedMailbox(uint16_t mailboxStatus);

enum class Cycle {
    Passed,
    Failed, ///< ends the test when it is to stop on errors
    Repeat, ///< the same cycle once more
    Stop,
};

/// Calls `runOne(cycle)` until the cycles are done or the test is cancelled. `routine` and `detail` go into the trace
/// that an endless run writes each time it starts counting anew.
template <typename RunOne>
void runCycles(const char* routine, const char* detail, const CycleSettings& settings, LiveResults results,
               RunOne runOne)
{
    constexpr uint32_t kRound = 100000;
    uint32_t rounds = 0;
    for (uint32_t cycle = 0; cycle < settings.cycles && !results.isCanceling();) {
        const Cycle outcome = runOne(cycle);
        if (outcome == Cycle::Stop || (outcome == Cycle::Failed && settings.stopOnError))
            return;
        if (outcome == Cycle::Repeat)
            continue;

        if (++cycle == kRound && settings.infinite) {
            cycle = 0;
            traceLine(Log::Firmware, "[%s] Cycle count=(%d)x%d. %sCycleErrors=%d. RecvErrors=%d. XmitErrors=%d\n",
                      routine, ++rounds, kRound, detail, results[kCycleErrors].load(), results[kRecvErrors].load(),
                      results[kXmitErrors].load());
        }
        if (settings.infinite && results[kComplCycles] == UINT32_MAX)
            results[kComplCycles] = 0;
    }
}

} // namespace rized
