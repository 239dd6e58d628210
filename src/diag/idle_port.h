// The guard of a diagnostic read: a port that takes diagnostics and runs no test, and then its semaphore.
#pragma once

#include "access/readings.h"
#include "diag/manager.h"
#include "frame/port_lock.h"

namespace rized {

class [[nodiscard]] IdlePort {
public:
    explicit IdlePort(HBA_NAME name, RM_STATUS whenUnavailable = RM_STATUS_ERROR_DIAG_NOT_AVAILABLE) : name_{name}
    {
        const CTvnAdapterDiagnostic* const port = gMainDiagnostic.AdapterDiagnosticLookup(name);
        if (port == nullptr)
            status_ = RM_STATUS_ERROR_NOT_TAVRIN_PORT;
        else if (!port->IsDiagnosticAvailable())
            status_ = whenUnavailable;
        else if (port->IsRunningDiagnostic())
            status_ = RM_STATUS_DIAG_IN_PROGRESS;
        else
            board_ = port->GetBoardNumber();
    }

    explicit operator bool() const { return status_ == RM_STATUS_OK; }
    RM_STATUS status() const { return status_; }
    uint32_t board() const { return board_; }

    /// Takes the semaphore, unless an earlier step failed. False when either did.
    bool lock()
    {
        if (*this && !(semaphore_ = PortLock{name_}))
            status_ = RM_STATUS_ERROR_BUSY;
        return static_cast<bool>(*this);
    }

    /// The same, and then refuses an adapter that heat has stopped.
    bool lockUnlessStopped()
    {
        if (uint32_t temperature = 0; lock())
            status_ = GetBoardTemp(board_, temperature);
        return static_cast<bool>(*this);
    }

private:
    HBA_NAME name_;
    RM_STATUS status_ = RM_STATUS_OK;
    uint32_t board_ = 0;
    PortLock semaphore_;
};

} // namespace rized
