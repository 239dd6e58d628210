/*
 * The ports of this host: listing them, the summary record of one, and the ports that one sees in its fabric.
 *
 * A port has a name and a board number. Fibre Channel ports and FCoE functions are boards 0 to 255, and also have an
 * index in the HBA API; NIC functions and iSCSI logical HBAs are numbered from 256.
 *
 * A null pointer gives RM_STATUS_ERROR_ARG before any port is read, unless a comment below says otherwise.
 */
#ifndef RIZED_LOCAL_ADAPTERS_H
#define RIZED_LOCAL_ADAPTERS_H

#include <rized/types.h>

#define RM_ADAPTER_STATE_STOPPED 0xEEu

/** Names the port that a summary is read of, and receives its state. */
typedef struct RM_LOCAL_HBA_HANDLE {
    uint32_t reserved0;
    uint32_t adapterIndex; /* in: an HBA API index or a board number, as each function says */
    uint32_t present;      /* in: not 0, for RM_GetLocalAdapterInfo */
    uint32_t reserved1;
    uint32_t discoveredPorts;
    uint8_t adapterState; /* set to RM_ADAPTER_STATE_STOPPED for an overheated adapter, else left alone */
    uint8_t reserved2;
    uint8_t physicalPortState; /* converged functions, from version 3 on: RM_ATTR_PHYSICAL_PORT_STATE */
    uint8_t portState;         /* RM_ATTR_PORT_STATE */
} RM_LOCAL_HBA_HANDLE;
RIZED_ASSERT_OFFSET(RM_LOCAL_HBA_HANDLE, discoveredPorts, 16);
RIZED_ASSERT_OFFSET(RM_LOCAL_HBA_HANDLE, physicalPortState, 22);
RIZED_ASSERT_SIZE(RM_LOCAL_HBA_HANDLE, 24);

/* The parts of RM_LOCAL_HBA_INFO.family. */
#define RM_FAMILY_ID_MASK 0x00FFFFFFu
#define RM_FAMILY_TARGET_MODE 0x20000000u
#define RM_FAMILY_VALID 0x80000000u

/** The summary of a port. Unless a text is said to be terminated, one that fills its field is not. */
typedef struct RM_LOCAL_HBA_INFO {
    HBA_NAME portName;
    HBA_NAME nodeName; /* from version 3 on, the MAC address for a NIC or iSCSI function */
    HBA_NAME fabricName;
    uint32_t family;
    char hostName[32];     /* terminated */
    char manufacturer[32]; /* terminated */
    char model[80];
} RM_LOCAL_HBA_INFO;
RIZED_ASSERT_OFFSET(RM_LOCAL_HBA_INFO, family, 24);
RIZED_ASSERT_OFFSET(RM_LOCAL_HBA_INFO, manufacturer, 60);
RIZED_ASSERT_SIZE(RM_LOCAL_HBA_INFO, 172);

typedef struct RM_LOCAL_HBA_INFO_V2 {
    RM_LOCAL_HBA_INFO v1;
    char serialNumber[60];
    char portNumber[8]; /* from the VPD, in decimal */
} RM_LOCAL_HBA_INFO_V2;
RIZED_ASSERT_OFFSET(RM_LOCAL_HBA_INFO_V2, portNumber, 232);
RIZED_ASSERT_SIZE(RM_LOCAL_HBA_INFO_V2, 240);

/** Bits of RM_LOCAL_HBA_INFO_V3.flags. */
enum {
    RM_HBA_FLAG_CEE = 0x1,       /* the adapter has an FCoE ASIC */
    RM_HBA_FLAG_CONVERGED = 0x2, /* with one of the next three */
    RM_HBA_FLAG_ISCSI = 0x4,
    RM_HBA_FLAG_NIC = 0x8,
    RM_HBA_FLAG_FCOE = 0x10,
    RM_HBA_FLAG_HP_BLADE = 0x20,
    RM_HBA_FLAG_10GBASE_T = 0x40,
    RM_HBA_FLAG_BRISKO_FC = 0x80,
    RM_HBA_FLAG_PORT_LIST = 0x200, /* version 4: portList is filled */
    RM_HBA_FLAG_ROCE = 0x400
};

#define RM_PCI_NUMBER_UNKNOWN 0xFFFFu

typedef struct RM_LOCAL_HBA_INFO_V3 {
    RM_LOCAL_HBA_INFO_V2 v2;
    uint16_t physicalPort;
    uint16_t pciFunction; /* or RM_PCI_NUMBER_UNKNOWN */
    uint32_t flags;
} RM_LOCAL_HBA_INFO_V3;
RIZED_ASSERT_OFFSET(RM_LOCAL_HBA_INFO_V3, pciFunction, 242);
RIZED_ASSERT_SIZE(RM_LOCAL_HBA_INFO_V3, 248);

typedef struct RM_LOCAL_HBA_INFO_V4 {
    RM_LOCAL_HBA_INFO_V3 v3;
    uint16_t pciBus; /* or RM_PCI_NUMBER_UNKNOWN */
    char portList[32];
    uint8_t reserved[2];
} RM_LOCAL_HBA_INFO_V4;
RIZED_ASSERT_OFFSET(RM_LOCAL_HBA_INFO_V4, portList, 250);
RIZED_ASSERT_SIZE(RM_LOCAL_HBA_INFO_V4, 284);

typedef struct RM_DISCOVERED_PORT {
    HBA_NAME nodeName;
    HBA_NAME portName;
    HBA_NAME fabricName;
    uint32_t portType; /* an HBA_PORTTYPE */
} RM_DISCOVERED_PORT;
RIZED_ASSERT_SIZE(RM_DISCOVERED_PORT, 28);

typedef struct RM_DISCOVERED_PORTS {
    uint32_t count; /* in: the room; out: the entries filled, or needed */
    RM_DISCOVERED_PORT ports[];
} RM_DISCOVERED_PORTS;
RIZED_ASSERT_OFFSET(RM_DISCOVERED_PORTS, ports, 4);

typedef struct RM_NODE_ADDRESSES {
    uint32_t count; /* in: the room; out: the entries filled, or needed */
    uint32_t reserved;
    HBA_NAME names[];
} RM_NODE_ADDRESSES;
RIZED_ASSERT_OFFSET(RM_NODE_ADDRESSES, names, 8);

RIZED_BEGIN_DECLS

/** The number of adapters that the HBA API lists, those of other makers included. */
RIZED_API uint32_t RM_GetNumberOfLocalAdapters(void);

/**
 * Lists the board numbers of all local ports, ascending.
 *
 * @param count the room in `boards` on entry, the number of boards on return.
 * @return RM_STATUS_OK; RM_STATUS_ERROR_MORE_DATA with nothing listed; RM_STATUS_ERROR for a null pointer.
 */
RIZED_API RM_STATUS RM_GetAllLocalHBAInstances(uint32_t* count, uint32_t* boards);

/** Lists the names of all local ports in board order; RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE when they do not fit. */
RIZED_API RM_STATUS LRM_GetAllNodeAddr(HBA_NAME unused, RM_NODE_ADDRESSES* list);

/** Gives the name of a board; a status other than RM_STATUS_OK for a number that no board has. */
RIZED_API RM_STATUS LRM_svxGetAdapterWwn(HBA_NAME unused, uint32_t board, HBA_NAME* name);

/** Gives the board number of a port; 0 and RM_STATUS_ERROR_INVALID_HANDLE for an unknown name. */
RIZED_API RM_STATUS LRM_svxGetAdapterDriverDeviceInstance(HBA_NAME port, uint32_t* board);

/** Writes 1 for a port of this host, else 0; RM_STATUS_ERROR_ARG for a null pointer. */
RIZED_API RM_STATUS RM_IsLocalHBA(HBA_NAME port, uint32_t* isLocal);

/** RM_STATUS_OK for a port of this host, whose mode never changes; else RM_STATUS_ERROR_LOCAL_ONLY. */
RIZED_API RM_STATUS RM_UpdateTargetMode(HBA_NAME port);

/**
 * Reads the summary of the port whose HBA API index is in the handle. Waits up to three seconds for its semaphore.
 *
 * @return RM_STATUS_OK, also for an overheated adapter; RM_STATUS_ERROR_NO_LOCAL_HBA; RM_STATUS_ERROR_ARG for a null;
 *         RM_STATUS_ERROR, with only the port name, host name and manufacturer filled, when the family is not known;
 *         or a status of LRM_GetDiscoveryAttributes.
 */
RIZED_API RM_STATUS RM_GetLocalHBAInfo(RM_LOCAL_HBA_HANDLE* handle, RM_LOCAL_HBA_INFO* info);

/** As RM_GetLocalHBAInfo. */
RIZED_API RM_STATUS RM_GetLocalHBAInfoV2(RM_LOCAL_HBA_HANDLE* handle, RM_LOCAL_HBA_INFO_V2* info);

/** As RM_GetLocalHBAInfo, but the handle holds a board number, so NIC and iSCSI functions can be read too. */
RIZED_API RM_STATUS RM_GetLocalHBAInfoV3(RM_LOCAL_HBA_HANDLE* handle, RM_LOCAL_HBA_INFO_V3* info);

/** As RM_GetLocalHBAInfoV3. */
RIZED_API RM_STATUS RM_GetLocalHBAInfoV4(RM_LOCAL_HBA_HANDLE* handle, RM_LOCAL_HBA_INFO_V4* info);

/**
 * Reads the first version of the summary straight from the HBA API, without waiting for the port. The handle holds an
 * HBA API index.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_NO_LOCAL_HBA when the handle's `present` is 0; RM_STATUS_ERROR_NOT_TAVRIN_PORT;
 *         RM_STATUS_ERROR_INVALID_HANDLE for an unknown index; RM_STATUS_ERROR_ARG for a null; a status of the HBA API.
 */
RIZED_API RM_STATUS RM_GetLocalAdapterInfo(RM_LOCAL_HBA_HANDLE* handle, RM_LOCAL_HBA_INFO* info);

/**
 * Lists the ports that a board has discovered, without the virtual ones. The room must hold them all, those included.
 * Takes the port's semaphore once for each, and pauses 10 ms after each.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_MORE_DATA; RM_STATUS_ERROR_PARTIAL_DATA when a port could not be read and was
 *         left out; RM_STATUS_ERROR_NOT_TAVRIN_PORT for a board that the HBA API does not list; RM_STATUS_ERROR_BUSY;
 *         RM_STATUS_ERROR_NULL_BUFFER for a null list; or a status of the HBA API, with a complete list when only the
 *         fabric's name server failed.
 */
RIZED_API RM_STATUS RM_GetAllDiscoveredPortsInfo(int32_t board, RM_DISCOVERED_PORTS* list);

/**
 * Copies the model name of an RM_LOCAL_HBA_INFO.family word into a buffer as large as RM_LOCAL_HBA_INFO.model;
 * RM_STATUS_ERROR_ARG and an empty text for a family that has none.
 */
RIZED_API RM_STATUS RM_GetAdapterType(uint32_t family, char* model);

/** RM_STATUS_OK for a well-formed world-wide name; RM_STATUS_ERROR_ILLEGAL_WWN for any other, and for null. */
RIZED_API RM_STATUS RM_ValidateWwn(const HBA_NAME* wwn);

/**
 * Copies the keyword and the value of one entry of a list that LRM_GetVPD gave. Start with the list itself.
 *
 * @return the next entry; null at the end of the list, when the rooms are below 4 and 256 bytes, and for a null
 *         pointer.
 */
RIZED_API const uint8_t* RM_GetNextVpdEntry(const uint8_t* entry, char* keyword, uint32_t keywordSize, char* value,
                                            uint32_t valueSize);

/** 1 when the converged adapters show that the host is a virtual machine, else 0. */
RIZED_API uint32_t RM_RunningInVM(void);

RIZED_END_DECLS

#endif
