// Elapsed times in seconds and units of 1024 ns, measured on the library's clock.
#include "frame/timer.h"

#include "base/clock.h"

namespace rized {
namespace {

constexpr auto kFractionUnit = 1024ns;

thread_local clock::Instant startTime;
thread_local clock::Instant endTime;

} // namespace

void start_timer()
{
    startTime = clock::now();
}

void stop_timer()
{
    endTime = clock::now();
}

ElapsedTime diff_timer()
{
    const clock::Duration elapsed = endTime - startTime;
    return {static_cast<uint32_t>(elapsed / 1s), static_cast<uint32_t>(elapsed % 1s / kFractionUnit)};
}

} // namespace rized
