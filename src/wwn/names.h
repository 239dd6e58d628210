// The way to the name manager: each function passes the port's capability gates first. <rized/wwn.h> has the details.
#pragma once

#include <rized/wwn.h>

namespace rized {

RM_STATUS _IntWWNMgmtAvailable(HBA_NAME port, uint32_t* version);
RM_STATUS _IntWWNMgmtGetCapability(HBA_NAME port, uint32_t* capability);
RM_STATUS _IntWWNMgmtRead(HBA_NAME port, uint32_t kind, HBA_NAME* wwpn, HBA_NAME* wwnn, RM_WWN_STATUS* detail);
RM_STATUS _IntWWNMgmtChange(HBA_NAME port, HBA_NAME wwpn, HBA_NAME wwnn, uint32_t type, RM_WWN_STATUS* detail);
RM_STATUS _IntWWNMgmtRestore(HBA_NAME port, uint32_t type, RM_WWN_STATUS* detail);

} // namespace rized
