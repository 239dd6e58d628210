// The guard that holds a port's semaphore, or those of a whole adapter, against every thread and process of the host.
#pragma once

#include <rized/status.h>
#include <rized/types.h>

#include <utility>

namespace rized {

/// Waits at most three seconds for each port. Not recursive: a thread that holds the port gets RM_STATUS_ERROR_BUSY.
class [[nodiscard]] PortLock {
public:
    /// Holds nothing; for a lock that is taken only on some paths.
    PortLock() = default;

    /// RM_STATUS_ERROR for a name that has no semaphore, such as that of a NIC or iSCSI function.
    explicit PortLock(HBA_NAME port);

    /// The same wait, traced as that of a long operation.
    static PortLock forLongOperation(HBA_NAME port);

    /// RM_STATUS_ERROR_INVALID_HANDLE for a board that has no semaphore.
    static PortLock byBoard(int board);

    /// Every port that shares this port's serial number, or none of them.
    static PortLock wholeAdapter(HBA_NAME port);

    PortLock(PortLock&& other) noexcept;
    PortLock& operator=(PortLock&& other) noexcept;
    ~PortLock() { release(); }

    explicit operator bool() const { return release_ != nullptr; }

    /// The outcome of the wait.
    RM_STATUS status() const { return status_; }

    /// Lets go before the end of the scope, and returns the status of that. Does nothing when nothing is held.
    RM_STATUS release() noexcept;

private:
    using Release = RM_STATUS (*)(HBA_NAME);

    PortLock(HBA_NAME port, RM_STATUS status, Release giveBack);

    HBA_NAME port_{};
    RM_STATUS status_ = RM_STATUS_ERROR;
    Release release_ = nullptr;
};

} // namespace rized
