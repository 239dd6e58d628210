// Access to the result record of a running test, which other threads read, and cancel through, without a lock.
#pragma once

#include <rized/diagnostics.h>

#include <atomic>
#include <initializer_list>

namespace rized {

/// Reaches the record by atomic words only. A copy may show the counters of different moments.
class LiveResults {
public:
    using Word = uint32_t rm_diag_results::*;

    explicit LiveResults(rm_diag_results& record) : record_{&record} {}

    std::atomic_ref<uint32_t> operator[](Word word) const { return std::atomic_ref<uint32_t>{record_->*word}; }

    bool isCanceling() const { return (*this)[&rm_diag_results::DiagState] == RM_DIAG_STATE_CANCELING; }

    /// A cancel that has come in already stays in force.
    void markRunning() const
    {
        const auto state = (*this)[&rm_diag_results::DiagState];
        uint32_t seen = state;
        while (seen != RM_DIAG_STATE_CANCELING && !state.compare_exchange_weak(seen, RM_DIAG_STATE_RUNNING)) {
        }
    }

    void setStatus(RM_DIAG_STATUS status) const { (*this)[&rm_diag_results::DiagStatus] = status; }

    /// The state is read first, so the counters of a finished test are final.
    rm_diag_results copy() const
    {
        using R = rm_diag_results;
        R result{};
        for (const Word word :
             {&R::DiagState, &R::DiagTest, &R::NumCycles, &R::ComplCycles, &R::TimeToExecute, &R::DiagStatus,
              &R::AddlErrInfo, &R::CycleErrors, &R::XmitErrors, &R::RecvErrors, &R::DataMiscompares})
            result.*word = (*this)[word];
        return result;
    }

private:
    rm_diag_results* record_;
};

} // namespace rized
