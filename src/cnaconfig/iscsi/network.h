// The TCP/IP settings of an iSCSI function. <rized/iscsi_network.h> describes the operations.
#pragma once

#include <rized/iscsi_network.h>

namespace rized {

RM_STATUS CRM_Ini_GetNetworkProperties(HBA_NAME port, RM_NIC_CONFIG& config);
RM_STATUS CRM_Ini_SetNetworkProperties(HBA_NAME port, const RM_NIC_CONFIG& config);
RM_STATUS CRM_Ping(HBA_NAME port, const RM_IP_INFO& address, uint8_t& answered);

} // namespace rized
