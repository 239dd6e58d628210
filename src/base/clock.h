// Sleeps, deadlines and the time of day. The tests link a clock of their own, so that none waits out a hardware pause.
#pragma once

#include <chrono>
#include <ctime>

namespace rized {

using namespace std::chrono_literals;

namespace clock {

using Duration = std::chrono::nanoseconds;
using Instant = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

// For deadlines and ages. It never goes back.
Instant now();

// The time of day, which an administrator can set back.
WallTime wallTime();

// Sleeps the whole time, whatever signals arrive.
void sleepFor(Duration duration);

// The time-out to give the system (poll, a condition variable, a semaphore) for a wait of at most `limit`.
Duration blockingTime(Duration limit);

inline std::time_t wallSeconds()
{
    return std::chrono::system_clock::to_time_t(wallTime());
}

inline std::tm localTime()
{
    const std::time_t seconds = wallSeconds();
    std::tm fields{};
    ::localtime_r(&seconds, &fields);
    return fields;
}

// The end of a wait of at most `limit`, in the form that sem_timedwait takes.
inline timespec systemDeadline(Duration limit)
{
    const Duration end = std::chrono::system_clock::now().time_since_epoch() + blockingTime(limit);
    return {.tv_sec = end / 1s, .tv_nsec = (end % 1s).count()};
}

} // namespace clock
} // namespace rized
