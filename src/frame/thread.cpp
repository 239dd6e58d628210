// The engines' thread: it keeps a stray SIGALRM from ending the process, and logs an exception that ends the thread.
#include "frame/thread.h"

#include "base/clock.h"
#include "frame/log.h"

#include <algorithm>
#include <csignal>
#include <system_error>

namespace rized {
namespace {

constexpr auto kUnboundedStep = 500ms;
constexpr auto kBoundedStep = 1000ms;

void alarm_signal(int /*signal*/) {}

// An alarm that a library below has set must not end the process.
void ignoreAlarms()
{
    struct sigaction action {};
    action.sa_handler = alarm_signal;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGALRM, &action, nullptr);
}

// The handler's code goes away with the library, so it must not stay installed.
struct AlarmHandlerRemover {
    ~AlarmHandlerRemover()
    {
        struct sigaction action {};
        if (::sigaction(SIGALRM, nullptr, &action) == 0 && action.sa_handler == alarm_signal)
            std::signal(SIGALRM, SIG_IGN);
    }
} alarmHandlerRemover;

void RunThread(const std::function<void()>& routine)
{
    try {
        routine();
    } catch (const std::exception& error) {
        traceStamped(Log::Always, "CTvnThread: the thread was ended by an exception: %s", error.what());
    }
}

} // namespace

void tvn_usleep(uint32_t microseconds)
{
    clock::sleepFor(std::chrono::microseconds{microseconds});
}

CTvnThread::CTvnThread()
{
    ignoreAlarms();
}

CTvnThread::~CTvnThread()
{
    Terminate();
}

bool CTvnThread::Create(std::function<void()> routine)
{
    if (thread_.joinable())
        return false;
    terminate_ = false;
    started_ = true;
    try {
        thread_ = std::thread{RunThread, std::move(routine)};
    } catch (const std::system_error&) {
        started_ = false;
        rm_fprintf(stdout, "ERROR: CTvnThread::Create: pthread_create\n");
    }
    return started_;
}

void CTvnThread::Terminate()
{
    TerminateImmediate();
    WaitForTermination();
}

void CTvnThread::TerminateImmediate()
{
    if (!started_)
        return;
    terminate_ = true;
    Signal();
}

void CTvnThread::WaitForTermination()
{
    if (thread_.joinable())
        thread_.join();
    started_ = false;
}

void CTvnThread::Resume()
{
    if (started_)
        terminate_ = false;
}

bool CTvnThread::WaitForSignal(int32_t milliseconds)
{
    const std::scoped_lock lock{waitLock_};
    const bool forever = milliseconds < 0;
    std::chrono::milliseconds left{milliseconds};
    while (!signal_.exchange(false)) {
        // The signal that came with a request to terminate may be spent already, and no other will follow.
        if (forever && terminate_)
            break;
        if (!forever && left <= 0ms)
            return false;
        clock::sleepFor(forever ? kUnboundedStep : std::min(left, kBoundedStep));
        if (!forever)
            left -= kBoundedStep;
    }
    return true;
}

} // namespace rized
