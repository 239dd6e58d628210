// Finding the PHY of a port, and setting the cable's NVP. Failures are printed with the call that failed.
#include "cnaconfig/nic/base_t.h"

#include "cnatree/base_t.h"
#include "frame/log.h"

#include <rized/model.h>

namespace rized {
namespace {

void announce(const char* operation)
{
    if (isTraced(Log::BaseT))
        rm_printf("\n%s(): executing...", operation);
}

RM_STATUS printedOnFailure(const char* operation, const char* call, RM_STATUS status)
{
    if (status != RM_STATUS_OK && isTraced(Log::BaseT))
        rm_printf("\n%s(): %s() returned %d", operation, call, status);
    return status;
}

RM_STATUS GetTags_10GBaseT(HBA_NAME name, QunaTag& port)
{
    QunaTag adapter = 0;
    return printedOnFailure(__func__, "TVN_CNA_GetPortDiscoConfigTags",
                            TvnGetCNAPortDiscoConfigTags(name, &adapter, &port));
}

} // namespace

RM_STATUS CRM_DiagSetNVP(HBA_NAME port, uint32_t nvp)
{
    announce(__func__);
    QunaTag tag = 0;
    if (const RM_STATUS status = GetTags_10GBaseT(port, tag))
        return status;
    return printedOnFailure(__func__, "MAL_10GBaseT_SetCableNVP", MAL_10GBaseT_SetCableNVP(tag, nvp));
}

RM_STATUS CRM_SetAdvertisedLineRate(HBA_NAME port)
{
    announce(__func__);
    QunaTag tag = 0;
    return GetTags_10GBaseT(port, tag);
}

} // namespace rized
