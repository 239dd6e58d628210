// The tests of one port: 32 slots that keep their results, and the order in which they run.
//
// The lock guards the slots, the queue and every change of a test's state. It is not held while a test runs, nor while
// its semaphore is waited for.
#pragma once

#include "diag/availability.h"
#include "diag/test_objects.h"
#include "frame/thread.h"

#include <array>
#include <deque>
#include <memory>

namespace rized {

class CTvnAdapterDiagnostic {
public:
    explicit CTvnAdapterDiagnostic(const DiagnosticPort& port) : port_{port} {}

    /// Slots are handed out in turn, and only that of a finished test is used again.
    RM_STATUS QueueDiagnostic(std::unique_ptr<CTvnDiagBase> test, uint8_t& slot);

    /// Runs the first waiting test on the calling thread. False when there is nothing for this thread to do.
    bool RunNextDiagnostic();

    RM_STATUS GetDiagnosticResults(uint8_t slot, rm_diag_results& results);
    RM_STATUS CancelDiagnostic(uint8_t slot);
    RM_STATUS PauseDiagnostic(uint8_t slot);
    RM_STATUS ResumeDiagnostic(uint8_t slot);
    void cancelAll();

    bool IsRunningDiagnostic() const { return running_; }
    bool DiagnosticWaiting();
    bool IsDiagnosticAvailable() const { return port_.available; }
    uint32_t GetBoardNumber() const { return static_cast<uint32_t>(port_.board); }

private:
    static constexpr uint8_t kSlots = 32;

    template <typename Operation>
    RM_STATUS onTest(uint8_t slot, Operation operation);

    const DiagnosticPort port_;
    CTvnThreadLock lock_;
    std::array<std::unique_ptr<CTvnDiagBase>, kSlots> slots_;
    uint8_t nextSlot_ = 0;
    std::deque<CTvnDiagBase*> queue_;
    bool claimed_ = false; ///< a worker is waiting for the semaphore, or running a test
    std::atomic<bool> running_ = false;
};

} // namespace rized
