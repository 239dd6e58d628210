// The threads of the transport.
#include "remote/oob/worker.h"

#include "base/clock.h"
#include "frame/guarded.h"

namespace rized::oob {
namespace {

// The worker whose thread this is, and which of its starts made it.
struct OwnRun {
    const Worker* worker = nullptr;
    uint64_t run = 0;
};

thread_local OwnRun ownRun;

} // namespace

bool Worker::start(std::function<void()> pass)
{
    running_ = true;
    const uint64_t run = ++run_;
    return guardedOr(false, [&] {
        thread_ = std::thread{[this, run, pass = std::move(pass)] {
            ownRun = {this, run};
            while (isRunning())
                guardedVoid(pass);
        }};
        return true;
    });
}

bool Worker::isRunning() const
{
    return running_ && (ownRun.worker != this || ownRun.run == run_);
}

void Worker::requestStop()
{
    running_ = false;
    wake();
}

void Worker::join()
{
    // The daemon's callback may end the process, and so stop the server, from the worker's own thread.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else if (thread_.joinable())
        thread_.join();
}

void Worker::rest(std::chrono::milliseconds limit)
{
    std::unique_lock lock{mutex_};
    wakeUp_.wait_for(lock, clock::blockingTime(limit), [this] { return woken_; });
    woken_ = false;
}

void Worker::wake()
{
    {
        const std::lock_guard lock{mutex_};
        woken_ = true;
    }
    wakeUp_.notify_one();
    if (watcher_ != nullptr)
        watcher_->wake();
}

void stopWorkers(std::initializer_list<Worker*> workers)
{
    for (Worker* worker : workers)
        worker->requestStop();
    for (Worker* worker : workers)
        worker->join();
}

} // namespace rized::oob
