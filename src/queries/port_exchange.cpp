// Reading a Fibre Channel port under its semaphore.
#include "queries/port_exchange.h"

#include "frame/hba_name.h"
#include "frame/log.h"

namespace rized {
namespace {

/// The driver shows each port as an adapter of its own.
constexpr HBA_UINT32 kOnlyPort = 0;

bool delivered(HBA_STATUS status)
{
    return status == HBA_STATUS_OK || status == HBA_STATUS_ERROR_STALE_DATA;
}

} // namespace

TracedPortLock::TracedPortLock(HBA_NAME port, const char* caller, HBA_HANDLE handle) : caller_{caller}
{
    traceLine(Log::Locks, "%s: calling acquireHbaSemaphore: ", caller);
    lock_ = PortLock{port};
    if (!lock_) {
        traceLine(Log::Locks, "%s: ERROR: could not acquire semaphore: ", caller);
        trace(Log::Locks, "handle=%x", handle);
    }
}

TracedPortLock::~TracedPortLock()
{
    if (lock_)
        traceLine(Log::Locks, "%s: calling releaseHbaSemaphore%s: ", caller_, mark_);
}

PortExchange::PortExchange(HBA_NAME port, const char* caller) : adapter_{port}
{
    if (adapter_)
        status_ = lock_.emplace(port, caller, adapter_.handle()) ? RM_STATUS_OK : RM_STATUS_ERROR_BUSY;
}

template <typename Read>
HBA_STATUS PortExchange::attempt(const char* firstTry, const char* secondTry, Read read)
{
    const char* mark = firstTry;
    return retryIfStale(adapter_, [&] {
        lock_->markPath(std::exchange(mark, secondTry));
        return read();
    });
}

RM_STATUS PortExchange::read(HBA_ADAPTERATTRIBUTES& adapter, HBA_PORTATTRIBUTES& port)
{
    if (status_ != RM_STATUS_OK)
        return status_;

    HBA_STATUS status = attempt("(2)", "(1)", [&] { return HBA_GetAdapterAttributes(handle(), &adapter); });
    if (status != HBA_STATUS_OK)
        return status;

    status = attempt("(4)", "(3)", [&] { return HBA_GetAdapterPortAttributes(handle(), kOnlyPort, &port); });
    if (!delivered(status))
        return status;

    lock_->markPath("(5)");
    return RM_STATUS_OK;
}

RM_STATUS PortExchange::read(HBA_PORTATTRIBUTES& port)
{
    if (status_ != RM_STATUS_OK)
        return status_;

    const HBA_STATUS status =
        attempt("(3)", "(1)", [&] { return HBA_GetAdapterPortAttributes(handle(), kOnlyPort, &port); });
    if (!delivered(status))
        return status;
    if (status == HBA_STATUS_ERROR_STALE_DATA && isZero(toName(port.PortWWN))) {
        lock_->markPath("(2)");
        return status;
    }

    lock_->markPath("(4)");
    return RM_STATUS_OK;
}

RM_STATUS PortExchange::read(HBA_PORTSTATISTICS& statistics)
{
    if (status_ != RM_STATUS_OK)
        return status_;

    const HBA_STATUS status =
        attempt(" (2)", " (1)", [&] { return HBA_GetPortStatistics(handle(), kOnlyPort, &statistics); });
    if (!delivered(status))
        return status;

    lock_->markPath(" (3)");
    return RM_STATUS_OK;
}

} // namespace rized
