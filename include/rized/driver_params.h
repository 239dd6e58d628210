/* The parameters of the Fibre Channel driver, in the running driver and in its configuration files. */
#ifndef RIZED_DRIVER_PARAMS_H
#define RIZED_DRIVER_PARAMS_H

#include <rized/types.h>

/** No driver has more parameters than this. */
#define RM_MAX_DRIVER_PARAMS 64

typedef struct DriverParamEntry {
    char name[32]; /**< as the driver spells it, with '-' between words */
    uint32_t low;
    uint32_t high;
    uint32_t def;
    uint32_t cur;
    uint16_t exp; /**< RM_DP_EXPORTED and its neighbours */
    uint16_t dyn; /**< when a change takes effect: an RM_DP_ACTIVATION_* value */
    char desc[80];
} DriverParamEntry;
RIZED_ASSERT_OFFSET(DriverParamEntry, low, 32);
RIZED_ASSERT_OFFSET(DriverParamEntry, cur, 44);
RIZED_ASSERT_OFFSET(DriverParamEntry, exp, 48);
RIZED_ASSERT_OFFSET(DriverParamEntry, desc, 52);
RIZED_ASSERT_SIZE(DriverParamEntry, 132);

/** The same record as the Windows miniport drivers deliver it. */
typedef struct ShortDriverParamEntry {
    char name[16];
    uint32_t low;
    uint32_t high;
    uint32_t def;
    uint32_t cur;
    uint16_t exp;
    uint16_t dyn;
    char desc[80];
} ShortDriverParamEntry;
RIZED_ASSERT_OFFSET(ShortDriverParamEntry, desc, 36);
RIZED_ASSERT_SIZE(ShortDriverParamEntry, 116);

/** The bits of `exp`. */
enum {
    RM_DP_EXPORTED = 0x1,        /**< may be listed at all */
    RM_DP_HIDDEN_ON_LINUX = 0x2, /**< left out of the Linux lists */
    RM_DP_PER_PORT = 0x4,
    RM_DP_GLOBAL = 0x8
};

/** The values of `dyn` in a list. */
enum {
    RM_DP_ACTIVATION_UNKNOWN = 0, /**< in a Solaris list also: only a permanent change is possible */
    RM_DP_ACTIVATION_AT_ONCE = 1,
    RM_DP_ACTIVATION_REBOOT = 3,  /**< only a permanent change is possible */
    RM_DP_ACTIVATION_RELOAD = 4,  /**< likewise */
    RM_DP_ACTIVATION_DEFERRED = 5 /**< the running driver accepts a change and acts on it later */
};

/** The flags of a change. Without any, one port of the running driver is changed. */
enum {
    RM_DP_SET_PERMANENT = 0x1, /**< store the value in the driver's configuration file too */
    RM_DP_SET_GLOBAL = 0x2     /**< for every port */
};

/** The driver types. Only RM_DRIVER_LINUX and RM_DRIVER_LINUX_MODPROBE occur on Linux. */
enum {
    RM_DRIVER_WINDOWS_PORT = 0,
    RM_DRIVER_WINDOWS_SCSIPORT = 1,
    RM_DRIVER_WINDOWS_INBOX_FC = 2,
    RM_DRIVER_SOLARIS_TVFC = 3,
    RM_DRIVER_LINUX = 4,          /**< up to version 7, configured in /etc/tvfc.conf */
    RM_DRIVER_LINUX_MODPROBE = 5, /**< later versions, configured by module options */
    RM_DRIVER_SOLARIS_TVRNS = 6,
    RM_DRIVER_VMWARE = 7,
    RM_DRIVER_VMWARE_MODPROBE = 8,
    RM_DRIVER_SOLARIS_TVNFC = 9, /**< the target-mode driver */
    RM_DRIVER_WINDOWS_OUTBOX_FCOE = 10,
    RM_DRIVER_WINDOWS_INBOX_FCOE = 11,
    RM_DRIVER_WINDOWS_OUTBOX_FC = 12,
    RM_DRIVER_VMWARE_MODPROBE_2 = 13
};

/** The state byte of each row of a Solaris line block. */
enum { RM_ROW_UNUSED = 0, RM_ROW_TO_WRITE = 1, RM_ROW_REMOVED = 2, RM_ROW_WRITTEN = 3 };

RIZED_BEGIN_DECLS

/*
 * The four entry points below learn the driver type from the port's adapter block, so each may wait for the port's
 * semaphore. Each returns RM_STATUS_ERROR_ILLEGAL_WWN for an unknown port, and all but LRM_GetDriverType return
 * RM_STATUS_ERROR_COMMAND_UNSUPPORTED for a port without driver parameters and RM_STATUS_ERROR_DP_IOCTL_GET when the
 * driver does not deliver them. A null pointer gives RM_STATUS_ERROR_ARG before the port is looked up.
 */

/** Tells which RM_DRIVER_* type serves the port. Also returns the statuses of LRM_GetHBAAttributes. */
RIZED_API RM_STATUS LRM_GetDriverType(HBA_NAME port, uint32_t* type);

/**
 * Lists the port's parameters as the running driver has them. `*count` is the room in `entries`, and then the number of
 * parameters.
 *
 * Also returns RM_STATUS_ERROR_GET_DRIVER_TYPE, and RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE with `entries` untouched.
 */
RIZED_API RM_STATUS LRM_GetDriverParams(HBA_NAME port, DriverParamEntry* entries, uint32_t* count);

/**
 * As LRM_GetDriverParams, for the parameters that hold for every port. `cur` is what the configuration file sets; where
 * it sets nothing or cannot be read, the default.
 */
RIZED_API RM_STATUS LRM_GetDriverParamsGlobal(HBA_NAME port, DriverParamEntry* entries, uint32_t* count);

/**
 * Changes one parameter. `assignment` is "name=value": the name in any case, the value decimal, or hexadecimal after
 * "0x". `flags` are RM_DP_SET_* bits. A global change stops at the first board that refuses it; earlier boards keep the
 * new value. A permanent change of the module options starts a rebuild of the ram disk in the background.
 *
 * Also returns RM_STATUS_ERROR_PARAMETER_VALUE (no number), RM_STATUS_ERROR_DP_BAD_NAME,
 * RM_STATUS_ERROR_DP_OUT_OF_RANGE, RM_STATUS_ERROR_DP_NOT_DYNAMIC (unless permanent), RM_STATUS_ERROR_DP_IOCTL_SET,
 * RM_STATUS_ERROR_NOT_SUPPORTED (module options have no per-port values), and RM_STATUS_ERROR_DP_CONF_OPEN or
 * RM_STATUS_ERROR_DP_CONF_WRITE, after which the file is as it was and the running driver has the new value.
 */
RIZED_API RM_STATUS LRM_SetDriverParam(HBA_NAME port, const char* assignment, uint32_t flags);

/** Copies `count` entries with every number byte-reversed. The two arrays may be one; a null one does nothing. */
RIZED_API void SwapDriverParams(DriverParamEntry* destination, const DriverParamEntry* source, uint32_t count);

/** Widens `count` short records; does nothing when either array is null. */
RIZED_API void ConvertDriverParamsToGeneralFormat(DriverParamEntry* destination, const ShortDriverParamEntry* source,
                                                  uint32_t count);

/*
 * The Solaris and VMware layouts, to which no entry point leads. A null pointer gives RM_STATUS_ERROR_ARG, and
 * SolarisWriteConfFile then still frees the blocks that it was given.
 */

/** The list that was built last, by any thread. The Solaris lists deliver their result here. */
RIZED_API extern DriverParamEntry gDriverParamsBuf1[RM_MAX_DRIVER_PARAMS];

/**
 * Lists the port's parameters into gDriverParamsBuf1. Returns RM_STATUS_OK or why the driver's list is not to be had.
 */
RIZED_API RM_STATUS GetDriverParamsSolaris(HBA_NAME port, uint32_t* count);

/** Likewise for the global parameters, with the values of the driver's files. A missing file is created. */
RIZED_API RM_STATUS GetDriverParamsGlobalSolaris(HBA_NAME port, uint32_t* count);

/** As LRM_SetDriverParam, with the Solaris files. RM_STATUS_ERROR means that the driver does not tell its name. */
RIZED_API RM_STATUS SetDriverParamSolaris(HBA_NAME port, const char* assignment, uint32_t flags);

/**
 * The step of SetDriverParamSolaris that changes the running driver; a global change, on the boards of that driver.
 * Returns what LRM_SetDriverParam does for the running driver, with RM_STATUS_ERROR_INVALID_HANDLE for a port that the
 * HBA API opens but that has no board.
 */
RIZED_API RM_STATUS SdpSolarisDynamic(HBA_NAME port, const char* assignment, uint32_t flags);

/**
 * The step that stores a global value and drops the per-adapter ones. It also takes "ddi-forceattach". Returns
 * RM_STATUS_ERROR_PARAMETER_VALUE, RM_STATUS_ERROR_DP_BAD_NAME, RM_STATUS_ERROR_DP_OUT_OF_RANGE,
 * RM_STATUS_ERROR_INVALID_HANDLE, RM_STATUS_ERROR (the driver does not tell its name), and
 * RM_STATUS_ERROR_DP_CONF_OPEN or RM_STATUS_ERROR_DP_CONF_WRITE with the files as they were.
 */
RIZED_API RM_STATUS SdpSolarisPermGlobal(HBA_NAME port, const char* assignment, uint32_t flags);

/**
 * The step that stores the value of one port, or drops it when it equals the global value. Statuses as
 * SdpSolarisPermGlobal.
 */
RIZED_API RM_STATUS SdpSolarisPermSpecific(HBA_NAME port, const char* assignment, uint32_t flags);

/**
 * Reads a driver file into a line block: `*lineCount` + `extraRows` zero-terminated rows of `*rowWidth` bytes, and one
 * RM_ROW_* byte for each. `subType` is the driver type and `name` the driver's name, with "_legacy" appended for its
 * file under /kernel/drv. Give both blocks to SolarisWriteConfFile, or free() them.
 *
 * Returns RM_STATUS_OK, RM_STATUS_ERROR_DP_CONF_OPEN or RM_STATUS_ERROR_BUFFER_ALLOCATION.
 */
RIZED_API RM_STATUS SolarisReadConfFile(int32_t* lineCount, int32_t* rowWidth, char** block, uint8_t** states,
                                        uint32_t extraRows, uint8_t subType, const char* name);

/**
 * Replaces the file by the rows of a line block, each extra row next to the lines of its parameter, and keeps the old
 * file as ".old". Frees both blocks whatever happens.
 *
 * Returns RM_STATUS_OK, or RM_STATUS_ERROR_DP_CONF_WRITE with the file as it was.
 */
RIZED_API RM_STATUS SolarisWriteConfFile(int32_t lineCount, uint32_t extraRows, int32_t rowWidth, char* block,
                                         uint8_t* states, uint8_t subType, const char* name);

/** Returns 1 when the driver's file switches target mode on for any adapter, cannot be read or is not named; else 0. */
RIZED_API uint32_t isTargetModeParamEnabled(const char* driverName);

/** Returns RM_STATUS_ERROR_NOT_SUPPORTED: on VMware, LRM_SetDriverParam writes the Linux files. */
RIZED_API RM_STATUS SdpVMwarePermGlobal(HBA_NAME port, const char* assignment, uint32_t flags);

/** Likewise. */
RIZED_API RM_STATUS SdpVMwarePermSpecific(HBA_NAME port, const char* assignment, uint32_t flags);

RIZED_END_DECLS

#endif
