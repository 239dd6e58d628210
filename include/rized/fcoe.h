/* The FIP settings of an FCoE function, and the forwarders (FCFs) that it knows. */
#ifndef RIZED_FCOE_H
#define RIZED_FCOE_H

#include <rized/types.h>

typedef struct RM_FCOE_FIP_PARAMS {
    uint8_t version; /**< set by a read, ignored by a write */
    uint8_t reserved[3];
    uint8_t FCMap[3];  /**< the prefix of the MAC addresses that the fabric provides */
    uint8_t VLanValid; /**< non-zero when VLanId holds */
    uint16_t VLanId;
} RM_FCOE_FIP_PARAMS;
RIZED_ASSERT_OFFSET(RM_FCOE_FIP_PARAMS, FCMap, 4);
RIZED_ASSERT_OFFSET(RM_FCOE_FIP_PARAMS, VLanId, 8);
RIZED_ASSERT_SIZE(RM_FCOE_FIP_PARAMS, 10);

/* The flags of a connect entry. Only the low 16 bits reach the adapter. */
#define RM_FCF_CONNECT_ALWAYS 0x06u /**< set by every write */
#define RM_FCF_CONNECT_FABRIC_NAME 0x08u
#define RM_FCF_CONNECT_SWITCH_NAME 0x10u

/** A name of eight 0xFF bytes is no name. */
typedef struct RM_FCOE_FCF_CONNECT_ENTRY {
    uint32_t flags;
    uint16_t vlan_id;
    uint8_t reserved1[2];
    uint8_t fabric_name[8];
    uint8_t switch_name[8];
    uint8_t reserved2[4];
} RM_FCOE_FCF_CONNECT_ENTRY;
RIZED_ASSERT_OFFSET(RM_FCOE_FCF_CONNECT_ENTRY, fabric_name, 8);
RIZED_ASSERT_OFFSET(RM_FCOE_FCF_CONNECT_ENTRY, switch_name, 16);
RIZED_ASSERT_SIZE(RM_FCOE_FCF_CONNECT_ENTRY, 28);

/** The fabric and switch that the function is told to log into. */
typedef struct RM_FCOE_FCF_CONNECT_LIST {
    uint8_t version;
    uint8_t numberOfEntries;
    uint8_t maxNumOfEntries;
    uint8_t reserved;
    RM_FCOE_FCF_CONNECT_ENTRY entry[1]; /**< the adapter keeps one */
} RM_FCOE_FCF_CONNECT_LIST;
RIZED_ASSERT_OFFSET(RM_FCOE_FCF_CONNECT_LIST, entry, 4);
RIZED_ASSERT_SIZE(RM_FCOE_FCF_CONNECT_LIST, 32);

/** What a forwarder advertises. The reserved bytes are left alone. */
typedef struct RM_FCOE_FCF_ENTRY {
    uint8_t fabric_name[8];
    uint8_t switch_name[8];
    uint8_t Mac[6];
    uint16_t State;
    uint8_t data[512];
    uint8_t FCMap[3];
    uint8_t reserved1;
    uint32_t LKA_Period; /**< the keep-alive period */
    uint8_t reserved2[2];
    uint16_t Priority;
    uint8_t reserved3[4];
} RM_FCOE_FCF_ENTRY;
RIZED_ASSERT_OFFSET(RM_FCOE_FCF_ENTRY, State, 22);
RIZED_ASSERT_OFFSET(RM_FCOE_FCF_ENTRY, FCMap, 536);
RIZED_ASSERT_OFFSET(RM_FCOE_FCF_ENTRY, LKA_Period, 540);
RIZED_ASSERT_OFFSET(RM_FCOE_FCF_ENTRY, Priority, 546);
RIZED_ASSERT_SIZE(RM_FCOE_FCF_ENTRY, 552);

typedef struct RM_FCOE_FCF_LIST {
    uint32_t count; /**< in: the entries that the caller has room for; out: those written */
    uint32_t ActiveFCFs;
    RM_FCOE_FCF_ENTRY entry[1]; /**< as many as the caller allocates */
} RM_FCOE_FCF_LIST;
RIZED_ASSERT_OFFSET(RM_FCOE_FCF_LIST, entry, 8);

RIZED_BEGIN_DECLS

/*
 * None of these waits for the port. They share these statuses:
 *
 *   RM_STATUS_ERROR_ARG                  the record is null; nothing is sent
 *   RM_STATUS_ERROR_ILLEGAL_WWN          no local port has this name
 *   RM_STATUS_ERROR_COMMAND_UNSUPPORTED  not an FCoE function
 *
 * All but LRM_CNA_FCOE_GetFcfList() pass a failure of the adapter access library on as it is; a read then leaves its
 * record alone.
 */

/** Reads the FC-MAP and the VLAN. */
RIZED_API RM_STATUS LRM_CNA_FCOE_GetFIPParams(HBA_NAME port, RM_FCOE_FIP_PARAMS* params);

/** Sets the FC-MAP and the VLAN. */
RIZED_API RM_STATUS LRM_CNA_FCOE_SetFIPParams(HBA_NAME port, const RM_FCOE_FIP_PARAMS* params);

/** Reads the connect list. An empty one comes with no names and VLAN 0. */
RIZED_API RM_STATUS LRM_CNA_FCOE_GetFCFConnectList(HBA_NAME port, RM_FCOE_FCF_CONNECT_LIST* list);

/**
 * Writes the connect list, and leaves the flags that were sent in the caller's record. The flag of a name follows the
 * name, unless RM_ValidateWwn() refuses that.
 */
RIZED_API RM_STATUS LRM_CNA_FCOE_SetFCFConnectList(HBA_NAME port, RM_FCOE_FCF_CONNECT_LIST* list);

/**
 * Lists the forwarders that the function has discovered, as far as there is room.
 *
 * @retval RM_STATUS_ERROR_LIBNQD  the adapter access library failed; only the count is written, as it left it
 */
RIZED_API RM_STATUS LRM_CNA_FCOE_GetFcfList(HBA_NAME port, RM_FCOE_FCF_LIST* list);

RIZED_END_DECLS

#endif
