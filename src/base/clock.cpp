// The real clock. Only librized.so links it.
#include "base/clock.h"

#include <thread>

namespace rized::clock {

Instant now()
{
    return std::chrono::steady_clock::now();
}

WallTime wallTime()
{
    return std::chrono::system_clock::now();
}

void sleepFor(Duration duration)
{
    std::this_thread::sleep_for(duration);
}

Duration blockingTime(Duration limit)
{
    return limit;
}

} // namespace rized::clock
