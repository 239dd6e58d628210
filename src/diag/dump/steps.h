// The steps that a user's dump of a port shares with the dumps on driver events.
#pragma once

#include "base/clock.h"
#include "diag/dump/report.h"
#include "frame/log.h"
#include "frame/open_adapter.h"
#include "frame/port_lock.h"

namespace rized {

/// What a board is given after a change of its dump state.
inline constexpr auto kStateSettlingTime = 1ms;

enum class Details { Without, With };

/// Fills the attributes of `port`. RM_STATUS_ERROR_ILLEGAL_WWN when the adapter is not open.
RM_STATUS readAttributes(const OpenAdapter& adapter, Details details, DumpedPort& port);

void writeTreeReport(DumpSet& files);

/// Calls `tryLock()` until it gives a lock that is held: a dump outwaits even a firmware download.
template <typename TryLock>
PortLock lockPatiently(TryLock&& tryLock)
{
    constexpr unsigned kTries = 200;
    PortLock lock;
    for (unsigned attempt = 0; attempt < kTries && !lock; ++attempt) {
        traceLine(Log::Dump | Log::Locks, "retry=%x", attempt);
        lock = tryLock();
    }
    return lock;
}

/// Sets a DDI_ state unless the board is in it, and says whether it did.
bool enterDumpState(uint32_t board, uint32_t state);

/// Takes a JXI-2 or JXI-3 board off line, dumps its interface structures and memory, and brings it back.
void dumpOffline(uint32_t board, DumpSet& files);

/// For a board whose semaphore never came free: whoever holds it is taken to be stuck, and the board is restarted.
RM_STATUS giveUpOnBusyBoard(uint32_t board, const char* lockName);

/// Puts a Gorvik adapter's ASIC into maintenance mode and writes its logs. False when it refuses the mode.
bool dumpAsicLogs(uint32_t board, DumpSet& files);

/// Logs a failure of a step, and returns the status.
RM_STATUS logFailure(const char* caller, const char* step, RM_STATUS status);

} // namespace rized
