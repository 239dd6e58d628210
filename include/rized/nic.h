/* The NIC functions and physical ports of converged adapters: virtual functions, 10GBASE-T settings and link events. */
#ifndef RIZED_NIC_H
#define RIZED_NIC_H

#include <rized/types.h>

/** The SR-IOV virtual functions of a NIC function. Allocate it with room for `count` entries. */
typedef struct RM_SRIOV_VF_ADDR_LIST {
    uint32_t count;    /**< in: the room, at least 1. Out: the number of virtual functions. */
    HBA_NAME entry[1]; /**< a MAC address and two zero bytes */
} RM_SRIOV_VF_ADDR_LIST;
RIZED_ASSERT_OFFSET(RM_SRIOV_VF_ADDR_LIST, entry, 4);

enum { RM_SRIOV_VF_PROPS_VERSION = 1 };

#define RM_VF_LINK_DOWN 0u
#define RM_VF_LINK_UP 1u
#define RM_VF_LINK_UNKNOWN 0xFFFFFFFFu

typedef struct RM_SRIOV_VF_PROPS {
    uint8_t version; /**< in: RM_SRIOV_VF_PROPS_VERSION */
    uint32_t flags;  /**< 0: no adapter reports any */
    uint32_t vlanId;
    uint32_t linkState; /**< RM_VF_LINK_* */
    char speed[32];     /**< "100 MBit/sec", or from 1000 on in whole "GBit/sec" */
} RM_SRIOV_VF_PROPS;
RIZED_ASSERT_OFFSET(RM_SRIOV_VF_PROPS, flags, 4);
RIZED_ASSERT_OFFSET(RM_SRIOV_VF_PROPS, vlanId, 8);
RIZED_ASSERT_OFFSET(RM_SRIOV_VF_PROPS, linkState, 12);
RIZED_ASSERT_OFFSET(RM_SRIOV_VF_PROPS, speed, 16);
RIZED_ASSERT_SIZE(RM_SRIOV_VF_PROPS, 48);

enum { RM_PORT_EVENT_LINK_UP = 1, RM_PORT_EVENT_LINK_DOWN = 2 };

typedef struct CNA_PORT_EventInfo {
    HBA_NAME port;  /**< the NIC function */
    uint32_t event; /**< RM_PORT_EVENT_* */
    uint32_t reserved;
    char text[128]; /**< "Port Connected" or "Port Disconnected" */
} CNA_PORT_EventInfo;
RIZED_ASSERT_OFFSET(CNA_PORT_EventInfo, event, 8);
RIZED_ASSERT_OFFSET(CNA_PORT_EventInfo, text, 16);
RIZED_ASSERT_SIZE(CNA_PORT_EventInfo, 144);

typedef void (*RM_PORT_EVENT_CALLBACK)(CNA_PORT_EventInfo event);

RIZED_BEGIN_DECLS

/**
 * Lists the virtual functions of a NIC function.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null list or a room of 0; RM_STATUS_ERROR_COMMAND_UNSUPPORTED when
 *         the name is no NIC function's; RM_STATUS_ERROR_MORE_DATA with the count needed; RM_STATUS_ERROR_MAL.
 */
RIZED_API RM_STATUS LRM_GetVirtualFunctionList(HBA_NAME port, RM_SRIOV_VF_ADDR_LIST* list);

/**
 * Reads one virtual function, named as in the list.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null record; RM_STATUS_ERROR_COMMAND_UNSUPPORTED when `port` is no
 *         NIC function; RM_STATUS_ERROR_BAD_VERSION, with the right version stored; RM_STATUS_ERROR_VF_NOT_FOUND;
 *         RM_STATUS_ERROR_MAL.
 */
RIZED_API RM_STATUS LRM_GetVirtualFunctionProperties(HBA_NAME port, HBA_NAME virtualFunction,
                                                     RM_SRIOV_VF_PROPS* properties);

/**
 * Tells whether the physical port of a converged function is switched on: 1 yes, 0 no, 2 the adapter does not say.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_NULL_BUFFER; RM_STATUS_ERROR_COMMAND_UNSUPPORTED for a port of another kind of
 *         adapter; RM_STATUS_ERROR_NOT_SUPPORTED for an unknown name.
 */
RIZED_API RM_STATUS TVN_CNA_GetPortEnabled(HBA_NAME port, uint8_t* enabled);

/**
 * Sets the cable's nominal velocity of propagation, by which the cable test of a 10GBASE-T port measures lengths.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_NOT_SUPPORTED when the name is no converged function's; RM_STATUS_ERROR_MAL,
 *         also for a port of another kind.
 */
RIZED_API RM_STATUS LRM_DiagSetNVP(HBA_NAME port, uint32_t nvp);

/** Applies nothing: RM_STATUS_OK for a converged function, else RM_STATUS_ERROR_NOT_SUPPORTED. */
RIZED_API RM_STATUS LRM_SetAdvertisedLineRate(HBA_NAME port, uint64_t rate);

/**
 * Has `callback` called whenever the link of a NIC function goes up or down.
 *
 * All callbacks run on one thread of the library, so a slow one delays the rest. A change within a second of the last
 * one delivered, for whichever port, is dropped. The interfaces are looked up at the first registration; a name that is
 * not among them is accepted and never gets an event. `context` is not used.
 *
 * @param handle receives the handle for LRM_UnRegisterForAdapterPortEvents.
 * @return RM_STATUS_OK; RM_STATUS_ERROR_EVENT_INVALID_CALLBACK for a null callback, then RM_STATUS_ERROR_ARG for a
 *         null handle; RM_STATUS_ERROR_EVENT_DUPLICATE_REGISTRATION when the port has a callback already;
 *         RM_STATUS_ERROR_EVENT_SUBSCRIBE; RM_STATUS_ERROR_NO_MEMORY.
 */
RIZED_API RM_STATUS LRM_RegisterForAdapterPortEvents(RM_PORT_EVENT_CALLBACK callback, HBA_NAME port, void* context,
                                                     uint64_t* handle);

/**
 * Ends a registration. The handle of the oldest one ends them all, and waits for a callback that is running, so a
 * callback cannot give it. After any other handle, an event that was already on its way may still arrive.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR for an unknown handle, and for the oldest from within a callback.
 */
RIZED_API RM_STATUS LRM_UnRegisterForAdapterPortEvents(uint64_t handle);

RIZED_END_DECLS

#endif
