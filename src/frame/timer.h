// The meter behind the elapsed times of Log::Timing. Each thread has its own pair of instants.
#pragma once

#include "frame/log.h"

#include <cstdint>

namespace rized {

struct ElapsedTime {
    uint32_t seconds;
    uint32_t fraction; ///< in units of 1024 nanoseconds, which the traces call microseconds
};

void start_timer();
void stop_timer();

/// The time from this thread's last start_timer to its last stop_timer.
ElapsedTime diff_timer();

/// Runs a call of the adapter access library, and traces how long it took.
template <typename Call>
uint32_t timed(uint32_t board, const char* name, const Call& call)
{
    if (!isTraced(Log::Timing))
        return call();

    start_timer();
    const uint32_t result = call();
    stop_timer();
    const ElapsedTime elapsed = diff_timer();
    traceStamped(Log::Timing, "board = %d, %s completed in %d.%06d seconds", board, name, elapsed.seconds,
                 elapsed.fraction);
    return result;
}

} // namespace rized
