// Reading a Fibre Channel port under its semaphore, with the traces that tell who took it and by which path it was
// given back.
#pragma once

#include "frame/open_adapter.h"
#include "frame/port_lock.h"

#include <optional>

namespace rized {

class TracedPortLock {
public:
    /// `handle` is the caller's handle of the HBA API, for the log.
    TracedPortLock(HBA_NAME port, const char* caller, HBA_HANDLE handle);
    TracedPortLock(const TracedPortLock&) = delete;
    TracedPortLock& operator=(const TracedPortLock&) = delete;
    ~TracedPortLock();

    explicit operator bool() const { return static_cast<bool>(lock_); }

    /// Sets what the release's trace says about the path taken.
    void markPath(const char* mark) { mark_ = mark; }

private:
    const char* caller_;
    const char* mark_ = "";
    PortLock lock_;
};

/// Holds the port's adapter of the HBA API and its semaphore. A read that gets stale data is repeated once after a
/// refresh. Every read gives RM_STATUS_ERROR_WWN_NOT_FOUND or RM_STATUS_ERROR_BUSY when the two could not be had, and
/// else the status of the HBA API.
class PortExchange {
public:
    PortExchange(HBA_NAME port, const char* caller);

    HBA_HANDLE handle() const { return adapter_.handle(); }

    /// Port attributes that are stale again count as read; adapter attributes do not.
    RM_STATUS read(HBA_ADAPTERATTRIBUTES& adapter, HBA_PORTATTRIBUTES& port);

    /// Attributes that are stale again count as read when they name the port.
    RM_STATUS read(HBA_PORTATTRIBUTES& port);

    /// Counters that are stale again count as read.
    RM_STATUS read(HBA_PORTSTATISTICS& statistics);

private:
    template <typename Read>
    HBA_STATUS attempt(const char* firstTry, const char* secondTry, Read read);

    OpenAdapter adapter_;
    std::optional<TracedPortLock> lock_;
    RM_STATUS status_ = RM_STATUS_ERROR_WWN_NOT_FOUND;
};

} // namespace rized
