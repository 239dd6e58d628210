// A thread of the transport. It makes pass after pass, and each pass begins with a short wait for something to do.
#pragma once

#include "remote/oob/socket_watcher.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace rized::oob {

// The longest wait between passes while there is work, and so how late a deadline can be noticed.
inline constexpr std::chrono::milliseconds kPassInterval{10};

// The wait of a thread that is woken for whatever it has to do. Each pass costs a switch, so an idle server makes few.
inline constexpr std::chrono::milliseconds kIdleInterval{1000};

// Its owner stops it before destroying it.
class Worker {
public:
    Worker() = default;
    // For passes that wait in `watcher` rather than in rest(), so that a wake reaches them there.
    explicit Worker(const SocketWatcher& watcher) : watcher_{&watcher} {}

    [[nodiscard]] bool start(std::function<void()> pass);
    void requestStop();
    void join();

    // Asked by the worker's own thread, false also once the worker has been started again on another: the daemon's
    // callback may stop and start the server from the old one, which then leaves as soon as its pass ends.
    bool isRunning() const;

    // For a pass that has no socket to wait for: returns when woken, also by a wake that came before.
    void rest(std::chrono::milliseconds limit = kPassInterval);
    void wake();

private:
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<uint64_t> run_{0}; // counts the starts
    const SocketWatcher* const watcher_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    bool woken_ = false;
};

// Stops the workers together, so that their last waits overlap.
void stopWorkers(std::initializer_list<Worker*> workers);

} // namespace rized::oob
