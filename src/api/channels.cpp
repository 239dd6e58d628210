// The entry points of channel management.
#include "cnaconfig/channels/channels.h"
#include "api/frames.h"

using namespace rized;

RM_STATUS LRM_GetChannelMgmtCNAInfo(HBA_NAME port, RM_CHANNEL_MGMT_CNA_INFO* info)
{
    return logged(__func__, [&] { return CRM_GetChannelMgmtCNAInfo(port, info); });
}

RM_STATUS LRM_SetChannelMgmtCNAInfo(HBA_NAME port, const RM_CHANNEL_MGMT_CNA_INFO* info)
{
    return logged(__func__, [&] { return CRM_SetChannelMgmtCNAInfo(port, info); });
}

RM_STATUS LRM_GetChannelMgmtPortInfo(HBA_NAME port, RM_CHANNEL_MGMT_PORT_INFO* info)
{
    return logged(__func__, [&] { return CRM_GetChannelMgmtPortInfo(port, info); });
}

RM_STATUS LRM_SetChannelMgmtPortInfo(HBA_NAME port, const RM_CHANNEL_MGMT_PORT_INFO* info)
{
    return logged(__func__, [&] { return CRM_SetChannelMgmtPortInfo(port, info); });
}
