/* NPIV virtual ports: further names that log in to the fabric over a physical port's link.
 *
 * `port` is the physical port and `vport` a virtual port's WWPN. The LRM_VP calls can answer
 * RM_STATUS_ERROR_TARGET_MODE, RM_STATUS_ERROR_NULL_BUFFER (a null pointer, except the name of LRM_VPCreate),
 * RM_STATUS_ERROR_INVALID_HANDLE (unknown port), RM_STATUS_ERROR_COMMAND_UNSUPPORTED or RM_STATUS_ERROR_HBA_NO_VPORTS
 * (the port has no NPIV), and RM_STATUS_ERROR. They wait for the driver. */
#ifndef RIZED_VPORTS_H
#define RIZED_VPORTS_H

#include <rized/types.h>

#include <time.h> /* hbaapi.h uses struct tm without declaring it */

#include <hbaapi.h>

/** The newest version of RM_VPORT_ATTRIBUTES. Versions 1 and 2 have the same layout, with fewer fields filled. */
enum { RM_VPORT_ATTRIBUTES_VERSION = 3 };

/** A virtual port in one of these states exists, but could not log in. */
enum { RM_VPORT_STATE_FIRST_FAILED = 3, RM_VPORT_STATE_LAST_FAILED = 7 };

/** The conditions for a new virtual port. Each bit is set when its condition is met. */
enum {
    RM_NPIV_PARAMETER_SET = 0x1,
    RM_NPIV_JXI_MODE = 0x2,
    RM_NPIV_ADAPTER_SUPPORT = 0x4,
    RM_NPIV_ADAPTER_RESOURCES = 0x8,
    RM_NPIV_LINK_UP = 0x10,
    RM_NPIV_FABRIC = 0x20,
    RM_NPIV_FABRIC_SUPPORT = 0x40,
    RM_NPIV_FABRIC_RESOURCES = 0x80
};

/** The lettered fields are the driver's own, handed on as they come. */
typedef struct RM_VPORT_ATTRIBUTES {
    uint8_t version; /**< in: the caller's, 1 to 3; out: the driver's */
    uint8_t reserved[3];
    HBA_NAME wwpn;
    HBA_NAME wwnn;
    char name[256];
    uint32_t wordA; /**< never filled */
    uint32_t wordB;
    uint8_t state; /**< 0 until the port has one */
    uint8_t byteA;
    uint8_t byteB; /**< from version 3 */
    uint8_t byteC;
    uint8_t fieldC[8];
    uint32_t wordC;       /**< never filled */
    uint8_t fieldD[8];    /**< from version 2 */
    uint32_t readyChecks; /**< from version 2: RM_NPIV_* */
} RM_VPORT_ATTRIBUTES;
RIZED_ASSERT_OFFSET(RM_VPORT_ATTRIBUTES, wwpn, 4);
RIZED_ASSERT_OFFSET(RM_VPORT_ATTRIBUTES, name, 20);
RIZED_ASSERT_OFFSET(RM_VPORT_ATTRIBUTES, state, 284);
RIZED_ASSERT_OFFSET(RM_VPORT_ATTRIBUTES, fieldD, 300);
RIZED_ASSERT_SIZE(RM_VPORT_ATTRIBUTES, 312);

typedef struct RM_VPORT_ENTRY {
    HBA_NAME wwpn;
    HBA_NAME wwnn;
    uint32_t fcId;
    uint32_t reserved;
} RM_VPORT_ENTRY;
RIZED_ASSERT_SIZE(RM_VPORT_ENTRY, 24);

typedef struct RM_VPORT_LIST {
    uint32_t count;          /**< in: the room, in entries; out: the number of virtual ports */
    RM_VPORT_ENTRY entry[1]; /**< as many as the caller has made room for */
} RM_VPORT_LIST;
RIZED_ASSERT_OFFSET(RM_VPORT_LIST, entry, 4);

RIZED_BEGIN_DECLS

/**
 * Creates a virtual port with the record's WWPN and WWNN and the symbolic name `name`, and fills the record. It waits
 * until the port has a state, at most the driver's "nodev-tmo" and one seconds. A null `name` gives RM_STATUS_ERROR_ARG
 * before any check.
 *
 * RM_STATUS_VPORT_NOT_READY: the port was created and the record filled, but it has not logged in. Refusals:
 * RM_STATUS_ERROR_VPORT_STRUCT_VERSION, _VPORT_EXISTS, _VPORT_INVALID_WWPN, _VPORT_RESOURCES, _VPORT_LINK_DOWN,
 * _INVALID_ACCESS_KEY, _NPIV_DISABLED, _JXI3_IN_USE, _HBA_RESOURCES, _NO_FABRIC, _FABRIC_NO_VPORTS, _FABRIC_RESOURCES.
 */
RIZED_API RM_STATUS LRM_VPCreate(HBA_NAME port, RM_VPORT_ATTRIBUTES* attributes, const char* name);

/**
 * Deletes a virtual port. Refusals: RM_STATUS_ERROR_VPORT_INVALID_WWPN, _VPORT_LINK_DOWN, _INVALID_ACCESS_KEY, and
 * _VPORT_THIRD_PARTY for one that other software has made.
 */
RIZED_API RM_STATUS LRM_VPDelete(HBA_NAME port, HBA_NAME vport);

/**
 * Lists the virtual ports. With RM_STATUS_ERROR_MORE_DATA the entries that fit are filled, and the count is the number
 * needed. RM_STATUS_ERROR_MALLOC: no memory for that much room.
 */
RIZED_API RM_STATUS LRM_VPList(HBA_NAME port, RM_VPORT_LIST* list);

/**
 * Lists the targets that a virtual port sees, with the statuses of LRM_VPList. The number needed includes the fabric's
 * own servers, which are then left out.
 */
RIZED_API RM_STATUS LRM_VPListTargets(HBA_NAME port, HBA_NAME vport, HBA_FCPTARGETMAPPING* targets);

/**
 * Fills the record, whose version the caller sets first. Refusals: RM_STATUS_ERROR_VPORT_STRUCT_VERSION and
 * RM_STATUS_ERROR_VPORT_INVALID_WWPN.
 */
RIZED_API RM_STATUS LRM_VPGetAttributes(HBA_NAME port, HBA_NAME vport, RM_VPORT_ATTRIBUTES* attributes);

/**
 * Gives the RM_NPIV_* conditions that are met, and 1 in `supported` when the adapter can have virtual ports. It also
 * answers for a port in target mode or without NPIV: RM_STATUS_OK, even when the driver fails (then no condition is
 * met), RM_STATUS_ERROR_NULL_BUFFER or RM_STATUS_ERROR_INVALID_HANDLE.
 */
RIZED_API RM_STATUS LRM_VPReadyStatus(HBA_NAME port, uint32_t* readyChecks, uint32_t* supported);

/**
 * Tells the names that LRM_VPAutoGenCreate would use next. They come from a counter in the adapter's flash, which the
 * first call sets up. Failures: RM_STATUS_ERROR_AUTOGEN_READ, _AUTOGEN_WRITE, and _AUTOGEN_MAXIMUM after 255 names.
 */
RIZED_API RM_STATUS LRM_VPAutoGenGetNext(HBA_NAME port, HBA_NAME* wwpn, HBA_NAME* wwnn);

/**
 * As LRM_VPCreate with the next generated names, skipping those that exist. It holds the port's semaphore
 * (RM_STATUS_ERROR_BUSY after three seconds), and can fail as LRM_VPAutoGenGetNext does.
 *
 * The name "***RESET***" starts the counter anew, and "***READONLY***" only sets it up. Both create nothing and always
 * answer RM_STATUS_ERROR.
 */
RIZED_API RM_STATUS LRM_VPAutoGenCreate(HBA_NAME port, RM_VPORT_ATTRIBUTES* attributes, const char* name);

/* The rest serves hosts of virtual machines on other platforms. Here each call answers RM_STATUS_ERROR_NOT_SUPPORTED
 * at once and touches none of its arguments. */

/** Would format a target behind a virtual port. */
RIZED_API RM_STATUS LRM_VPFormatTarget(HBA_NAME port, HBA_NAME vport, void* target);
/** Would prepare a disk behind a virtual port. */
RIZED_API RM_STATUS LRM_VPPrepareDisk(HBA_NAME port, HBA_NAME vport, void* disk);
/** Would describe the virtualisation host. */
RIZED_API RM_STATUS LRM_VMGetHostInfo(void* host);
/** Would list the virtual machines. */
RIZED_API RM_STATUS LRM_ListVM(void* machines);
/** Would describe one virtual machine. */
RIZED_API RM_STATUS LRM_GetVMInfo(const void* machine, void* information);
/** Would find the virtual machine that owns a virtual port. */
RIZED_API RM_STATUS LRM_GetVMFromVPort(HBA_NAME vport, void* machine);
/** Would find the virtual port of a virtual machine. */
RIZED_API RM_STATUS LRM_GetVPortFromVM(const void* machine, HBA_NAME* vport);

RIZED_END_DECLS

#endif
