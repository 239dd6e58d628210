/* The logical units behind a Fibre Channel port: their mapping, their attributes, and three SCSI commands.
 *
 * A LUN is named by its target's port name and the 64-bit FcpLun of the target mapping. SCSI data is delivered as the
 * target sent it. Every call here waits for the target or the driver. A null buffer, size or list that a call reads or
 * writes gives RM_STATUS_ERROR_NULL_BUFFER from the SCSI commands and the target mapping, and RM_STATUS_ERROR_ARG from
 * LRM_GetLunAttributes. */
#ifndef RIZED_LUNS_H
#define RIZED_LUNS_H

#include <rized/types.h>

#include <time.h> /* hbaapi.h uses struct tm without declaring it */

#include <hbaapi.h>

/** The least room, in bytes, that the SCSI commands accept. */
enum {
    RM_SCSI_INQUIRY_SIZE = 252,
    RM_SCSI_CAPACITY_SIZE = 16,
    RM_SCSI_REPORT_LUNS_MIN_SIZE = 4,
    RM_SCSI_SENSE_MIN_SIZE = 18
};

RIZED_BEGIN_DECLS

/**
 * Lists the LUNs that the host has mapped through the port. NumberOfEntries is the room on entry and the number of
 * entries on return; with RM_STATUS_ERROR_MORE_DATA it is the number needed.
 *
 * Also returns RM_STATUS_ERROR_TARGET_MODE, RM_STATUS_ERROR_NULL_BUFFER, RM_STATUS_ERROR_COMMAND_UNSUPPORTED,
 * RM_STATUS_ERROR_BUFFER_ALLOCATION, RM_STATUS_ERROR_ILLEGAL_WWN or a status of the HBA API.
 */
RIZED_API RM_STATUS LRM_GetFcpTargetMapping(HBA_NAME port, HBA_FCPTARGETMAPPING* mapping);

/**
 * Reads the RM_ATTR_LUN_* block of one LUN, as <rized/attributes.h> describes. What the LUN does not answer is left
 * out, and only a disk has a capacity. When the LUN does not answer at once, the driver is made to scan for LUNs. May
 * wait for the port's semaphore.
 *
 * Returns RM_STATUS_OK, or RM_STATUS_ERROR for a port in target mode or a buffer that is too small.
 */
RIZED_API RM_STATUS LRM_GetLunAttributes(HBA_NAME port, HBA_NAME target, uint64_t lun, uint32_t* buffer,
                                         uint32_t* size);

/*
 * The SCSI commands return RM_STATUS_OK, RM_STATUS_ERROR_TARGET_MODE, RM_STATUS_ERROR_NULL_BUFFER,
 * RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE for less than the room above, RM_STATUS_ERROR_ILLEGAL_WWN for an unknown
 * port, RM_STATUS_ERROR_SCSI_CHECK_CONDITION with up to 255 bytes of sense data, or a status of the HBA API.
 */

/** Reads the standard INQUIRY data of a LUN. */
RIZED_API RM_STATUS LRM_ScsiInquiry(HBA_NAME port, HBA_NAME target, uint64_t lun, void* response, uint32_t responseSize,
                                    void* sense, uint32_t senseSize);

/**
 * Reads the capacity of a LUN as big-endian numbers: the last block address in bytes 0-3 and the block length in bytes
 * 4-7. For a larger LUN bytes 0-3 are 0xFF and bytes 8-15 hold the address, or zeros when it could not be read.
 */
RIZED_API RM_STATUS LRM_ScsiReadCapacity(HBA_NAME port, HBA_NAME target, uint64_t lun, void* response,
                                         uint32_t responseSize, void* sense, uint32_t senseSize);

/**
 * Reads a target's REPORT LUNS data. When that does not fit, only its first four bytes are written, the length of the
 * list, and the status is still RM_STATUS_OK. Data of more than 16,384 bytes gives RM_STATUS_ERROR.
 */
RIZED_API RM_STATUS LRM_ScsiReportLUNs(HBA_NAME port, HBA_NAME target, void* response, uint32_t responseSize,
                                       void* sense, uint32_t senseSize);

/*
 * The same commands through a virtual port of `port`. An unknown port gives RM_STATUS_ERROR_INVALID_HANDLE, and a
 * command that fails RM_STATUS_ERROR.
 */

/** Reads the standard INQUIRY data of a LUN. */
RIZED_API RM_STATUS LRM_VpScsiInquiry(HBA_NAME port, HBA_NAME target, HBA_NAME virtualPort, uint64_t lun,
                                      void* response, uint32_t responseSize, void* sense, uint32_t senseSize);

/**
 * Reads the eight bytes of READ CAPACITY(10), and repeats the command once after a check condition. A second one gives
 * RM_STATUS_ERROR_SCSI_CHECK_CONDITION; a status of the adapter access library is passed on.
 */
RIZED_API RM_STATUS LRM_VpScsiReadCapacity(HBA_NAME port, HBA_NAME target, HBA_NAME virtualPort, uint64_t lun,
                                           void* response, uint32_t responseSize, void* sense, uint32_t senseSize);

/** Reads a target's REPORT LUNS data; RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE when it does not fit. */
RIZED_API RM_STATUS LRM_VpScsiReportLUNs(HBA_NAME port, HBA_NAME target, HBA_NAME virtualPort, void* response,
                                         uint32_t responseSize, void* sense, uint32_t senseSize);

/** Not offered: returns RM_STATUS_ERROR, or RM_STATUS_ERROR_ILLEGAL_WWN for an unknown port. */
RIZED_API RM_STATUS LRM_GetCurrentLUNs(HBA_NAME port, void* list, uint32_t* size);

/*
 * LUN masking and rescanning are not offered. These five read only `port`, and return RM_STATUS_ERROR_TARGET_MODE for a
 * port in target mode, else RM_STATUS_ERROR_NOT_SUPPORTED.
 */

/** Would list the LUNs of a target with their masks. */
RIZED_API RM_STATUS LRM_GetLunList(HBA_NAME port, HBA_NAME target, uint32_t room, void* list);

/** Would hide or show LUNs of a target. */
RIZED_API RM_STATUS LRM_SetLunMask(HBA_NAME port, HBA_NAME target, uint32_t lunLow, uint32_t lunHigh, uint32_t count,
                                   uint32_t mask);

/** Would list the LUNs that the port shows. */
RIZED_API RM_STATUS LRM_GetLunUnMaskByHba(HBA_NAME port, uint32_t room, void* list);

/** Would list the LUNs of one target that the port shows. */
RIZED_API RM_STATUS LRM_GetLunUnMaskByTarget(HBA_NAME port, HBA_NAME target, uint32_t room, void* list);

/** Would look for new LUNs of a target. */
RIZED_API RM_STATUS LRM_RescanLuns(HBA_NAME port, HBA_NAME target);

/**
 * Converts a remote host's LUN list in place between host order and big-endian order. The list is two 32-bit words and
 * `count` entries of 12 bytes, each with a 16-bit word at its byte 8. A null list is left alone.
 */
RIZED_API void Swap_GLL_RM_LunList(void* list, uint32_t count);

RIZED_END_DECLS

#endif
