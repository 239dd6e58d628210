// Each way of taking a PortLock pairs the semaphore call that takes it with the one that gives it back.
#include "frame/port_lock.h"

#include "frame/board_map.h"
#include "frame/port_semaphores.h"

namespace rized {

PortLock::PortLock(HBA_NAME port, RM_STATUS status, Release giveBack)
    : port_{port}, status_{status}, release_{status == RM_STATUS_OK ? giveBack : nullptr}
{
}

PortLock::PortLock(HBA_NAME port) : PortLock{port, acquireHbaSemaphore(port), releaseHbaSemaphore} {}

PortLock PortLock::forLongOperation(HBA_NAME port)
{
    return {port, acquireHbaSemaphoreLong(port), releaseHbaSemaphoreLong};
}

PortLock PortLock::byBoard(int board)
{
    // A board's semaphore is the one of its WWPN.
    return {mappedWwpn(board).value_or(HBA_NAME{}), acquireHbaSemaphoreByBoardNumber(board), releaseHbaSemaphore};
}

PortLock PortLock::wholeAdapter(HBA_NAME port)
{
    return {port, acquireAllAdapterSemaphores(port), releaseAllAdapterSemaphores};
}

PortLock::PortLock(PortLock&& other) noexcept
    : port_{other.port_}, status_{other.status_}, release_{std::exchange(other.release_, nullptr)}
{
}

PortLock& PortLock::operator=(PortLock&& other) noexcept
{
    if (this != &other) {
        release();
        port_ = other.port_;
        status_ = other.status_;
        release_ = std::exchange(other.release_, nullptr);
    }
    return *this;
}

RM_STATUS PortLock::release() noexcept
{
    const Release giveBack = std::exchange(release_, nullptr);
    return giveBack != nullptr ? giveBack(port_) : RM_STATUS_OK;
}

} // namespace rized
