/*
 * DH-CHAP authentication between a Fibre Channel port and its peers. The driver keeps the settings and does the work.
 *
 * Each function waits up to three seconds for the port's semaphore and returns RM_STATUS_OK,
 * RM_STATUS_ERROR_INVALID_HANDLE for an unknown name, RM_STATUS_ERROR_COMMAND_UNSUPPORTED for a port without DH-CHAP,
 * RM_STATUS_ERROR_BUSY, or the driver's verdict: an RM_STATUS_AUTH_* value, RM_STATUS_ERROR_NOT_PRIVILEGED, or
 * RM_STATUS_ERROR for any other code of the driver. Its codes 0x8004 to 0x8011 become
 * RM_STATUS_AUTH_DRIVER_FIRST to RM_STATUS_AUTH_DRIVER_LAST in order, so that 0x8005 reads as 72, the number of
 * RM_STATUS_ERROR_WWN_NOT_FOUND. The records are handed to the driver as they are; a null one gives RM_STATUS_ERROR_ARG
 * before the port is looked up, but for a password, which the driver judges.
 */
#ifndef RIZED_DHCHAP_H
#define RIZED_DHCHAP_H

#include <rized/types.h>

/** The two ports that a record is about. The caller fills it in, also in a record that is read. */
typedef struct RM_DHCHAP_PEERS {
    uint8_t localWwpn[8];
    uint8_t remoteWwpn[8];
} RM_DHCHAP_PEERS;

typedef struct RM_DHCHAP_CONFIG {
    RM_DHCHAP_PEERS peers;
    uint16_t timeout; /* seconds */
    uint8_t mode;
    uint8_t bidirectional;
    uint8_t hashPriority[4];
    uint8_t groupPriority[8];
    uint32_t reauthenticationInterval; /* minutes */
} RM_DHCHAP_CONFIG;
RIZED_ASSERT_SIZE(RM_DHCHAP_CONFIG, 36);

enum { RM_DHCHAP_PASSWORD_TEXT = 1, RM_DHCHAP_PASSWORD_BINARY = 2, RM_DHCHAP_PASSWORD_NONE = 3 };

typedef struct RM_DHCHAP_SECRET {
    uint16_t length;
    uint16_t kind; /* RM_DHCHAP_PASSWORD_* */
    uint8_t bytes[128];
} RM_DHCHAP_SECRET;

typedef struct RM_DHCHAP_PASSWORD {
    RM_DHCHAP_PEERS peers;
    RM_DHCHAP_SECRET local;
    RM_DHCHAP_SECRET remote;
} RM_DHCHAP_PASSWORD;
RIZED_ASSERT_OFFSET(RM_DHCHAP_PASSWORD, local.kind, 18);
RIZED_ASSERT_OFFSET(RM_DHCHAP_PASSWORD, remote.kind, 150);

enum { RM_DHCHAP_STATE_OFF = 1, RM_DHCHAP_STATE_AUTHENTICATED = 2 };
enum { RM_DHCHAP_LOCAL_DONE = 1 << 23, RM_DHCHAP_REMOTE_DONE = 1 << 22 };

typedef struct RM_DHCHAP_STATE {
    RM_DHCHAP_PEERS peers;
    uint8_t state; /* RM_DHCHAP_STATE_* */
    uint8_t failureReason;
    uint8_t reserved[2];
    uint32_t flags; /* RM_DHCHAP_LOCAL_DONE, RM_DHCHAP_REMOTE_DONE */
} RM_DHCHAP_STATE;
RIZED_ASSERT_OFFSET(RM_DHCHAP_STATE, state, 16);
RIZED_ASSERT_OFFSET(RM_DHCHAP_STATE, flags, 20);

typedef struct RM_DHCHAP_CONFIG_LIST {
    uint32_t count; /* in: the room; out: the configurations that the port has */
    RM_DHCHAP_CONFIG configs[];
} RM_DHCHAP_CONFIG_LIST;
RIZED_ASSERT_OFFSET(RM_DHCHAP_CONFIG_LIST, configs, 4);

RIZED_BEGIN_DECLS

/** Reads the configuration of the pair of ports that the record names. */
RIZED_API RM_STATUS LRM_GetAuthenticationConfig(HBA_NAME port, RM_DHCHAP_CONFIG* config);

/** Creates or changes a configuration. Once the pair has a password, `password` must hold it. */
RIZED_API RM_STATUS LRM_SetAuthenticationConfig(HBA_NAME port, const RM_DHCHAP_CONFIG* config,
                                                const RM_DHCHAP_PASSWORD* password);

/** Deletes the configuration for a peer. Once the pair has a password, `password` must hold it. */
RIZED_API RM_STATUS LRM_DeleteAuthenticationConfig(HBA_NAME port, HBA_NAME peer, const RM_DHCHAP_PASSWORD* password);

/** Lists the configurations of a port. */
RIZED_API RM_STATUS LRM_GetAuthConfigList(HBA_NAME port, RM_DHCHAP_CONFIG_LIST* list);

/** Reads the kinds and lengths of a pair's passwords; RM_STATUS_AUTH_NOT_CONFIGURED when it has neither. */
RIZED_API RM_STATUS LRM_GetAuthenticationPassWord(HBA_NAME port, RM_DHCHAP_PASSWORD* password);

/** Sets the passwords of a pair. */
RIZED_API RM_STATUS LRM_SetAuthenticationPassWord(HBA_NAME port, const RM_DHCHAP_PASSWORD* password);

/** Starts an authentication with a peer; LRM_GetAuthenticationState tells how it went. */
RIZED_API RM_STATUS LRM_InitiateAuthentication(HBA_NAME port, HBA_NAME peer);

/** Reads the state of the pair of ports that the record names. */
RIZED_API RM_STATUS LRM_GetAuthenticationState(HBA_NAME port, RM_DHCHAP_STATE* state);

RIZED_END_DECLS

#endif
