/*
 * The iSCSI initiators of the converged adapters: discovery, targets, sessions and LUNs.
 *
 * `port` names an initiator, and `target` is an iSCSI name whose case does not count unless the function says so. Every
 * call waits for the adapter and can answer RM_STATUS_ERROR_ARG (a null pointer that the function does not allow, with
 * nothing sent), RM_STATUS_ERROR_ILLEGAL_MAC (the name is no iSCSI function's), RM_STATUS_ERROR_NO_SUCH_ENTITY (no
 * such portal, target, session or LUN), RM_STATUS_ERROR_MORE_DATA (a list is too short), and RM_STATUS_ERROR_MAL or
 * RM_STATUS_ERROR when the adapter's daemon fails.
 */
#ifndef RIZED_ISCSI_H
#define RIZED_ISCSI_H

#include <rized/iscsi_records.h>

RIZED_BEGIN_DECLS

/* ---- The initiator ---- */

/** Reads the initiator's names, login options and CHAP settings, with the secrets, and its default login options. */
RIZED_API RM_STATUS LRM_iSCSI_GetInitiatorProperties(HBA_NAME port, RM_INITIATOR_PROPERTIES* properties,
                                                     RM_INITIATOR_DEFAULT_LOGIN_OPTIONS* defaults);

/**
 * Writes the CHAP settings, the login options and the names, in this order and each only if it differs. A failure does
 * not undo the earlier parts. RM_STATUS_ERROR: the name holds a character that it must not.
 */
RIZED_API RM_STATUS LRM_iSCSI_SetInitiatorProperties(HBA_NAME port, const RM_INITIATOR_PROPERTIES* properties);

/** Reads the initiator's counters and what it knows of the last failures. */
RIZED_API RM_STATUS LRM_iSCSI_GetPortStatistics(HBA_NAME port, RM_PORT_STATISTICS* statistics);

/* ---- Send-target portals ---- */

/** Lists the portals through which targets are discovered. RM_STATUS_ERROR when they cannot be read. */
RIZED_API RM_STATUS LRM_iSCSI_GetSendTargetPortals(HBA_NAME port, RM_SEND_TARGET_PORTAL_LIST* list);

/**
 * Adds a portal, gives it the options and CHAP settings (either may be null), and discovers its targets. The portal
 * stays when a later step fails. Also RM_STATUS_ERROR_DUPLICATE, RM_STATUS_ERROR_ARG for an unusable address, and
 * RM_STATUS_ERROR_TARGET_DISCOVERY.
 */
RIZED_API RM_STATUS LRM_iSCSI_AddSendTargetPortal(HBA_NAME port, const RM_IP_INFO* portal, uint8_t unused,
                                                  const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication);

/** Removes the portal with this address and port or, without one, the first with the address; else RM_STATUS_ERROR. */
RIZED_API RM_STATUS LRM_iSCSI_RemoveSendTargetPortal(HBA_NAME port, const RM_IP_INFO* portal);

/** Reads the login options and CHAP settings of the portal with this address and port. */
RIZED_API RM_STATUS LRM_iSCSI_GetSendTargetPortalProperties(HBA_NAME port, const RM_IP_INFO* portal,
                                                            RM_SEND_TARGET_PORTAL_PROPERTIES* properties);

/** Writes them. The portal is chosen as for a removal; the address in the record is not used. */
RIZED_API RM_STATUS LRM_iSCSI_SetSendTargetPortalProperties(HBA_NAME port, const RM_IP_INFO* portal,
                                                            const RM_SEND_TARGET_PORTAL_PROPERTIES* properties);

/* ---- Targets ---- */

/** Lists the targets; with `refresh` 1 they are discovered anew first. */
RIZED_API RM_STATUS LRM_iSCSI_GetTargets(HBA_NAME port, uint8_t refresh, RM_ISCSI_TARGET_LIST* list);

/**
 * Adds a target, or a portal to one that exists, with the options and CHAP settings (either may be null), and logs in
 * unless `logIn` is 0. The target stays when a later step fails. Also RM_STATUS_ERROR_PARAMETER_VALUE (no name, address
 * or port), RM_STATUS_ERROR_DUPLICATE and RM_STATUS_ERROR_TARGET_LOGIN.
 */
RIZED_API RM_STATUS LRM_iSCSI_AddTarget(HBA_NAME port, uint8_t logIn, const char* target, const RM_IP_INFO* portal,
                                        const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication);

/** The same for a target that the host is to boot from. */
RIZED_API RM_STATUS LRM_iSCSI_AddBootTarget(HBA_NAME port, uint8_t logIn, const char* target, const RM_IP_INFO* portal,
                                            const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication);

/** Removes a target. RM_STATUS_ERROR_TARGET_HAS_SESSIONS while one of its sessions is open. */
RIZED_API RM_STATUS LRM_iSCSI_RemoveTarget(HBA_NAME port, const char* target);

/** Describes a target. The case of the name counts. */
RIZED_API RM_STATUS LRM_iSCSI_GetTargetProperties(HBA_NAME port, const char* target, RM_ISCSI_TARGET_INFO* properties);

/**
 * Sets the target's ETO, and writes its limits into the record; RM_STATUS_ERROR_EXCEEDS_MAXIMUM beyond them. The case
 * of the name counts.
 */
RIZED_API RM_STATUS LRM_iSCSI_SetTargetProperties(HBA_NAME port, const char* target, RM_ISCSI_TARGET_INFO* properties);

/** Reads a target's CHAP settings, with the secrets, and login options. The case of the name counts. */
RIZED_API RM_STATUS LRM_iSCSI_GetTargetLoginAuthProperties(HBA_NAME port, const char* target,
                                                           RM_AUTH_INFO* authentication, RM_LOGIN_OPTIONS* options);

/** Writes them; either may be null, and a CHAP text that is not marked valid is kept. The case of the name counts. */
RIZED_API RM_STATUS LRM_iSCSI_SetTargetLoginAuthProperties(HBA_NAME port, const char* target,
                                                           const RM_AUTH_INFO* authentication,
                                                           const RM_LOGIN_OPTIONS* options);

/** Lists a target's portals; a short list gets those that fit. The case of the name counts. */
RIZED_API RM_STATUS LRM_iSCSI_GetTargetPortals(HBA_NAME port, const char* target, RM_TARGET_PORTAL_LIST* list);

/** A target's portals have no settings: RM_STATUS_ERROR_NOT_SUPPORTED. Neither pointer is read, so either may be null.
 */
RIZED_API RM_STATUS LRM_iSCSI_SetTargetPortalProperties(HBA_NAME port, const void* unused1, const void* unused2);

/* ---- Sessions and LUNs ---- */

/**
 * Opens a session, through any of the target's portals when `portal` is null. The options and CHAP settings, where
 * given, are stored for the target first. Also RM_STATUS_ERROR_TARGET_LOGIN, RM_STATUS_ERROR_SESSION_EXISTS and
 * RM_STATUS_ERROR_AUTHENTICATION_FAILED.
 */
RIZED_API RM_STATUS LRM_iSCSI_TargetLogin(HBA_NAME port, const char* target, uint8_t unused, const RM_IP_INFO* portal,
                                          const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication);

/**
 * Closes a session. RM_STATUS_ERROR_LOGOUT_REFUSED for a boot session, RM_STATUS_ERROR_TARGET_LOGIN for any other
 * refusal.
 */
RIZED_API RM_STATUS LRM_iSCSI_TargetLogout(HBA_NAME port, const char* target, const RM_ISCSI_SESSION_ID* session);

/** Lists a target's sessions. */
RIZED_API RM_STATUS LRM_iSCSI_GetSessions(HBA_NAME port, const char* target, RM_SESSION_LIST* list);

/** Describes a session and its first connection. */
RIZED_API RM_STATUS LRM_iSCSI_GetSessionInfo(HBA_NAME port, const char* target, const RM_ISCSI_SESSION_ID* session,
                                             RM_SESSION_INFO* info);

/**
 * Marks a session as the one to boot from (1), or not (0). RM_STATUS_ERROR_NOT_SUPPORTED when it has no boot setting.
 */
RIZED_API RM_STATUS LRM_iSCSI_SetBootSession(HBA_NAME port, const char* target, const RM_ISCSI_SESSION_ID* session,
                                             uint32_t boot);

/** Scans for a target's LUNs and lists them. A LUN that does not answer is tried for 7.5 seconds. */
RIZED_API RM_STATUS LRM_iSCSI_GetLuns(HBA_NAME port, const char* target, RM_LUN_LIST* list);

/** Describes the LUN with this number. */
RIZED_API RM_STATUS LRM_iSCSI_GetLunProperties(HBA_NAME port, const char* target, uint32_t lun,
                                               RM_LUN_PROPS* properties);

RIZED_END_DECLS

#endif
