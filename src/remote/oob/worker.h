// A thread of the transport. It makes pass after pass, and each pass begins with a short wait for something to do.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace rized::oob {

// The longest wait between passes, and so how late a deadline or a stop can be noticed.
inline constexpr std::chrono::milliseconds kPassInterval{10};

// Its owner stops it before destroying it.
class Worker {
public:
    [[nodiscard]] bool start(std::function<void()> pass);
    void requestStop();
    void join();

    bool isRunning() const { return running_; }

    // For a pass that has no socket to wait for: returns when woken, also by a wake that came before.
    void rest(std::chrono::milliseconds limit = kPassInterval);
    void wake();

private:
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    bool woken_ = false;
};

// Stops the workers together, so that their last waits overlap.
void stopWorkers(std::initializer_list<Worker*> workers);

} // namespace rized::oob
