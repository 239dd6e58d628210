// The ARP table, the routes and the iSNS servers of an iSCSI function. <rized/iscsi_network.h> describes the
// operations.
#pragma once

#include <rized/iscsi_network.h>

namespace rized {

RM_STATUS CRM_Ini_GetARPTable(HBA_NAME port, RM_ARP_TABLE& list);
RM_STATUS CRM_Ini_AddARPTableEntry(HBA_NAME port, const RM_ARP_TABLE_ENTRY& entry);
RM_STATUS CRM_Ini_DeleteARPTableEntry(HBA_NAME port, const RM_ARP_TABLE_ENTRY& entry);

RM_STATUS CRM_Ini_GetRouteTable(HBA_NAME port, RM_ROUTE_TABLE& list);
RM_STATUS CRM_Ini_AddRouteTableEntry(HBA_NAME port, const RM_ROUTE_TABLE_ENTRY& entry);
RM_STATUS CRM_Ini_DeleteRouteTableEntry(HBA_NAME port, const RM_ROUTE_TABLE_ENTRY& entry);

RM_STATUS CRM_iSCSI_GetiSNSServers(HBA_NAME port, RM_ISNS_SERVER_LIST& list);
RM_STATUS CRM_iSCSI_AddiSNSServer(HBA_NAME port, const RM_IP_INFO& server);
RM_STATUS CRM_iSCSI_RemoveiSNSServer(HBA_NAME port, const RM_IP_INFO& server);
RM_STATUS CRM_iSCSI_GetiSNSState(HBA_NAME port, uint8_t& enabled);
RM_STATUS CRM_iSCSI_SetiSNSState(HBA_NAME port, bool enable);
RM_STATUS CRM_iSCSI_DiscoveriSNSServersViaDHCP(HBA_NAME port);

} // namespace rized
