// The entry points for virtual functions, 10GBASE-T settings and link events.
#include "api/frames.h"
#include "cnaconfig/link_events/registrations.h"
#include "cnaconfig/nic/base_t.h"
#include "cnaconfig/nic/virtual_functions.h"

#include <rized/nic.h>

using namespace rized;

RM_STATUS LRM_GetVirtualFunctionList(HBA_NAME port, RM_SRIOV_VF_ADDR_LIST* list)
{
    return logged(__func__, {list}, [&] { return CRM_GetNicSriovVfAddrList(port, *list); });
}

RM_STATUS LRM_GetVirtualFunctionProperties(HBA_NAME port, HBA_NAME virtualFunction, RM_SRIOV_VF_PROPS* properties)
{
    return logged(__func__, {properties}, [&] { return CRM_GetNicSriovVfProps(port, virtualFunction, *properties); });
}

RM_STATUS LRM_DiagSetNVP(HBA_NAME port, uint32_t nvp)
{
    return guarded([&] { return CRM_DiagSetNVP(port, nvp); });
}

RM_STATUS LRM_SetAdvertisedLineRate(HBA_NAME port, uint64_t /*rate*/)
{
    return guarded([&] { return CRM_SetAdvertisedLineRate(port); });
}

RM_STATUS LRM_RegisterForAdapterPortEvents(RM_PORT_EVENT_CALLBACK callback, HBA_NAME port, void* /*context*/,
                                           uint64_t* handle)
{
    return guarded([&] { return RegisterForAdapterPortEvents(callback, port, handle); });
}

RM_STATUS LRM_UnRegisterForAdapterPortEvents(uint64_t handle)
{
    return guarded([&] { return UnRegisterForAdapterPortEvents(handle); });
}
