/*
 * The network side of an iSCSI function, which all its initiators share, and the bandwidth of converged functions.
 *
 * The statuses are those of <rized/iscsi.h>, where RM_STATUS_ERROR_NO_SUCH_ENTITY also stands for an ARP entry, route
 * or iSNS server that is not there. The lists are counted as <rized/iscsi_records.h> describes.
 */
#ifndef RIZED_ISCSI_NETWORK_H
#define RIZED_ISCSI_NETWORK_H

#include <rized/ip_address.h>
#include <rized/types.h>

enum {
    RM_ISCSI_MAX_ISNS_SERVERS = 4,
    RM_ISCSI_MAX_ARP_ENTRIES = 64,
    RM_ISCSI_MAX_ROUTES = 16,
    RM_ISCSI_MAX_VLAN_ID = 4094,
    RM_ISCSI_MAX_VLAN_PRIORITY = 7
};

enum {
    RM_NIC_SPEED_UNKNOWN = 0,
    RM_NIC_SPEED_BELOW_1MB = 1,
    RM_NIC_SPEED_BELOW_1GB = 2,
    RM_NIC_SPEED_1GB = 3,
    RM_NIC_SPEED_10GB = 4
};

enum { RM_NIC_LINK_UP = 1, RM_NIC_LINK_DOWN = 2 };

/** To the setter, an address of all 0xFF bytes means "keep". */
typedef struct RM_NIC_CONFIG {
    uint8_t MACAddress[6]; /**< read only */
    uint8_t reserved1[2];
    RM_IP_INFO InitiatorIPAddress;
    RM_IP_INFO InitiatorSubnetMask;
    RM_IP_INFO DefaultGateway;
    uint16_t MaxMTUSize; /**< read only */
    uint16_t VLANId;
    uint8_t reserved2;
    uint8_t VLANEnabled;
    uint8_t PortSpeed;    /**< read only: RM_NIC_SPEED_* */
    uint8_t PortMaxSpeed; /**< read only: RM_NIC_SPEED_* */
    uint8_t LinkStatus;   /**< read only: RM_NIC_LINK_* */
    uint8_t Priority;     /**< of the VLAN */
    uint8_t DHCPEnabled;
    uint8_t ActivePort; /**< read only */
    uint8_t reserved3;
    uint8_t IPv6Enabled;    /**< read only */
    uint8_t IPv6AutoAssign; /**< read only; a different value makes the setter apply the settings again */
    uint8_t reserved4;
    RM_IP_INFO LinkLocalAddress;
    RM_IP_INFO RoutableAddress1;
    RM_IP_INFO RoutableAddress2;
    RM_IP_INFO DefaultIPv6Gateway;
} RM_NIC_CONFIG;
RIZED_ASSERT_OFFSET(RM_NIC_CONFIG, MaxMTUSize, 68);
RIZED_ASSERT_OFFSET(RM_NIC_CONFIG, LinkLocalAddress, 84);
RIZED_ASSERT_SIZE(RM_NIC_CONFIG, 164);

typedef struct RM_ARP_TABLE_ENTRY {
    RM_IP_INFO Address; /**< IPv4 */
    uint8_t MACAddress[6];
} RM_ARP_TABLE_ENTRY;
RIZED_ASSERT_SIZE(RM_ARP_TABLE_ENTRY, 26);

typedef struct RM_ARP_TABLE {
    uint32_t count;
    uint32_t limit; /**< RM_ISCSI_MAX_ARP_ENTRIES */
    RM_ARP_TABLE_ENTRY entry[1];
} RM_ARP_TABLE;
RIZED_ASSERT_OFFSET(RM_ARP_TABLE, entry, 8);

/** An IPv4 route: the first four bytes of each address count. */
typedef struct RM_ROUTE_TABLE_ENTRY {
    uint32_t reserved;
    uint8_t Destination[16];
    uint8_t SubnetMask[16];
    uint8_t Gateway[16];
} RM_ROUTE_TABLE_ENTRY;
RIZED_ASSERT_SIZE(RM_ROUTE_TABLE_ENTRY, 52);

typedef struct RM_ROUTE_TABLE {
    uint32_t count;
    uint32_t limit; /**< RM_ISCSI_MAX_ROUTES */
    RM_ROUTE_TABLE_ENTRY entry[1];
} RM_ROUTE_TABLE;
RIZED_ASSERT_OFFSET(RM_ROUTE_TABLE, entry, 8);

typedef struct RM_ISNS_SERVER_LIST {
    uint32_t count;
    uint32_t limit; /**< RM_ISCSI_MAX_ISNS_SERVERS */
    RM_IP_INFO entry[1];
} RM_ISNS_SERVER_LIST;
RIZED_ASSERT_OFFSET(RM_ISNS_SERVER_LIST, entry, 8);

enum { RM_QOS_VERSION = 1, RM_QOS_KIND_NIC = 1, RM_QOS_KIND_ISCSI = 2 };

/** The bandwidth limits of a NIC or iSCSI function. */
typedef struct RM_QOS_INFO {
    uint16_t Version;      /**< RM_QOS_VERSION */
    uint16_t FunctionKind; /**< RM_QOS_KIND_*: which half of the union counts */
    union {
        struct {
            uint16_t MaxBitsPerSecond; /**< in units of 10 Mbit/s */
        } nic;
        struct {
            uint16_t MinBitsPerSecond; /**< in units of 100 Mbit/s */
            uint16_t MaxBitsPerSecond; /**< likewise; 0 for no limit */
            uint16_t MaxBytesPerSecond;
            uint16_t MaxIosPerSecond;
        } iscsi;
    };
} RM_QOS_INFO;
RIZED_ASSERT_OFFSET(RM_QOS_INFO, iscsi.MaxBitsPerSecond, 6);
RIZED_ASSERT_SIZE(RM_QOS_INFO, 12);

RIZED_BEGIN_DECLS

/* ---- TCP/IP ---- */

/** Reads the port's network settings. The four IPv6 addresses are filled only when it has IPv6. */
RIZED_API RM_STATUS LRM_Ini_GetNetworkProperties(HBA_NAME port, RM_NIC_CONFIG* config);

/**
 * Applies the DHCP, address and VLAN settings that differ from the port's. Also RM_STATUS_ERROR_PARAMETER_VALUE for a
 * VLAN id or priority out of range, and RM_STATUS_ERROR_DHCP_NO_ADDRESS.
 */
RIZED_API RM_STATUS LRM_Ini_SetNetworkProperties(HBA_NAME port, const RM_NIC_CONFIG* config);

/** Pings an address from the port. `answered` receives 1 when the status is RM_STATUS_OK, else 0. */
RIZED_API RM_STATUS LRM_Ping(HBA_NAME port, const RM_IP_INFO* address, uint8_t* answered);

/* ---- ARP and routes ---- */

/** Lists the port's ARP entries. */
RIZED_API RM_STATUS LRM_Ini_GetARPTable(HBA_NAME port, RM_ARP_TABLE* list);

/** Adds an ARP entry. */
RIZED_API RM_STATUS LRM_Ini_AddARPTableEntry(HBA_NAME port, const RM_ARP_TABLE_ENTRY* entry);

/** Deletes the entry with this address and this MAC. */
RIZED_API RM_STATUS LRM_Ini_DeleteARPTableEntry(HBA_NAME port, const RM_ARP_TABLE_ENTRY* entry);

/** Lists the port's routes. */
RIZED_API RM_STATUS LRM_Ini_GetRouteTable(HBA_NAME port, RM_ROUTE_TABLE* list);

/** Adds a route. */
RIZED_API RM_STATUS LRM_Ini_AddRouteTableEntry(HBA_NAME port, const RM_ROUTE_TABLE_ENTRY* entry);

/** Deletes the route with this destination, mask and gateway. */
RIZED_API RM_STATUS LRM_Ini_DeleteRouteTableEntry(HBA_NAME port, const RM_ROUTE_TABLE_ENTRY* entry);

/* ---- iSNS ---- */

/** Lists the iSNS servers. */
RIZED_API RM_STATUS LRM_iSCSI_GetiSNSServers(HBA_NAME port, RM_ISNS_SERVER_LIST* list);

/** Adds an iSNS server. One with this address, on whatever port, counts as already added. */
RIZED_API RM_STATUS LRM_iSCSI_AddiSNSServer(HBA_NAME port, const RM_IP_INFO* server);

/** Removes the first iSNS server with this address. */
RIZED_API RM_STATUS LRM_iSCSI_RemoveiSNSServer(HBA_NAME port, const RM_IP_INFO* server);

/** Tells whether targets are discovered through iSNS: 1 or 0. */
RIZED_API RM_STATUS LRM_iSCSI_GetiSNSState(HBA_NAME port, uint8_t* enabled);

/** Switches discovery through iSNS on or off. */
RIZED_API RM_STATUS LRM_iSCSI_SetiSNSState(HBA_NAME port, uint8_t enable);

/** Asks the DHCP server for iSNS servers. */
RIZED_API RM_STATUS LRM_iSCSI_DiscoveriSNSServersViaDHCP(HBA_NAME port);

/* ---- Bandwidth ---- */

/**
 * Reads the limit of a NIC function. An iSCSI function, whose limits are among its port attributes, gives
 * RM_STATUS_ERROR_COMMAND_UNSUPPORTED.
 */
RIZED_API RM_STATUS LRM_GetQoS(HBA_NAME port, RM_QOS_INFO* qos);

/**
 * Sets the limit of a NIC function. An iSCSI function's limits cannot be set: RM_STATUS_ERROR_COMMAND_UNSUPPORTED. A
 * record of the other kind gives RM_STATUS_ERROR_ILLEGAL_MAC.
 */
RIZED_API RM_STATUS LRM_SetQoS(HBA_NAME port, const RM_QOS_INFO* qos);

RIZED_END_DECLS

#endif
