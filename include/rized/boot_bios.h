/* Switching a port's boot code on and off. */
#ifndef RIZED_BOOT_BIOS_H
#define RIZED_BOOT_BIOS_H

#include <rized/types.h>

RIZED_BEGIN_DECLS

/**
 * Switches the boot BIOS of a port, or the network boot of a NIC function, by bit 0 of `enable`. The setting is kept
 * in flash. Waits up to three seconds for the port's semaphore.
 *
 * @return RM_STATUS_OK, also when it was so already; RM_STATUS_ERROR_INVALID_HANDLE for an unknown name;
 *         RM_STATUS_ERROR_COMMAND_UNSUPPORTED; RM_STATUS_ERROR_BUSY; RM_STATUS_ERROR_BOOT_BIOS_NOT_PRESENT;
 *         RM_STATUS_ERROR_READ_WAKEUP_PARMS, RM_STATUS_ERROR_UPDATE_WAKEUP_PARMS, RM_STATUS_ERROR_DISABLE_BOOT_BIOS or
 *         a mailbox status when the adapter fails; for a NIC function, the statuses of LRM_SetNetbootParams.
 */
RIZED_API RM_STATUS LRM_SetBootBiosState(HBA_NAME port, uint32_t enable);

/**
 * Switches the network boot of a NIC function and chooses its method. Waits for the converged-adapter daemon.
 *
 * @param parameters one of the methods that RM_ATTR_NETWORK_BOOT_METHODS lists.
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for null parameters, whatever the port;
 *         RM_STATUS_ERROR_COMMAND_UNSUPPORTED for any other kind of port;
 *         RM_STATUS_ERROR_NIC_NOT_ALLOWED for a function that may not boot; RM_STATUS_ERROR_MAL.
 */
RIZED_API RM_STATUS LRM_SetNetbootParams(HBA_NAME function, uint32_t enable, const char* parameters);

RIZED_END_DECLS

#endif
