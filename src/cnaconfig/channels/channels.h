// Channel management: the adapter's multichannel mode, and the channels of one port.
#pragma once

#include <rized/channels.h>

namespace rized {

// Each logs its name before it refuses a null record with RM_STATUS_ERROR_ARG.
RM_STATUS CRM_GetChannelMgmtCNAInfo(HBA_NAME port, RM_CHANNEL_MGMT_CNA_INFO* info);
RM_STATUS CRM_SetChannelMgmtCNAInfo(HBA_NAME port, const RM_CHANNEL_MGMT_CNA_INFO* record);
RM_STATUS CRM_GetChannelMgmtPortInfo(HBA_NAME port, RM_CHANNEL_MGMT_PORT_INFO* info);
RM_STATUS CRM_SetChannelMgmtPortInfo(HBA_NAME port, const RM_CHANNEL_MGMT_PORT_INFO* info);

} // namespace rized
