// Choosing the layout for a list or a change by the port's driver type.
#include "queries/driver/parameters.h"

#include "frame/capability.h"
#include "queries/driver/conf_file.h"
#include "queries/driver/driver_type.h"
#include "queries/driver/dynamic_change.h"
#include "queries/driver/modprobe_file.h"
#include "queries/driver/parameter_list.h"

namespace rized {
namespace {

/// Succeeds only for a Linux or VMware driver.
RM_STATUS findServedType(HBA_NAME port, uint32_t& type)
{
    if (capabilityRefused(port, RM_FEATURE_DRIVER_PARAMS))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    if (const RM_STATUS status = findDriverTypeOfOpenablePort(port, type); status != RM_STATUS_OK)
        return status;
    return usesConfFile(type) || usesModuleOptions(type) ? RM_STATUS_OK : RM_STATUS_ERROR;
}

RM_STATUS listGlobalParameters(HBA_NAME port, uint32_t type, DriverParamList& list)
{
    switch (type) {
    case RM_DRIVER_LINUX:
        return GetDriverParamsGlobalLinuxV1(port, list);
    case RM_DRIVER_LINUX_MODPROBE:
        return GetDriverParamsGlobalLinuxV2(port, list);
    default:
        return selectParameters(port, ListKind::VMwareGlobal, list);
    }
}

RM_STATUS SdpLinuxDynamic(HBA_NAME port, std::string_view assignment, bool global)
{
    return global ? changeEveryBoard(assignment, DriverFamily::Linux, [](int) { return true; })
                  : changeOnePort(port, assignment, DriverFamily::Linux);
}

RM_STATUS SetDriverParamLinux(HBA_NAME port, std::string_view assignment, uint32_t flags, uint32_t type)
{
    const bool global = (flags & RM_DP_SET_GLOBAL) != 0;
    if (type == RM_DRIVER_LINUX_MODPROBE && (flags & RM_DP_SET_PERMANENT) != 0 && !global)
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    if (const RM_STATUS status = SdpLinuxDynamic(port, assignment, global); !goesOnToFile(status, flags))
        return status;
    if (!global)
        return SdpLinuxPermSpecific(port, assignment);
    return usesConfFile(type) ? SdpLinuxPermGlobalV1(port, assignment) : SdpLinuxPermGlobalV2(port, assignment);
}

} // namespace

RM_STATUS GetDriverParams(HBA_NAME port, DriverParamList& list)
{
    uint32_t type = 0;
    RM_STATUS status = findServedType(port, type);
    if (status == RM_STATUS_OK)
        status = selectParameters(port, ListKind::LinuxPort, list);
    if (status == RM_STATUS_OK)
        publishParameters(list);
    return status;
}

RM_STATUS GetDriverParamsGlobal(HBA_NAME port, DriverParamList& list)
{
    uint32_t type = 0;
    RM_STATUS status = findServedType(port, type);
    if (status == RM_STATUS_OK)
        status = listGlobalParameters(port, type, list);
    if (status == RM_STATUS_OK)
        publishParameters(list);
    return status;
}

RM_STATUS SetDriverParam(HBA_NAME port, std::string_view assignment, uint32_t flags)
{
    uint32_t type = 0;
    const RM_STATUS status = findServedType(port, type);
    return status == RM_STATUS_OK ? SetDriverParamLinux(port, assignment, flags, type) : status;
}

} // namespace rized

RM_STATUS SdpVMwarePermGlobal(HBA_NAME /*port*/, const char* /*assignment*/, uint32_t /*flags*/)
{
    return RM_STATUS_ERROR_NOT_SUPPORTED;
}

RM_STATUS SdpVMwarePermSpecific(HBA_NAME /*port*/, const char* /*assignment*/, uint32_t /*flags*/)
{
    return RM_STATUS_ERROR_NOT_SUPPORTED;
}
