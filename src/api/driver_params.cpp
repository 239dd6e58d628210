// The entry points for driver parameters.
#include <rized/driver_params.h>

#include "api/frames.h"
#include "queries/driver/driver_type.h"
#include "queries/driver/parameter_list.h"
#include "queries/driver/parameters.h"

using namespace rized;

namespace {

RM_STATUS copyOutList(HBA_NAME port, decltype(&GetDriverParams) readList, DriverParamEntry* entries, uint32_t& count)
{
    return onPort(port, {.capability = RM_FEATURE_DRIVER_PARAMS}, [&](const OpenAdapter&) {
        if (uint32_t type = 0; GetDriverType(port, type) != RM_STATUS_OK)
            return RM_STATUS_ERROR_GET_DRIVER_TYPE;

        DriverParamList list;
        const RM_STATUS status = readList(port, list);
        if (status == RM_STATUS_ERROR_DP_IOCTL_GET)
            count = 0;
        if (status != RM_STATUS_OK)
            return status;

        const uint32_t room = std::exchange(count, list.size());
        if (room < count)
            return RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE;
        CopyDriverParams({entries, room}, list);
        return RM_STATUS_OK;
    });
}

} // namespace

RM_STATUS LRM_GetDriverType(HBA_NAME port, uint32_t* type)
{
    return direct({type},
                  [&] { return onPort(port, {}, [&](const OpenAdapter&) { return GetDriverType(port, *type); }); });
}

RM_STATUS LRM_GetDriverParams(HBA_NAME port, DriverParamEntry* entries, uint32_t* count)
{
    return direct({entries, count}, [&] { return copyOutList(port, GetDriverParams, entries, *count); });
}

RM_STATUS LRM_GetDriverParamsGlobal(HBA_NAME port, DriverParamEntry* entries, uint32_t* count)
{
    return direct({entries, count}, [&] { return copyOutList(port, GetDriverParamsGlobal, entries, *count); });
}

RM_STATUS LRM_SetDriverParam(HBA_NAME port, const char* assignment, uint32_t flags)
{
    return direct({assignment}, [&] { return SetDriverParam(port, assignment, flags); });
}
