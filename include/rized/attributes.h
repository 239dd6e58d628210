/* Attribute and statistics queries.
 *
 * A query answers with an attribute block in the caller's buffer: a uint32_t record count, then the records back to
 * back, each a 16-bit AttrId, a 16-bit value length and the value. Everything is in host byte order. A text is
 * terminated and zero-filled to a multiple of four bytes. Records are not aligned, so copy values out with memcpy. A
 * code may appear twice, and the first record counts; a value that cannot be read has no record. No block is longer
 * than 65,535 bytes, and 4096 bytes hold any block of ordinary hardware.
 *
 * Unless its comment says otherwise, a query takes the buffer's room in `*size`, and on success writes the count and
 * leaves the block's length in `*size`. On failure both words stay as they were. A null buffer or size gives
 * RM_STATUS_ERROR_ARG before the port is looked up. A query of a Fibre Channel port or an
 * FCoE function waits up to three seconds for the port's semaphore, each time it needs it. */
#ifndef RIZED_ATTRIBUTES_H
#define RIZED_ATTRIBUTES_H

#include <rized/attribute_ids.h>
#include <rized/types.h>

RIZED_BEGIN_DECLS

/**
 * Reads the adapter block of a port or converged function.
 *
 * Returns RM_STATUS_OK, RM_STATUS_ERROR_WWN_NOT_FOUND, RM_STATUS_ERROR_BUSY, RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE,
 * RM_STATUS_ERROR_ADAPTER_STOPPED for an overheated adapter, or a status of the HBA API. When the semaphore of a
 * JXI-2/3 port is lost to another user half way, the status is RM_STATUS_OK and the block ends at
 * RM_ATTR_FIRMWARE_VERSION.
 */
RIZED_API RM_STATUS LRM_GetHBAAttributes(HBA_NAME port, uint32_t* buffer, uint32_t* size);

/**
 * Reads the few adapter and port attributes that a list of the local ports needs, re-reading those of a converged
 * function however fresh they are.
 *
 * Returns what LRM_GetHBAAttributes does.
 */
RIZED_API RM_STATUS LRM_GetDiscoveryAttributes(HBA_NAME port, uint32_t* buffer, uint32_t* size);

/** Reads the port block of a port or converged function. Returns RM_STATUS_OK, or RM_STATUS_ERROR for any failure. */
RIZED_API RM_STATUS LRM_GetPortAttributes(HBA_NAME port, uint32_t* buffer, uint32_t* size);

/**
 * Reads the counters of a Fibre Channel port, an FCoE function, or any function of a 10GBASE-T port.
 *
 * Returns RM_STATUS_OK, RM_STATUS_ERROR_COMMAND_UNSUPPORTED for a port without counters, RM_STATUS_ERROR_BUSY,
 * RM_STATUS_ERROR_WWN_NOT_FOUND, RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE, or a status of the capability query or the
 * HBA API. When the semaphore is lost half way, the status is RM_STATUS_OK and the block ends at
 * RM_ATTR_STAT_INVALID_CRCS.
 */
RIZED_API RM_STATUS LRM_GetPortStatistics(HBA_NAME port, uint32_t* buffer, uint32_t* size);

/** Does nothing: the counters cannot be reset. Returns RM_STATUS_OK. */
RIZED_API RM_STATUS LRM_ResetPortStatistics(HBA_NAME port);

/** Does nothing. Returns RM_STATUS_OK. */
RIZED_API RM_STATUS LRM_QueryHBA(HBA_NAME port);

/**
 * Reads the server block, which describes the host; `port` is not looked at. Does not wait.
 *
 * Returns RM_STATUS_OK, or RM_STATUS_ERROR when the buffer is too small.
 */
RIZED_API RM_STATUS LRM_GetServerAttributes(HBA_NAME port, uint32_t* buffer, uint32_t* size);

/**
 * Reads a block with RM_ATTR_PORT_STATE and, for a converged function, RM_ATTR_PHYSICAL_PORT_STATE; 20 bytes hold it.
 * The count word is written whatever the status, if `size` has room for it.
 *
 * Returns RM_STATUS_OK, RM_STATUS_ERROR_WWN_NOT_FOUND, RM_STATUS_ERROR_BUSY, RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE
 * or a status of the HBA API.
 */
RIZED_API RM_STATUS LRM_GetPortState(HBA_NAME port, uint32_t* buffer, uint32_t size);

/**
 * Finds the first record with that code in a block that a query has filled. The block's count word is trusted.
 *
 * Returns the address of the value, inside the block and perhaps unaligned, and writes its length. Returns null when
 * there is no such record, or `block` or `length` is null. `status`, unless null, receives RM_STATUS_OK or
 * RM_STATUS_ERROR_ARG.
 */
RIZED_API const void* RM_GetAttributeValue(const void* block, AttrId id, uint16_t* length, RM_STATUS* status);

/**
 * Changes one setting: RM_ATTR_VNTAG_STATE, RM_ATTR_PFC_THROTTLE, RM_ATTR_SRIOV_STATE, RM_ATTR_ISCSI_BOOT_BIOS,
 * RM_ATTR_FEC_STATE (only the value's low byte counts) or RM_ATTR_VEPA_STATE. `value` points to a uint32_t, and
 * `length` is 4. Waits for the adapter.
 *
 * Returns RM_STATUS_ERROR_ARG for another code or length or a null value, RM_STATUS_ERROR_COMMAND_UNSUPPORTED when the
 * port has no such setting, else the outcome of the change.
 */
RIZED_API RM_STATUS LRM_SetAdapterAttribute(HBA_NAME port, AttrId id, const void* value, uint32_t length);

/*
 * The FDMI-numbered blocks of a Fibre Channel port, with the RM_FDMI_* codes.
 *
 * `records` is the byte after the block's count word, and `size` the room of the whole block, count word included. The
 * builders write the number of records to `*count` and the block's length to `*total`; storing the count in the block
 * is left to the caller.
 *
 * Each returns RM_STATUS_OK, RM_STATUS_ERROR_ARG for a null pointer, RM_STATUS_ERROR_WWN_NOT_FOUND,
 * RM_STATUS_ERROR_BUSY, RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE or a status of the HBA API.
 */

/** Builds the FDMI-numbered adapter block. */
RIZED_API RM_STATUS buildHbaAttributes2(const HBA_NAME* port, uint8_t* records, uint32_t* count, uint16_t* total,
                                        uint16_t size);

/** Builds the FDMI-numbered port block. */
RIZED_API RM_STATUS buildPortAttributes2(const HBA_NAME* port, uint8_t* records, uint32_t* count, uint16_t* total,
                                         uint16_t size);

/** Builds the FDMI-numbered statistics block; the codes from RM_FDMI_STAT_LINK_INFO on only when `extended` is 1. */
RIZED_API RM_STATUS buildPortStatistics2(const HBA_NAME* port, uint8_t* records, uint32_t* count, uint16_t* total,
                                         uint16_t size, uint32_t extended);

RIZED_END_DECLS

#endif
