// A pool of worker threads, and the thread that joins retired workers in the background.
#pragma once

#include "frame/thread.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace rized {

/// A worker. Its routine waits for the signal, works, calls SetIdle, and waits again until it is Terminated.
class CTvnTpThread final : public CTvnThread {
public:
    ~CTvnTpThread() override { Terminate(); }

    /// Marks the worker enabled and busy, and signals it.
    void Enable();
    void Disable() { enabled_ = false; }

    void SetIdle() { busy_ = false; }
    bool IsIdle() const { return !busy_; }

private:
    std::atomic<bool> enabled_ = false;
    std::atomic<bool> busy_ = false;
};

/// Joins and deletes the threads that it is handed, so that their owner need not wait for them.
class CThreadTerminator final : public CTvnThread {
public:
    CThreadTerminator();

    /// Waits for every thread that is still on its list.
    ~CThreadTerminator() override;

    /// Tells the thread to terminate and takes it over.
    void TerminateThread(std::unique_ptr<CTvnThread> thread);

private:
    void TerminatorThreadProc();

    CTvnThreadLock lock_;
    std::vector<std::unique_ptr<CTvnThread>> retired_;
};

/// The pool's lock is held while workers are joined, so a routine must never call its own pool.
class CTvnThreadPool {
public:
    using Routine = std::function<void(CTvnTpThread& worker)>;

    static constexpr size_t kMaxWorkers = 15;

    CTvnThreadPool() = default;
    CTvnThreadPool(const CTvnThreadPool&) = delete;
    CTvnThreadPool& operator=(const CTvnThreadPool&) = delete;

    /// Terminates and joins every worker, the retired ones too.
    ~CTvnThreadPool();

    /// Starts workers on the routine, or joins the newest ones, until there are `count` (at most kMaxWorkers).
    void AdjustThreadCount(size_t count, const Routine& routine);

    size_t threadCount() const;

    void EnableThreads();
    void DisableThreads();
    bool AllThreadsIdle() const;

    /// Terminates and joins every worker.
    void TerminateThreads();

    /// Hands every worker to the terminator and returns at once.
    void TerminateThreadsImmediate();

private:
    void joinWorkersFrom(size_t first);

    mutable CTvnThreadLock lock_;
    std::vector<std::unique_ptr<CTvnTpThread>> workers_;
    std::unique_ptr<CThreadTerminator> terminator_;
};

} // namespace rized
