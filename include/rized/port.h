/* A port's transceiver data and vital product data, and switching the port on and off. */
#ifndef RIZED_PORT_H
#define RIZED_PORT_H

#include <rized/transceiver.h>
#include <rized/types.h>

/** A buffer of this size holds any VPD. */
#define RM_VPD_BUFFER_SIZE 1536

/** The kind of LRM_GetVPDV2() that reads the adapter's FRU data. */
#define RM_VPD_KIND_FRU 1

/* What LRM_SetPortEnabled() has done. */
#define RM_PORT_UNCHANGED 0
#define RM_PORT_SWITCHED 1 /**< a Fibre Channel port was enabled, or a converged port enabled or disabled */
#define RM_PORT_DISABLED 5 /**< a Fibre Channel port was disabled */

RIZED_BEGIN_DECLS

/**
 * Reads the port's optical transceiver.
 *
 * @param size  in: the bytes at `data`; out: sizeof(SffData), or 0 when the transceiver cannot be read
 * @retval RM_STATUS_ERROR                      no transceiver answers
 * @retval RM_STATUS_ERROR_ARG                  a pointer is null
 * @retval RM_STATUS_ERROR_INVALID_HANDLE       no local port has this name
 * @retval RM_STATUS_ERROR_INSUFFICIENT_BUFF    `size` is below sizeof(SffData)
 * @retval RM_STATUS_ERROR_COMMAND_UNSUPPORTED  the port gives no transceiver data
 */
RIZED_API RM_STATUS LRM_GetSffData(HBA_NAME port, SffData* data, uint32_t* size);

/**
 * Reads the port's VPD as a list: each entry is two keyword bytes, a length byte and the value, and a zero byte ends
 * it.
 *
 * @param length  in: the bytes at `buffer`; out, on success: the length of the raw data, which is not that of the list
 * @retval RM_STATUS_ERROR                      the adapter failed
 * @retval RM_STATUS_ERROR_ARG                  a pointer is null
 * @retval RM_STATUS_ERROR_MORE_DATA            the raw data does not fit
 * @retval RM_STATUS_ERROR_INVALID_TAG          the data is no VPD
 * @retval RM_STATUS_ERROR_NOT_TAVRIN_PORT      no local port has this name
 * @retval RM_STATUS_ERROR_COMMAND_UNSUPPORTED  the port has no VPD
 */
RIZED_API RM_STATUS LRM_GetVPD(HBA_NAME port, uint8_t* buffer, uint32_t* length);

/**
 * LRM_GetVPD(), unless `kind` is RM_VPD_KIND_FRU. The FRU data needs a buffer of RM_VPD_BUFFER_SIZE bytes and comes as
 * ten entries of the same shape, 256 bytes in all, which `length` then tells. No zero byte ends them: raw data follows.
 *
 * @retval RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE  the buffer is too small (RM_STATUS_ERROR_ARG on a converged
 * adapter)
 * @retval RM_STATUS_ERROR_COMMAND_UNSUPPORTED       the adapter has no FRU data (or RM_STATUS_ERROR_NOT_SUPPORTED)
 */
RIZED_API RM_STATUS LRM_GetVPDV2(HBA_NAME port, uint32_t kind, uint8_t* buffer, uint32_t* length);

/**
 * Switches a physical port on or off, also across restarts. Waits for a Fibre Channel port, and resets it when its link
 * has to come back.
 *
 * @param enable  non-zero to enable
 * @param result  receives RM_PORT_UNCHANGED, RM_PORT_SWITCHED or RM_PORT_DISABLED
 * @retval RM_STATUS_ERROR_ARG                    `result` is null
 * @retval RM_STATUS_ERROR_NOT_SUPPORTED          the port or its driver cannot do this
 * @retval RM_STATUS_ERROR_LIBNQD                 the driver failed
 * @retval RM_STATUS_ERROR_BUSY                   the port stayed busy
 * @retval RM_STATUS_ERROR_PORT_HAS_BOOT_SESSION  the host may boot through this port, so it stays on
 */
RIZED_API RM_STATUS LRM_SetPortEnabled(HBA_NAME port, uint8_t enable, uint8_t* result);

RIZED_END_DECLS

#endif
