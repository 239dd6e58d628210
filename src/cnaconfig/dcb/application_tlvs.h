// The application TLVs, which tell the peer which priorities carry FCoE, iSCSI and RoCE.
#pragma once

#include <rized/dcb.h>

namespace rized {

RM_STATUS TVN_CNA_GetTLV(HBA_NAME name, RM_CEE_TLV& tlvs, uint8_t view);
RM_STATUS TVN_CNA_SetTLV(HBA_NAME name, const RM_CEE_TLV& tlvs);

} // namespace rized
