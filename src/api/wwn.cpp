// Entry points for world-wide names.
#include "frame/guarded.h"
#include "wwn/names.h"

using namespace rized;

RM_STATUS LRM_GetWWNCapability(HBA_NAME port, uint32_t* capability)
{
    return guarded([&] { return _IntWWNMgmtGetCapability(port, capability); });
}

RM_STATUS LRM_ReadWWN(HBA_NAME port, uint32_t kind, HBA_NAME* wwpn, HBA_NAME* wwnn, RM_WWN_STATUS* detail)
{
    return guarded([&] { return _IntWWNMgmtRead(port, kind, wwpn, wwnn, detail); });
}

RM_STATUS LRM_ChangeWWN(HBA_NAME port, HBA_NAME wwpn, HBA_NAME wwnn, uint32_t type, RM_WWN_STATUS* detail)
{
    return guarded([&] { return _IntWWNMgmtChange(port, wwpn, wwnn, type, detail); });
}

RM_STATUS LRM_RestoreWWN(HBA_NAME port, uint32_t type, RM_WWN_STATUS* detail)
{
    return guarded([&] { return _IntWWNMgmtRestore(port, type, detail); });
}
