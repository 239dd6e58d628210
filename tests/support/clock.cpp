// The tests' clock.
#include "support/clock.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace rized {
namespace {

using clock::Duration;

std::atomic<Duration::rep> gAdvanced{0};
std::atomic<Duration::rep> gWallShift{0};
std::atomic<bool> gShortWaits{false};
std::atomic<bool> gFullSleeps{false};
std::atomic<std::chrono::steady_clock::rep> gStoppedAt{0}; // 0 while the clock runs

// SleepsHeld.
std::mutex gHoldMutex;
std::condition_variable gHoldEnded;
std::optional<Duration> gHeldFrom;
int gHeldSleeps = 0;

// What this thread's sleeps left out of real time. It is kept per thread, so a sleep does not move
// now() on another thread, as gAdvanced does.
thread_local Duration tSkipped{0};
thread_local Duration tSlept{0};

Duration lead()
{
    return Duration{gAdvanced} + tSkipped;
}

// A sleep of 10 s becomes 100.5 ms. One of 100 us stays as it is, since the minimum keeps a short
// sleep from growing.
Duration shortened(Duration duration)
{
    return std::min<Duration>(duration, 500us + duration / 100);
}

void waitWhileHeld(Duration duration)
{
    std::unique_lock lock{gHoldMutex};
    if (!gHeldFrom || duration < *gHeldFrom)
        return;
    ++gHeldSleeps;
    // The wait gives up the mutex, so that waiting() can count this sleep and ~SleepsHeld() can
    // end the hold.
    gHoldEnded.wait(lock, [] { return !gHeldFrom; });
    --gHeldSleeps;
}

} // namespace

clock::Instant clock::now()
{
    const std::chrono::steady_clock::duration stoppedAt{gStoppedAt};
    return (stoppedAt.count() != 0 ? Instant{stoppedAt} : std::chrono::steady_clock::now()) + lead();
}

clock::WallTime clock::wallTime()
{
    return std::chrono::system_clock::now() + lead() + Duration{gWallShift};
}

void clock::sleepFor(Duration duration)
{
    waitWhileHeld(duration);
    // Of a sleep of 10 s, 100.5 ms are really slept and 9.8995 s go to tSkipped, so a running
    // clock moves on by the whole 10 s for this thread.
    const Duration real = gFullSleeps ? duration : shortened(duration);
    std::this_thread::sleep_for(real);
    tSkipped += duration - real;
    tSlept += duration;
}

Duration clock::blockingTime(Duration limit)
{
    return gShortWaits ? shortened(limit) : limit;
}

void test::advanceClock(Duration by)
{
    gAdvanced += by.count();
}

void test::shiftWallClock(Duration by)
{
    gWallShift += by.count();
}

Duration test::sleptSoFar()
{
    return tSlept;
}

void test::shortenBlockingWaits(bool shorten)
{
    gShortWaits = shorten;
}

void test::sleepInFull(bool full)
{
    gFullSleeps = full;
}

test::ClockStopped::ClockStopped()
{
    gStoppedAt = std::chrono::steady_clock::now().time_since_epoch().count();
}

// It goes on from where it stood.
test::ClockStopped::~ClockStopped()
{
    const clock::Instant stoppedAt{std::chrono::steady_clock::duration{gStoppedAt}};
    // If the clock stopped at 100 s and the real one now shows 103 s, this adds -3 s, and now()
    // goes on from 100 s plus the lead.
    gAdvanced += std::chrono::duration_cast<Duration>(stoppedAt - std::chrono::steady_clock::now()).count();
    gStoppedAt = 0;
}

test::SleepsHeld::SleepsHeld(Duration shortest)
{
    const std::scoped_lock lock{gHoldMutex};
    gHeldFrom = shortest;
}

test::SleepsHeld::~SleepsHeld()
{
    const std::scoped_lock lock{gHoldMutex};
    // Cleared before the notice, since a woken sleep waits again while gHeldFrom is set.
    gHeldFrom.reset();
    gHoldEnded.notify_all();
}

int test::SleepsHeld::waiting() const
{
    const std::scoped_lock lock{gHoldMutex};
    return gHeldSleeps;
}

bool test::eventually(const std::function<bool()>& condition)
{
    // The real clock, so that neither advanceClock() nor ClockStopped changes the length of the
    // minute.
    const auto deadline = std::chrono::steady_clock::now() + 1min;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

} // namespace rized
