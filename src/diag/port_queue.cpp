// The tests of one port.
#include "diag/port_queue.h"

#include "base/clock.h"
#include "frame/board_map.h"
#include "frame/guarded.h"
#include "frame/port_lock.h"

namespace rized {
namespace {

/// A port that has no semaphore refuses at once, and the workers must not spin.
constexpr auto kRefusedPortPause = 10ms;

std::atomic_ref<uint32_t> stateOf(CTvnDiagBase& test)
{
    return test.GetDiagResults()[&rm_diag_results::DiagState];
}

bool isFinished(CTvnDiagBase& test)
{
    return stateOf(test) == RM_DIAG_STATE_CANCELED || stateOf(test) == RM_DIAG_STATE_COMPLETE;
}

RM_STATUS statusOf(bool accepted)
{
    return accepted ? RM_STATUS_OK : RM_STATUS_ERROR;
}

PortLock waitForPort(HBA_NAME port)
{
    PortLock semaphore = PortLock::forLongOperation(port);
    if (!semaphore)
        clock::sleepFor(kRefusedPortPause);
    return semaphore;
}

void runToItsEnd(CTvnDiagBase& test, uint32_t board)
{
    const bool ended = guardedOr(false, [&] {
        test.Run(board);
        return true;
    });
    if (!ended)
        test.GetDiagResults().setStatus(RM_DIAG_STATUS_FAILED);
}

} // namespace

template <typename Operation>
RM_STATUS CTvnAdapterDiagnostic::onTest(uint8_t slot, Operation operation)
{
    const std::scoped_lock lock{lock_};
    if (slot >= kSlots || !slots_[slot])
        return RM_STATUS_ERROR_DIAG_NO_SUCH_TEST;
    return operation(*slots_[slot]);
}

RM_STATUS CTvnAdapterDiagnostic::QueueDiagnostic(std::unique_ptr<CTvnDiagBase> test, uint8_t& slot)
{
    if (!port_.available)
        return RM_STATUS_ERROR_DIAG_NOT_AVAILABLE;

    const std::scoped_lock lock{lock_};
    for (int tried = 0; tried < kSlots; ++tried) {
        slot = nextSlot_++ % kSlots;
        if (!slots_[slot] || isFinished(*slots_[slot])) {
            queue_.push_back(test.get());
            slots_[slot] = std::move(test);
            return RM_STATUS_OK;
        }
    }
    return RM_STATUS_ERROR_DIAG_QUEUE_FULL;
}

bool CTvnAdapterDiagnostic::RunNextDiagnostic()
{
    std::unique_lock lock{lock_};
    if (claimed_ || queue_.empty())
        return false;

    PortLock semaphore;
    if (queue_.front()->UseBoardLock() && port_.board < kFirstConvergedBoard) {
        claimed_ = true;
        lock.unlock();
        semaphore = waitForPort(port_.name);
        lock.lock();
        claimed_ = false;
        // The test may have been cancelled meanwhile.
        if (!semaphore || queue_.empty() || !queue_.front()->UseBoardLock())
            return true;
    }

    CTvnDiagBase& test = *queue_.front();
    queue_.pop_front();
    stateOf(test) = RM_DIAG_STATE_RUNNING;
    claimed_ = running_ = true;
    lock.unlock();

    runToItsEnd(test, GetBoardNumber());
    semaphore.release();

    // Last of all, so that a caller who sees the end finds the port free, and the slot can be used again.
    lock.lock();
    claimed_ = running_ = false;
    stateOf(test) = stateOf(test) == RM_DIAG_STATE_CANCELING ? RM_DIAG_STATE_CANCELED : RM_DIAG_STATE_COMPLETE;
    return true;
}

RM_STATUS CTvnAdapterDiagnostic::GetDiagnosticResults(uint8_t slot, rm_diag_results& results)
{
    return onTest(slot, [&](CTvnDiagBase& test) {
        results = test.GetDiagResults().copy();
        return results.DiagState <= RM_DIAG_STATE_PAUSED ? RM_STATUS_DIAG_IN_PROGRESS : RM_STATUS_OK;
    });
}

RM_STATUS CTvnAdapterDiagnostic::CancelDiagnostic(uint8_t slot)
{
    return onTest(slot, [&](CTvnDiagBase& test) {
        if (std::erase(queue_, &test) > 0)
            stateOf(test) = RM_DIAG_STATE_CANCELED;
        return statusOf(stateOf(test) > RM_DIAG_STATE_PAUSED || test.Cancel());
    });
}

RM_STATUS CTvnAdapterDiagnostic::PauseDiagnostic(uint8_t slot)
{
    return onTest(slot,
                  [](CTvnDiagBase& test) { return statusOf(stateOf(test) > RM_DIAG_STATE_RUNNING || test.Pause()); });
}

RM_STATUS CTvnAdapterDiagnostic::ResumeDiagnostic(uint8_t slot)
{
    return onTest(slot,
                  [](CTvnDiagBase& test) { return statusOf(stateOf(test) != RM_DIAG_STATE_PAUSED || test.Resume()); });
}

void CTvnAdapterDiagnostic::cancelAll()
{
    for (uint8_t slot = 0; slot < kSlots; ++slot)
        CancelDiagnostic(slot);
}

bool CTvnAdapterDiagnostic::DiagnosticWaiting()
{
    const std::scoped_lock lock{lock_};
    return !queue_.empty();
}

} // namespace rized
