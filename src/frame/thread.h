// The mutex and the thread that the engines are built on. Waits poll, and the engines rely on their steps.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace rized {

/// Not recursive. Hold it with std::scoped_lock or std::unique_lock.
using CTvnThreadLock = std::mutex;

/// Sleeps through base/clock.
void tvn_usleep(uint32_t microseconds);

/// A thread with a terminate flag and a signal flag. Constructing one makes the process ignore SIGALRM.
/// Create, Terminate and WaitForTermination are for the owner; the flags may be used from any thread.
class CTvnThread {
public:
    static constexpr int32_t kForever = -1;

    CTvnThread();
    CTvnThread(const CTvnThread&) = delete;
    CTvnThread& operator=(const CTvnThread&) = delete;

    /// Terminates and joins, so the owner of a long routine ends that routine first.
    virtual ~CTvnThread();

    /// Starts the routine; false when the object already has a thread or none could be created.
    /// An exception that leaves the routine is logged and ends only this thread.
    bool Create(std::function<void()> routine);

    /// Sets the terminate flag, signals and joins.
    void Terminate();

    /// The same without the join.
    void TerminateImmediate();

    /// Joins, however long that takes.
    void WaitForTermination();

    bool Terminated() const { return terminate_; }

    /// Takes back a request to terminate.
    void Resume();

    void Signal() { signal_ = true; }
    void UnSignal() { signal_ = false; }

    /// Consumes the signal; false when none came in time. The flag is tested after each second of a bounded wait,
    /// and twice a second with kForever.
    bool WaitForSignal(int32_t milliseconds);

private:
    std::thread thread_;
    std::atomic<bool> started_ = false;
    std::atomic<bool> terminate_ = false;
    std::atomic<bool> signal_ = false;
    CTvnThreadLock waitLock_;
};

} // namespace rized
