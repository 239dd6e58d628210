// Growing and shrinking the pool. Workers are told to stop all together, so that their polling steps pass side by
// side; an immediate stop leaves the joins to the terminator's thread.
#include "frame/thread_pool.h"

#include <algorithm>

namespace rized {

void CTvnTpThread::Enable()
{
    enabled_ = true;
    busy_ = true;
    Signal();
}

CThreadTerminator::CThreadTerminator()
{
    Create([this] { TerminatorThreadProc(); });
}

CThreadTerminator::~CThreadTerminator()
{
    Terminate();
}

void CThreadTerminator::TerminateThread(std::unique_ptr<CTvnThread> thread)
{
    thread->TerminateImmediate();
    const std::scoped_lock lock{lock_};
    retired_.push_back(std::move(thread));
    Signal();
}

void CThreadTerminator::TerminatorThreadProc()
{
    while (WaitForSignal(kForever) && !Terminated()) {
        // The joins happen outside the lock, so that handing over the next thread never waits for one.
        std::vector<std::unique_ptr<CTvnThread>> batch;
        {
            const std::scoped_lock lock{lock_};
            batch.swap(retired_);
        }
        for (const auto& thread : batch)
            thread->WaitForTermination();
    }
}

CTvnThreadPool::~CTvnThreadPool()
{
    // Everything is told first, so that the threads' polling steps pass side by side.
    if (terminator_)
        terminator_->TerminateImmediate();
    TerminateThreads();
}

void CTvnThreadPool::AdjustThreadCount(size_t count, const Routine& routine)
{
    const std::scoped_lock lock{lock_};
    if (!terminator_)
        terminator_ = std::make_unique<CThreadTerminator>();

    count = std::min(count, kMaxWorkers);
    workers_.reserve(kMaxWorkers);
    while (workers_.size() < count) {
        auto worker = std::make_unique<CTvnTpThread>();
        // A worker without a thread would stay busy for ever; the next adjustment tries again.
        if (!worker->Create([routine, self = worker.get()] { routine(*self); }))
            return;
        workers_.push_back(std::move(worker));
    }
    joinWorkersFrom(count);
}

size_t CTvnThreadPool::threadCount() const
{
    const std::scoped_lock lock{lock_};
    return workers_.size();
}

void CTvnThreadPool::EnableThreads()
{
    const std::scoped_lock lock{lock_};
    std::ranges::for_each(workers_, &CTvnTpThread::Enable);
}

void CTvnThreadPool::DisableThreads()
{
    const std::scoped_lock lock{lock_};
    std::ranges::for_each(workers_, &CTvnTpThread::Disable);
}

bool CTvnThreadPool::AllThreadsIdle() const
{
    const std::scoped_lock lock{lock_};
    return std::ranges::all_of(workers_, &CTvnTpThread::IsIdle);
}

void CTvnThreadPool::TerminateThreads()
{
    const std::scoped_lock lock{lock_};
    joinWorkersFrom(0);
}

void CTvnThreadPool::TerminateThreadsImmediate()
{
    const std::scoped_lock lock{lock_};
    std::ranges::for_each(workers_, &CTvnTpThread::Disable);
    while (!workers_.empty()) {
        std::unique_ptr<CTvnThread> worker = std::move(workers_.back());
        workers_.pop_back();
        terminator_->TerminateThread(std::move(worker));
    }
}

void CTvnThreadPool::joinWorkersFrom(size_t first)
{
    for (size_t slot = first; slot < workers_.size(); ++slot) {
        workers_[slot]->Disable();
        workers_[slot]->TerminateImmediate();
    }
    for (; workers_.size() > first; workers_.pop_back())
        workers_.back()->WaitForTermination();
}

} // namespace rized
