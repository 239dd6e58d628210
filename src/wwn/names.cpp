// The name manager's one instance, behind the capability gates.
#include "wwn/names.h"

#include "frame/capability.h"
#include "wwn/manager.h"

namespace rized {
namespace {

// Its threads use the board map, the log and the semaphores, whose folders are linked earlier and so outlive it.
CTvnWWNMgmt gMainWWNMgmt;

template <typename Operation>
RM_STATUS gated(HBA_NAME port, Operation operation)
{
    if (hasCapability(port, RM_FEATURE_COMSTAR))
        return RM_STATUS_ERROR_TARGET_MODE;
    if (capabilityRefused(port, RM_FEATURE_CHANGE_WWN))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    return operation();
}

} // namespace

RM_STATUS _IntWWNMgmtAvailable(HBA_NAME port, uint32_t* version)
{
    if (capabilityRefused(port, RM_FEATURE_CHANGE_WWN))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    return gMainWWNMgmt.WWNMgmtAvailable(port, version);
}

RM_STATUS _IntWWNMgmtGetCapability(HBA_NAME port, uint32_t* capability)
{
    return gated(port, [&] { return gMainWWNMgmt.WWNMgmtGetCapability(port, capability); });
}

RM_STATUS _IntWWNMgmtRead(HBA_NAME port, uint32_t kind, HBA_NAME* wwpn, HBA_NAME* wwnn, RM_WWN_STATUS* detail)
{
    return gated(port, [&] { return gMainWWNMgmt.WWNMgmtRead(port, kind, wwpn, wwnn, detail); });
}

RM_STATUS _IntWWNMgmtChange(HBA_NAME port, HBA_NAME wwpn, HBA_NAME wwnn, uint32_t type, RM_WWN_STATUS* detail)
{
    return gated(port, [&] { return gMainWWNMgmt.WWNMgmtChange(port, {wwpn, wwnn}, type, detail); });
}

RM_STATUS _IntWWNMgmtRestore(HBA_NAME port, uint32_t type, RM_WWN_STATUS* detail)
{
    return gated(port, [&] { return gMainWWNMgmt.WWNMgmtRestore(port, type, detail); });
}

} // namespace rized
