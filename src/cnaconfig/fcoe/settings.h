// The FIP settings and forwarders of an FCoE function. <rized/fcoe.h> tells the statuses.
#pragma once

#include <rized/fcoe.h>

namespace rized {

RM_STATUS TVN_CNA_FCOE_GetFIPParams(HBA_NAME port, RM_FCOE_FIP_PARAMS& params);
RM_STATUS TVN_CNA_FCOE_SetFIPParams(HBA_NAME port, const RM_FCOE_FIP_PARAMS& params);

RM_STATUS TVN_CNA_FCOE_GetFCFConnectList(HBA_NAME port, RM_FCOE_FCF_CONNECT_LIST& list);
RM_STATUS TVN_CNA_FCOE_SetFCFConnectList(HBA_NAME port, RM_FCOE_FCF_CONNECT_LIST& list);

RM_STATUS TVN_CNA_FCOE_GetFcfList(HBA_NAME port, RM_FCOE_FCF_LIST& list);

} // namespace rized
