/*
 * Reading, changing and restoring the world-wide names of a Fibre Channel port.
 *
 * A port has factory names, non-volatile names in flash, and on most adapters volatile names that last until the power
 * goes. A change takes effect at the next reboot; until then the port is named by the WWPN that it runs with.
 *
 * Every call here can answer RM_STATUS_ERROR_TARGET_MODE, RM_STATUS_ERROR_COMMAND_UNSUPPORTED (the port allows no name
 * changes), RM_STATUS_ERROR_NOT_TAVRIN_PORT (no local port has the name), RM_STATUS_ERROR_NULL_BUFFER (a null pointer,
 * once the port's record is found) and RM_STATUS_ERROR_WWN_MGMT_NOT_AVAIL. One that reaches the adapter can also answer
 * RM_STATUS_ERROR_ADAPTER_STOPPED, RM_STATUS_ERROR_MAILBOX_FAILED, _MAILBOX_TIMEOUT, _MAILBOX_BUSY and RM_STATUS_ERROR.
 * The first call for a port waits while its names are read from the adapter, also when a pointer is null.
 */
#ifndef RIZED_WWN_H
#define RIZED_WWN_H

#include <rized/types.h>

/** The bits of LRM_GetWWNCapability. */
enum {
    RM_WWN_CAN_CHANGE_NON_VOLATILE = 0x4,
    RM_WWN_CAN_CHANGE_VOLATILE = 0x8,
    RM_WWN_REBOOT_NEEDED = 0x1000,
    RM_WWN_RESTART_NEEDED = 0x2000,
    RM_WWN_READ_ONLY = 0x8000
};

/** The kinds of LRM_ReadWWN. */
enum {
    RM_WWN_READ_VOLATILE = 0,
    RM_WWN_READ_NON_VOLATILE = 1,
    RM_WWN_READ_FACTORY = 2,
    RM_WWN_READ_CURRENT = 3,
    RM_WWN_READ_CONFIGURED = 4 /**< the names of a change that waits for a reboot */
};

/** The types of LRM_ChangeWWN and LRM_RestoreWWN. */
enum { RM_WWN_CHANGE_VOLATILE = 0, RM_WWN_CHANGE_NON_VOLATILE = 1 };
enum { RM_WWN_RESTORE_FACTORY = 0, RM_WWN_RESTORE_NON_VOLATILE = 1 };

/** Added to a type: neither the form of the names nor their use on the SAN or by other local ports is checked. */
#define RM_WWN_SKIP_CHECKS 0x80000000u

/** Says more about the outcome, beside the status. */
typedef int32_t RM_WWN_STATUS;
enum {
    RM_WWN_STATUS_NONE = 0,
    RM_WWN_STATUS_IN_USE = 1,               /**< The port runs with the kind of names that was read. */
    RM_WWN_STATUS_NOT_IN_USE = 2,           /**< It runs with volatile names, not the non-volatile ones read. */
    RM_WWN_STATUS_CURRENT_VOLATILE = 3,     /**< The current names are volatile ones. */
    RM_WWN_STATUS_CURRENT_NON_VOLATILE = 4, /**< The current names are the non-volatile ones. */
    RM_WWN_STATUS_VOLATILE_AT_REBOOT = 5,   /**< 5 to 8: the kind of change that waits, and what for. */
    RM_WWN_STATUS_NON_VOLATILE_AT_REBOOT = 6,
    RM_WWN_STATUS_VOLATILE_AT_RESTART = 7,
    RM_WWN_STATUS_NON_VOLATILE_AT_RESTART = 8,
    RM_WWN_STATUS_NO_NAMES = 9,             /**< There are no names of that kind, and none were written. */
    RM_WWN_STATUS_DUPLICATE_CURRENT = 10,   /**< The new WWPN is in use on the SAN or by another local port. */
    RM_WWN_STATUS_EQUALS_NON_VOLATILE = 12, /**< A volatile change asked for the non-volatile names. */
    RM_WWN_STATUS_EQUALS_FACTORY = 13       /**< A volatile change asked for the factory names. */
};

RIZED_BEGIN_DECLS

/** Tells which changes the port allows and what activates them, as RM_WWN_CAN_CHANGE_* and the bits beside them. */
RIZED_API RM_STATUS LRM_GetWWNCapability(HBA_NAME port, uint32_t* capability);

/**
 * Reads one pair of names; `kind` is an RM_WWN_READ_* value, and any other reads nothing. The volatile names of a port
 * that cannot have any give RM_STATUS_ERROR_WWN_NOT_SUPPORTED.
 */
RIZED_API RM_STATUS LRM_ReadWWN(HBA_NAME port, uint32_t kind, HBA_NAME* wwpn, HBA_NAME* wwnn, RM_WWN_STATUS* detail);

/**
 * Gives the port new names. It does not wait: repeat the same call while it answers
 * RM_STATUS_ERROR_WWN_MGMT_IN_PROGRESS. The first other answer is the result, and a further call starts a new change.
 *
 * Refusals: RM_STATUS_ERROR_ILLEGAL_WWN (a malformed name), RM_STATUS_ERROR_WWN_NOT_VALID (two equal names),
 * RM_STATUS_ERROR_WWN_DUPLICATE, RM_STATUS_ERROR_WWN_NOT_SUPPORTED (a volatile change that the port cannot make, or a
 * second one before the reboot) and RM_STATUS_ERROR_BUSY (someone else holds the port). Once the adapter has taken the
 * names the change succeeds, and this process shows it as waiting, also where wwnmgmt.dat cannot record it (its
 * directory is missing, or the disk full), whatever an older wwnmgmt.dat says of the port: that is only logged, and
 * other processes then do not learn of the change. A wwnmgmt.dat that stands but cannot be read (the process has run
 * out of descriptors, say) is left as it is, with what it holds of the other ports, and the change is kept in the same
 * way; so is a change of a port whose names were first read while the file could not be, unless the file can be read
 * again when the change is asked for.
 * Another process that stores its own change meanwhile may delay the file by a few seconds, never the call.
 */
RIZED_API RM_STATUS LRM_ChangeWWN(HBA_NAME port, HBA_NAME wwpn, HBA_NAME wwnn, uint32_t type, RM_WWN_STATUS* detail);

/**
 * Makes a non-volatile change to the factory or the non-volatile names, and is repeated like LRM_ChangeWWN. A type
 * other than RM_WWN_RESTORE_* does nothing.
 */
RIZED_API RM_STATUS LRM_RestoreWWN(HBA_NAME port, uint32_t type, RM_WWN_STATUS* detail);

RIZED_END_DECLS

#endif
