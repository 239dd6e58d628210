// The tests' clock. It runs with the real one, but a sleep really lasts about a hundredth of its length, and the
// sleeping thread alone then sees the rest as gone. So a retry loop reaches its deadline quickly, while a thread that
// polls in the background cannot run down anybody else's.
#pragma once

#include "base/clock.h"

#include <functional>

namespace rized::test {

// Moves time on for all threads of this process.
void advanceClock(clock::Duration by);

// Moves only the time of day, also backwards, as an administrator would.
void shiftWallClock(clock::Duration by);

// The sum of the sleeps that this thread has asked for.
clock::Duration sleptSoFar();

// Waits for a semaphore or a socket take their full time unless this makes them as short as sleeps.
void shortenBlockingWaits(bool shorten = true);

// For code whose threads compare each other's time stamps.
void sleepInFull(bool full = true);

// While it lives, the clock moves on only as far as the threads' sleeps and advanceClock() take it, so that a test can
// watch a time-out to the second however slow the machine. One at a time.
class ClockStopped {
public:
    ClockStopped();
    ClockStopped(const ClockStopped&) = delete;
    ClockStopped& operator=(const ClockStopped&) = delete;
    ~ClockStopped();
};

// While it lives, a sleep of at least `shortest`, on any thread, waits before it begins: a test can look at what a
// retry loop leaves between two attempts, for as long as it likes. The sleeps go on when it goes. One at a time.
class SleepsHeld {
public:
    explicit SleepsHeld(clock::Duration shortest);
    SleepsHeld(const SleepsHeld&) = delete;
    SleepsHeld& operator=(const SleepsHeld&) = delete;
    ~SleepsHeld();

    // How many sleeps wait now.
    [[nodiscard]] int waiting() const;
};

// Polls in real time; false when the condition has not come true within a minute.
[[nodiscard]] bool eventually(const std::function<bool()>& condition);

} // namespace rized::test
