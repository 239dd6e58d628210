// Reading the function's port attributes through the HBA API, where stale data is better than none.
#include "model/cna/fcoe_port_attributes.h"

#include "frame/hba_name.h"
#include "frame/log.h"
#include "frame/open_adapter.h"
#include "frame/port_lock.h"

#include <rized/features.h>

namespace rized {
namespace {

/// How the read ended, by the number that the trace gives it.
enum class Ending { RetryFailed = 1, StillStale = 2, ReadFailed = 3, Read = 4 };

struct Outcome {
    Ending ending;
    HBA_STATUS status = HBA_STATUS_OK;
};

Outcome readAttributes(const OpenAdapter& adapter, HBA_PORTATTRIBUTES& attributes)
{
    int tries = 0;
    const HBA_STATUS status = retryIfStale(adapter, [&] {
        ++tries;
        return HBA_GetAdapterPortAttributes(adapter.handle(), 0, &attributes);
    });

    // Stale data will do, as long as there is any.
    if (status == HBA_STATUS_ERROR_STALE_DATA && isZero(toName(attributes.PortWWN)))
        return {Ending::StillStale, status};
    if (status == HBA_STATUS_OK || status == HBA_STATUS_ERROR_STALE_DATA)
        return {Ending::Read};
    return {tries == 1 ? Ending::ReadFailed : Ending::RetryFailed, status};
}

} // namespace

RM_STATUS TVN_CNA_FCOE_GetPortAttributes(HBA_NAME port, HBA_PORTATTRIBUTES& attributes)
{
    attributes = {};
    uint32_t isFcoe = 0;
    if (const RM_STATUS status = _IntGetHBAFeature(port, RM_FEATURE_IZ_FCOE, &isFcoe);
        status != RM_STATUS_OK || isFcoe != 1)
        return status;

    const OpenAdapter adapter{port};
    if (!adapter)
        return RM_STATUS_ERROR_ILLEGAL_WWN;

    traceLine(Log::Locks, "TVN_CNA_FCOE_GetPortAttributes: calling acquireHbaSemaphore: ");
    const PortLock lock{port};
    if (!lock) {
        traceLine(Log::Locks, "TVN_CNA_FCOE_GetPortAttributes: ERROR: could not acquire semaphore: ");
        trace(Log::Locks, "handle=%x", adapter.handle());
        return RM_STATUS_ERROR_BUSY;
    }

    const Outcome outcome = readAttributes(adapter, attributes);
    traceLine(Log::Locks,
              "TVN_CNA_FCOE_GetPortAttributes: calling releaseHbaSemaphore(%d): ", static_cast<int>(outcome.ending));
    return outcome.status;
}

} // namespace rized
