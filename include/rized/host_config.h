/*
 * The host's remote-management settings, for the programs that serve or configure remote management.
 *
 * All but the TCP port live in /etc/tavrinRMConfig. A getter that finds no value records the default there. They return
 * RM_STATUS_OK or, with a message on standard output, RM_STATUS_ERROR_OPENING_RESOURCE; a null pointer gives
 * RM_STATUS_ERROR_ARG before any file is opened. None needs LRM_InitLib, and
 * none takes a lock: two writers must not run at once.
 */
#ifndef RIZED_HOST_CONFIG_H
#define RIZED_HOST_CONFIG_H

#include <rized/types.h>

#define RM_HOST_ADDRESS_SIZE 256
#define RM_DEFAULT_TCP_PORT 23333

RIZED_BEGIN_DECLS

/** 1 when ServerRemoteOperation is "enabled", else 0 (the default). */
RIZED_API RM_STATUS getServerOperatingMode(uint32_t* enabled);

/** 0 when ManagementHost is "false" (the default), else 1. */
RIZED_API RM_STATUS getManagementHostMode(uint32_t* isManagementHost);

/** Sets ManagementHost to "true" for any flag but 0. */
RIZED_API RM_STATUS setManagementHostMode(const uint32_t* isManagementHost);

/** 1 when ExclusiveHostMgmnt is "true", else 0 (the default). */
RIZED_API RM_STATUS getExclusiveHostMgmnt(uint32_t* exclusive);

/** Sets ExclusiveHostMgmnt to "true" for any flag but 0. */
RIZED_API RM_STATUS setExclusiveHostMgmnt(const uint32_t* exclusive);

/** Copies the management host's address, or an empty text, into a buffer of RM_HOST_ADDRESS_SIZE bytes. */
RIZED_API RM_STATUS getMgmntHostIpAddress(char* address);

/**
 * Records the management host's address. A text with a line feed, or of more than 235 characters, is refused with
 * RM_STATUS_ERROR_OPENING_RESOURCE, as a file that cannot be written is.
 */
RIZED_API RM_STATUS setMgmntHostIpAddress(const char* address);

/**
 * Reads the server's port from the TcpSocketPortNumber line of /etc/tavrinDiscConfig; RM_DEFAULT_TCP_PORT without one.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_READING_RESOURCE without such a line; RM_STATUS_ERROR_FILE_NOT_FOUND without
 *         the file; RM_STATUS_ERROR_EXCEEDS_MAXIMUM for a number that is neither 0 nor between 1024 and 65535.
 */
RIZED_API RM_STATUS getTcpPortNumber(uint16_t* port);

RIZED_END_DECLS

#endif
