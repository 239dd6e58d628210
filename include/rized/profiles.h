/*
 * The profiles of a converged adapter, each of which fixes the protocols that its functions carry. One is active, and
 * one is configured to become so at the next reboot.
 *
 * `port` names any function of the adapter. All calls wait for the converged-adapter daemon, and besides the statuses
 * that they name they return RM_STATUS_ERROR_NOT_SUPPORTED for a name that is no converged function and
 * RM_STATUS_ERROR_MAL when the daemon fails or refuses. Reserved fields and unnamed bits keep the caller's values.
 */
#ifndef RIZED_PROFILES_H
#define RIZED_PROFILES_H

#include <rized/channels.h>
#include <rized/types.h>

/** These are not the channel types of <rized/channels.h>. */
enum {
    RM_PROFILE_PROTOCOL_NONE = 0,
    RM_PROFILE_PROTOCOL_NIC = 1,
    RM_PROFILE_PROTOCOL_ISCSI = 2,
    RM_PROFILE_PROTOCOL_FCOE = 3,
    RM_PROFILE_PROTOCOL_NIC_ROCE = 4
};

enum { RM_PROFILE_MAX_PORTS = 16, RM_PROFILE_MAX_FUNCTIONS = 16, RM_PROFILE_MAX_PROTOCOLS = 32 };

/* ---- Profiles ---- */

#define RM_PROFILE_HAS_ROCE 0x80000000u
#define RM_PROFILE_NIC_ONLY 0x40000000u

typedef struct RM_PROFILE_ENTRY {
    uint32_t profileId;
    char description[64];
    uint32_t flags; /**< RM_PROFILE_HAS_ROCE, RM_PROFILE_NIC_ONLY */
} RM_PROFILE_ENTRY;
RIZED_ASSERT_SIZE(RM_PROFILE_ENTRY, 72);

typedef struct RM_PROFILE_LIST {
    uint32_t activeProfileId;
    uint32_t configuredProfileId;
    uint32_t count; /**< the room in entries; on return the number written, or needed */
    RM_PROFILE_ENTRY entries[1];
} RM_PROFILE_LIST;
RIZED_ASSERT_OFFSET(RM_PROFILE_LIST, entries, 12);

typedef struct RM_PORT_PROTOCOL_ENTRY {
    uint32_t protocolCount;
    uint32_t protocols[RM_PROFILE_MAX_FUNCTIONS]; /**< RM_PROFILE_PROTOCOL_*, one for each function */
} RM_PORT_PROTOCOL_ENTRY;
RIZED_ASSERT_SIZE(RM_PORT_PROTOCOL_ENTRY, 68);

typedef struct RM_PORT_PROTOCOLS {
    uint32_t portCount;
    RM_PORT_PROTOCOL_ENTRY ports[RM_PROFILE_MAX_PORTS];
} RM_PORT_PROTOCOLS;
RIZED_ASSERT_SIZE(RM_PORT_PROTOCOLS, 1092);

typedef struct RM_PROTOCOL_LIMIT {
    uint32_t protocol;
    uint32_t maxFunctions; /**< the most that any profile offers */
} RM_PROTOCOL_LIMIT;

/** In the flags of RM_PROTOCOL_INFO and of RM_ADAPTER_PORT_CONFIG. */
#define RM_PROFILE_REBOOT_REQUIRED 0x80000000u

typedef struct RM_PROTOCOL_INFO {
    uint32_t valid;  /**< 1 */
    uint32_t limitA; /**< 4 */
    uint32_t limitB; /**< 4 */
    uint32_t flags;  /**< RM_PROFILE_REBOOT_REQUIRED */
    /** By protocol code: NIC, iSCSI and FCoE. The others have `maxFunctions` 0. */
    RM_PROTOCOL_LIMIT protocolLimits[RM_PROFILE_MAX_PROTOCOLS];
    RM_PORT_PROTOCOLS active;
    RM_PORT_PROTOCOLS configured;
} RM_PROTOCOL_INFO;
RIZED_ASSERT_OFFSET(RM_PROTOCOL_INFO, active, 272);
RIZED_ASSERT_SIZE(RM_PROTOCOL_INFO, 2456);

/* ---- The same, port by port ---- */

/** As a profile id, a multichannel type or a protocol that is written: it stays as it is. */
#define RM_PM_KEEP 0xFFFFFFFFu

typedef struct RM_PM_FUNCTION {
    uint32_t protocol; /**< RM_PROFILE_PROTOCOL_*; none for a disabled function */
    uint32_t reserved1;
    uint32_t functionNumber;
    uint8_t macAddress[6];
    uint8_t reserved2[2];
} RM_PM_FUNCTION;
RIZED_ASSERT_OFFSET(RM_PM_FUNCTION, macAddress, 12);
RIZED_ASSERT_SIZE(RM_PM_FUNCTION, 20);

typedef struct RM_PM_PORT {
    uint32_t mcType; /**< RM_MC_MODE_* */
    /** At most 4 in the configured profile; further functions are reported with the protocol RM_PM_KEEP. */
    uint32_t functionCount;
    RM_PM_FUNCTION functions[RM_PROFILE_MAX_FUNCTIONS];
    uint32_t reserved;
} RM_PM_PORT;
RIZED_ASSERT_SIZE(RM_PM_PORT, 332);

typedef struct RM_PM_PROFILE {
    uint32_t profileId;
    uint32_t reserved;
    uint32_t portCount;
    RM_PM_PORT ports[RM_PROFILE_MAX_PORTS];
} RM_PM_PROFILE;
RIZED_ASSERT_OFFSET(RM_PM_PROFILE, ports, 12);
RIZED_ASSERT_SIZE(RM_PM_PROFILE, 5324);

#define RM_PORT_CONFIG_STORAGE_PER_PORT                                                                                \
    0x40000000u /* Some profile has as many storage functions as there are ports.                                      \
                 */
#define RM_PORT_CONFIG_ALWAYS_CLEAR 0x20000000u
#define RM_PORT_CONFIG_HAS_ROCE 0x02000000u /* Some profile offers RoCE. */

typedef struct RM_ADAPTER_PORT_CONFIG {
    uint32_t reserved1;
    uint32_t portCount; /**< physical ports */
    uint32_t portCountCopy;
    uint32_t maxFcoeFunctions;  /**< the most that any profile offers */
    uint32_t maxIscsiFunctions; /**< likewise */
    uint32_t flags;             /**< RM_PROFILE_REBOOT_REQUIRED, RM_PORT_CONFIG_* */
    uint8_t reserved2[256];
    uint32_t rebootRequired;
    RM_PM_PROFILE active;
    RM_PM_PROFILE configured;
} RM_ADAPTER_PORT_CONFIG;
RIZED_ASSERT_OFFSET(RM_ADAPTER_PORT_CONFIG, rebootRequired, 280);
RIZED_ASSERT_OFFSET(RM_ADAPTER_PORT_CONFIG, configured, 5608);
RIZED_ASSERT_SIZE(RM_ADAPTER_PORT_CONFIG, 10932);

RIZED_BEGIN_DECLS

/**
 * Lists the profiles whose ids lie from 16 to 99. The list needs room for all profiles, listed or not.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_MORE_DATA with the room needed; RM_STATUS_ERROR_NO_MEMORY for a null list;
 *         RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE for an adapter with more than 32 profiles.
 */
RIZED_API RM_STATUS LRM_ListProfiles(HBA_NAME port, RM_PROFILE_LIST* list);

/**
 * Reads the protocols of the active and the configured profile.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null record.
 */
RIZED_API RM_STATUS LRM_GetProtocolInfo(HBA_NAME port, RM_PROTOCOL_INFO* info);

/**
 * Configures these protocols, under the first profile that has at least as many NIC functions and exactly as many
 * iSCSI and FCoE functions. With null `protocols` it configures the profile `profileId`, which is otherwise ignored.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_PARAMETER_VALUE for more than 6 ports or 16 protocols on one;
 *         RM_STATUS_ERROR_COMMAND_UNSUPPORTED when no profile fits; RM_STATUS_ERROR when none has the id.
 */
RIZED_API RM_STATUS LRM_SetPortProtocols(HBA_NAME port, const RM_PORT_PROTOCOLS* protocols, uint32_t profileId);

/**
 * Reads both profiles port by port. After a failure the record is filled in part.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null record.
 */
RIZED_API RM_STATUS LRM_GetAdapterPortConfig(HBA_NAME port, RM_ADAPTER_PORT_CONFIG* config);

/**
 * Writes the `profileId` of `configured` and the `mcType` and `protocol` of every port and function that the adapter
 * has, whatever the record's counts say, and saves the profile. After a failure the earlier writes stay, unsaved.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null record; RM_STATUS_ERROR_COMMAND_UNSUPPORTED for a multichannel
 *         type that the adapter does not offer.
 */
RIZED_API RM_STATUS LRM_SetAdapterPortConfig(HBA_NAME port, const RM_ADAPTER_PORT_CONFIG* config);

/** Configures the factory's profile settings. */
RIZED_API RM_STATUS LRM_SetAdapterPortConfigDefaults(HBA_NAME port);

RIZED_END_DECLS

#endif
