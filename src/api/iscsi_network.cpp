// Entry points for the network side of the iSCSI functions, and for bandwidth limits.
#include "api/frames.h"
#include "cnaconfig/iscsi/network.h"
#include "cnaconfig/iscsi/network_tables.h"
#include "cnaconfig/qos.h"

using namespace rized;

RM_STATUS LRM_Ini_GetNetworkProperties(HBA_NAME port, RM_NIC_CONFIG* config)
{
    return logged(__func__, {config}, [&] { return CRM_Ini_GetNetworkProperties(port, *config); });
}

RM_STATUS LRM_Ini_SetNetworkProperties(HBA_NAME port, const RM_NIC_CONFIG* config)
{
    return logged(__func__, {config}, [&] { return CRM_Ini_SetNetworkProperties(port, *config); });
}

RM_STATUS LRM_Ping(HBA_NAME port, const RM_IP_INFO* address, uint8_t* answered)
{
    return logged(__func__, {address, answered}, [&] { return CRM_Ping(port, *address, *answered); });
}

RM_STATUS LRM_Ini_GetARPTable(HBA_NAME port, RM_ARP_TABLE* list)
{
    return logged(__func__, {list}, [&] { return CRM_Ini_GetARPTable(port, *list); });
}

RM_STATUS LRM_Ini_AddARPTableEntry(HBA_NAME port, const RM_ARP_TABLE_ENTRY* entry)
{
    return logged(__func__, {entry}, [&] { return CRM_Ini_AddARPTableEntry(port, *entry); });
}

RM_STATUS LRM_Ini_DeleteARPTableEntry(HBA_NAME port, const RM_ARP_TABLE_ENTRY* entry)
{
    return logged(__func__, {entry}, [&] { return CRM_Ini_DeleteARPTableEntry(port, *entry); });
}

RM_STATUS LRM_Ini_GetRouteTable(HBA_NAME port, RM_ROUTE_TABLE* list)
{
    return loggedAs(__func__, {list}, [&] { return CRM_Ini_GetRouteTable(port, *list); }); // without a colon
}

RM_STATUS LRM_Ini_AddRouteTableEntry(HBA_NAME port, const RM_ROUTE_TABLE_ENTRY* entry)
{
    return logged(__func__, {entry}, [&] { return CRM_Ini_AddRouteTableEntry(port, *entry); });
}

RM_STATUS LRM_Ini_DeleteRouteTableEntry(HBA_NAME port, const RM_ROUTE_TABLE_ENTRY* entry)
{
    return logged(__func__, {entry}, [&] { return CRM_Ini_DeleteRouteTableEntry(port, *entry); });
}

RM_STATUS LRM_iSCSI_GetiSNSServers(HBA_NAME port, RM_ISNS_SERVER_LIST* list)
{
    return logged(__func__, {list}, [&] { return CRM_iSCSI_GetiSNSServers(port, *list); });
}

RM_STATUS LRM_iSCSI_AddiSNSServer(HBA_NAME port, const RM_IP_INFO* server)
{
    return logged(__func__, {server}, [&] { return CRM_iSCSI_AddiSNSServer(port, *server); });
}

RM_STATUS LRM_iSCSI_RemoveiSNSServer(HBA_NAME port, const RM_IP_INFO* server)
{
    return logged(__func__, {server}, [&] { return CRM_iSCSI_RemoveiSNSServer(port, *server); });
}

RM_STATUS LRM_iSCSI_GetiSNSState(HBA_NAME port, uint8_t* enabled)
{
    return logged(__func__, {enabled}, [&] { return CRM_iSCSI_GetiSNSState(port, *enabled); });
}

RM_STATUS LRM_iSCSI_SetiSNSState(HBA_NAME port, uint8_t enable)
{
    return logged(__func__, [&] { return CRM_iSCSI_SetiSNSState(port, enable != 0); });
}

RM_STATUS LRM_iSCSI_DiscoveriSNSServersViaDHCP(HBA_NAME port)
{
    return logged(__func__, [&] { return CRM_iSCSI_DiscoveriSNSServersViaDHCP(port); });
}

RM_STATUS LRM_GetQoS(HBA_NAME port, RM_QOS_INFO* qos)
{
    return logged(__func__, {qos}, [&] { return CRM_GetQoS(port, *qos); });
}

RM_STATUS LRM_SetQoS(HBA_NAME port, const RM_QOS_INFO* qos)
{
    return logged(__func__, {qos}, [&] { return CRM_SetQoS(port, *qos); });
}
