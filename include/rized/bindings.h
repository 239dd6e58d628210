/* Persistent bindings, which tie a Fibre Channel target to a fixed SCSI target number of the host.
 *
 * Lists have the HBA API's layout. Where a list is read, NumberOfEntries is the room on entry and the number of entries
 * on return; with RM_STATUS_ERROR_MORE_DATA it is the number needed.
 *
 * Unless its comment says otherwise, an entry point here returns RM_STATUS_ERROR_NULL_BUFFER for a null list and
 * RM_STATUS_ERROR_ARG for a null word, both before the port is looked up,
 * RM_STATUS_ERROR_COMMAND_UNSUPPORTED for a port that maps no targets, RM_STATUS_ERROR_ILLEGAL_WWN for an unknown port
 * and RM_STATUS_ERROR_TARGET_MODE for a port in target mode, and passes on what the HBA API or the driver answers.
 * Those that ask the running driver may wait for the port's semaphore. */
#ifndef RIZED_BINDINGS_H
#define RIZED_BINDINGS_H

#include <rized/types.h>

#include <time.h> /* hbaapi.h uses struct tm without declaring it */

#include <hbaapi.h>

/** Where bindings and their settings are read from. Any other source reads nothing. */
enum { RM_BINDING_SOURCE_STORED = 0, RM_BINDING_SOURCE_DRIVER = 1 };

/** Where bindings are put. */
enum { RM_BINDING_SET_PERSISTENT = 0x1, RM_BINDING_SET_IMMEDIATE = 0x2 };

/** Beside HBA_BIND_TO_D_ID, _WWPN and _WWNN: by the loop address in the FcId field. */
#define RM_BIND_TO_ADDRESS 0x20u

/** Beside the HBA_CAN_BIND_* bits: the driver's fourth method, which binds by that address. */
#define RM_CAN_BIND_TO_ADDRESS 0x4000u

/** The `type` of an entry of LRM_GetAllNodeInfo. */
enum {
    RM_NODE_BOUND_BY_FC_ID = 0,
    RM_NODE_BOUND_BY_WWNN = 1,
    RM_NODE_BOUND_BY_WWPN = 2,
    RM_NODE_WITHOUT_SCSI_ID = 8,
    RM_NODE_BOUND_BY_ADDRESS = 0x20
};

/** The bits of its `status`. */
enum {
    RM_NODE_EXISTS = 0x1,
    RM_NODE_READY = 0x2,
    RM_NODE_LINK_DOWN = 0x4,
    RM_NODE_UNMAPPED = 0x8,   /**< the device name is that of the port */
    RM_NODE_PERSISTENT = 0x10 /**< mapped by a binding, not automatically */
};

/** LRM_GetRangeValue fills this many words. Two have a meaning, and the others are 0. */
enum { RM_RANGE_WORDS = 7, RM_RANGE_MAX_BUS = 1, RM_RANGE_MAX_TARGET = 3 };

/** What LRM_AutoPBState answers. */
#define RM_AUTO_PB_NOT_SUPPORTED 4u

RIZED_BEGIN_DECLS

/**
 * Reads the stored bindings or those that the running driver holds. The LUIDs are not written. Any other source leaves
 * the list untouched and answers RM_STATUS_OK.
 */
RIZED_API RM_STATUS LRM_GetPersistentBinding(HBA_NAME port, uint32_t source, HBA_FCPBINDING2* bindings);

/**
 * Adds bindings to the running driver, to the stored ones, or to both, as the RM_BINDING_SET_* flags say. Clear each
 * entry's `status` first: it receives that entry's outcome, and a failure in it is never overwritten by the store's
 * success.
 *
 * Returns RM_STATUS_ERROR_SET_PBIND_FAILED when no part that was asked for could be carried out.
 */
RIZED_API RM_STATUS LRM_SetPersistentBinding(HBA_NAME port, uint32_t flags, HBA_FCPBINDING2* bindings);

/** Removes stored bindings. Each entry's `status` receives its outcome. */
RIZED_API RM_STATUS LRM_RemovePersistentBinding(HBA_NAME port, HBA_FCPBINDING2* bindings);

/** Removes every stored binding of the port. */
RIZED_API RM_STATUS LRM_RemoveAllPersistentBindings(HBA_NAME port);

/** Tells the ways of binding that the driver offers, as HBA_CAN_BIND_* bits. */
RIZED_API RM_STATUS LRM_GetBindingCapability(HBA_NAME port, uint32_t* capabilities);

/**
 * Tells the method that the running driver uses, with HBA_CAN_BIND_AUTOMAP when it maps other targets by itself. The
 * stored setting cannot be read: RM_STATUS_ERROR_NOT_SUPPORTED.
 */
RIZED_API RM_STATUS LRM_GetBindingSupport(HBA_NAME port, uint32_t source, uint32_t* support);

/**
 * Stores the adapter's method (one HBA_CAN_BIND_TO_* bit, or none to keep it) and HBA_CAN_BIND_AUTOMAP in
 * /etc/tvfc.conf. Target mode is not looked at.
 *
 * Returns RM_STATUS_ERROR_ARG for other bits, RM_STATUS_ERROR_GET_DRIVER_TYPE, and RM_STATUS_ERROR when the file cannot
 * be replaced or lacks one of the adapter's two lines; the other line is then changed all the same.
 */
RIZED_API RM_STATUS LRM_SetBindingSupport(HBA_NAME port, uint32_t support);

/**
 * Lists every target that the port sees, with RM_NODE_* values in `type` and `status` and its device path.
 *
 * Also returns RM_STATUS_ERROR_BUSY and RM_STATUS_ERROR_GET_DRIVER_TYPE.
 */
RIZED_API RM_STATUS LRM_GetAllNodeInfo(HBA_NAME port, HBA_FCPBINDING2* nodes);

/**
 * Tells the highest SCSI bus and target numbers that a binding may use, in RM_RANGE_WORDS words.
 *
 * Returns RM_STATUS_OK, RM_STATUS_ERROR_ILLEGAL_WWN or a status of LRM_GetDriverType.
 */
RIZED_API RM_STATUS LRM_GetRangeValue(HBA_NAME port, uint32_t* range);

/** Binding every target automatically is not offered: returns RM_STATUS_ERROR_NOT_SUPPORTED. */
RIZED_API RM_STATUS LRM_AutoPBConfigure(HBA_NAME port, uint32_t setting);

/** Writes RM_AUTO_PB_NOT_SUPPORTED and returns RM_STATUS_OK. */
RIZED_API RM_STATUS LRM_AutoPBState(HBA_NAME port, uint32_t* state);

/** Writes nothing and returns RM_STATUS_OK. */
RIZED_API RM_STATUS Tvn_GetBindingSupport(HBA_HANDLE adapter, HBA_NAME port, uint32_t* support);

/**
 * Copies the whole entries among `length` bytes between host order and big-endian order. The two arrays may be one.
 * Returns 1, or RM_STATUS_ERROR_ARG for a null array.
 */
RIZED_API uint32_t SwapBindingData(HBA_FCPBINDINGENTRY2* destination, const HBA_FCPBINDINGENTRY2* source,
                                   uint32_t length);

RIZED_END_DECLS

#endif
