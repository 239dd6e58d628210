// LLDP, DCBX and priority flow control. A getter whose read fails leaves the record alone.
#pragma once

#include <rized/dcb.h>

namespace rized {

RM_STATUS TVN_CNA_GetLldp(HBA_NAME name, RM_CEE_LLDP& lldp);
RM_STATUS TVN_CNA_SetLldp(HBA_NAME name, const RM_CEE_LLDP& lldp);

RM_STATUS TVN_CNA_GetDcbxPortVars(HBA_NAME name, RM_CEE_DCBX& dcbx);
RM_STATUS TVN_CNA_SetDcbxPortVars(HBA_NAME name, const RM_CEE_DCBX& dcbx);

RM_STATUS TVN_CNA_GetPFC(HBA_NAME name, RM_CEE_PFC& pfc, uint8_t view);
RM_STATUS TVN_CNA_SetPFC(HBA_NAME name, const RM_CEE_PFC& pfc);

} // namespace rized
