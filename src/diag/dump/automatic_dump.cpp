// The watch that a daemon keeps over the converged controllers, to take the core dump of one that dies.
#include "base/clock.h"
#include "cnatree/controller.h"
#include "cnatree/enumerators.h"
#include "diag/dump/controller_dumps.h"
#include "frame/guarded.h"
#include "frame/log.h"

#include <rized/dumps.h>

#include <atomic>
#include <csignal>

namespace rized {
namespace {

constexpr auto kPollInterval = 60s;

std::atomic<bool> g_bStopAutoDumpFlag;
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");

struct Watched {
    enum class State { Alive, SeenDead, Dumped };

    QunaTag controller;
    State state = State::Alive;
};

void installHandler()
{
    struct sigaction action {};
    action.sa_handler = autoDumpSignalHandler;
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGUSR2, &action, nullptr) == 0)
        traceLine(Log::Always, "Dump_WQAutoDump: Registered autoDumpSignalHandler");
    else
        traceLine(Log::Always, "Dump_WQAutoDump: Can't catch SIGUSR2");
}

// A controller that is restarting looks dead for a while, so one sighting is not enough.
void poll(Watched& watched)
{
    using State = Watched::State;
    const bool alive = MAL_isControllerAlive(watched.controller);
    if (watched.state == State::Dumped) {
        traceLine(Log::Dump, "  bWqDumped=T, skipping");
    } else if (alive) {
        watched.state = State::Alive;
    } else if (watched.state == State::Alive) {
        watched.state = State::SeenDead;
    } else {
        watched.state = State::Dumped;
        const RM_STATUS status = Dump_RetrieveCoreDump(watched.controller, {});
        traceLine(Log::Dump, "Dump_WQAutoDump: Dump_RetrieveCoreDump returned %d", status);
    }
}

void watchControllers()
{
    installHandler(); // even with nothing to watch: the signal would otherwise end the daemon

    std::vector<QunaTag> controllers;
    if (MAL_EnumerateWavebreakers(controllers) != RM_STATUS_OK || controllers.empty()) {
        traceLine(Log::Always, "Dump_WQAutoDump: MAL_EnumerateWavebreakers returned 0 WQs. Exiting.");
        return;
    }
    std::vector<Watched> watchList;
    watchList.reserve(controllers.size());
    for (const QunaTag controller : controllers)
        watchList.push_back({controller});

    for (clock::sleepFor(kPollInterval); !g_bStopAutoDumpFlag; clock::sleepFor(kPollInterval)) {
        for (Watched& watched : watchList)
            poll(watched);
    }
    traceLine(Log::Always, "autoDumpSignal SIGUSR2 Caught!!\n");
    traceLine(Log::Always, "Dump_WQAutoDump: auto-dump thread terminated.");
}

} // namespace
} // namespace rized

void Dump_WQAutoDump()
{
    rized::guardedVoid(rized::watchControllers);
}

void autoDumpSignalHandler(int /*signalNumber*/)
{
    rized::g_bStopAutoDumpFlag = true;
}
