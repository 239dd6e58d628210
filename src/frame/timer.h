// The meter behind the elapsed times of Log::Timing. Each thread has its own pair of instants.
#pragma once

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

} // namespace rized
