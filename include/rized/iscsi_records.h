/*
 * The records of the iSCSI initiator. One-byte flags are 1 for yes and 0 for no, and texts are terminated.
 *
 * A list's `count` is the caller's room, in entries, on entry, and the number of entries on return; with
 * RM_STATUS_ERROR_MORE_DATA it is the number needed. `limit` receives the most that such a list ever holds.
 */
#ifndef RIZED_ISCSI_RECORDS_H
#define RIZED_ISCSI_RECORDS_H

#include <rized/ip_address.h>
#include <rized/types.h>

enum {
    RM_ISCSI_MAX_TARGETS = 128,
    RM_ISCSI_MAX_SEND_TARGET_PORTALS = 128,
    RM_ISCSI_MAX_TARGET_PORTALS = 64,
    RM_ISCSI_MAX_SESSIONS = 64,
    RM_ISCSI_MAX_LUNS = 512,
    RM_ISCSI_MAX_ETO = 3600
};

/* ---- Logging in ---- */

typedef struct RM_LOGIN_OPTIONS {
    uint8_t InitialR2T;
    uint8_t ImmediateData;
    uint8_t HeaderDigest; /**< CRC32C */
    uint8_t DataDigest;   /**< CRC32C */
} RM_LOGIN_OPTIONS;
RIZED_ASSERT_SIZE(RM_LOGIN_OPTIONS, 4);

enum { RM_ISCSI_AUTH_NONE = 0, RM_ISCSI_AUTH_ONE_WAY_CHAP = 1, RM_ISCSI_AUTH_MUTUAL_CHAP = 2 };

/** CHAP settings. A text counts only when its valid flag is 1. */
typedef struct RM_AUTH_INFO {
    uint32_t AuthenticationMethod; /**< RM_ISCSI_AUTH_* */
    char InitiatorCHAPName[512];   /**< at most 255 characters are used */
    char TargetCHAPName[512];      /**< at most 255 characters are used */
    char InitiatorSecret[256];     /**< at most 16 characters are used */
    char TargetSecret[256];        /**< at most 16 characters are used */
    uint8_t InitiatorCHAPNameValid;
    uint8_t TargetCHAPNameValid;
    uint8_t InitiatorSecretValid;
    uint8_t TargetSecretValid;
} RM_AUTH_INFO;
RIZED_ASSERT_OFFSET(RM_AUTH_INFO, InitiatorSecret, 1028);
RIZED_ASSERT_OFFSET(RM_AUTH_INFO, TargetSecret, 1284);
RIZED_ASSERT_OFFSET(RM_AUTH_INFO, InitiatorCHAPNameValid, 1540);
RIZED_ASSERT_SIZE(RM_AUTH_INFO, 1544);

/* ---- The initiator ---- */

typedef struct RM_INITIATOR_PROPERTIES {
    char InitiatoriSCSIName[256]; /**< at most 223 letters, digits, '.', ':' and '-' */
    char InitiatorAlias[256];     /**< at most 31 characters */
    char DefaultiSCSIName[256];   /**< cannot be changed */
    RM_LOGIN_OPTIONS LoginOptions;
    RM_AUTH_INFO Authentication;
} RM_INITIATOR_PROPERTIES;
RIZED_ASSERT_OFFSET(RM_INITIATOR_PROPERTIES, LoginOptions, 768);
RIZED_ASSERT_SIZE(RM_INITIATOR_PROPERTIES, 2316);

typedef struct RM_INITIATOR_DEFAULT_LOGIN_OPTIONS {
    RM_LOGIN_OPTIONS LoginOptions;
    uint32_t MaxConnections;
    uint32_t MaxOutstandingR2T;
    uint32_t FirstBurstLength;
    uint32_t MaxBurstLength;
    uint32_t MaxRecvDataSegmentLength;
    uint8_t DefaultTime2Wait;
    uint8_t DefaultTime2Retain;
    uint8_t ErrorRecoveryLevel;
    uint8_t DataPDUInOrder;
    uint8_t DataSequenceInOrder;
} RM_INITIATOR_DEFAULT_LOGIN_OPTIONS;
RIZED_ASSERT_OFFSET(RM_INITIATOR_DEFAULT_LOGIN_OPTIONS, DefaultTime2Wait, 24);
RIZED_ASSERT_SIZE(RM_INITIATOR_DEFAULT_LOGIN_OPTIONS, 32);

typedef struct RM_PORT_STATISTICS {
    uint32_t NodeRoles;
    uint32_t PortalCount;
    uint32_t NodeCount;
    uint32_t SessionCount;
    uint32_t SessionFailureCount;
    uint32_t SessionDigestErrors;
    uint32_t SessionConnectionTimeout;
    uint32_t SessionFormatErrors;
    uint32_t LoginFailures;
    uint32_t LastFailureTime;
    uint32_t LoginAcceptRsps;
    uint32_t LoginOtherFailRsps;
    uint32_t LoginRedirectRsps;
    uint32_t LoginAuthFailRsps;
    uint32_t LoginAuthFails;
    uint32_t LoginNegoFails;
    uint32_t LogoutNormals;
    uint32_t LogoutOthers;
    uint32_t PortRowStatus;
    uint32_t PortalRole;
    uint32_t PortalProtocol;
    uint32_t PortalTag;
    char LastFailureType[256];
    char LastSessionFailureType[256];
    char LastTgtFailureAddr[256];
    char LastSessionRmtNodeName[224];
    uint8_t reserved;
    char LastTgtFailureName[224];
} RM_PORT_STATISTICS;
RIZED_ASSERT_OFFSET(RM_PORT_STATISTICS, LastFailureType, 88);
RIZED_ASSERT_OFFSET(RM_PORT_STATISTICS, LastTgtFailureName, 1081);
RIZED_ASSERT_SIZE(RM_PORT_STATISTICS, 1308);

/* ---- Send-target portals ---- */

typedef struct RM_SEND_TARGET_PORTAL_PROPERTIES {
    RM_IP_INFO Address;
    RM_LOGIN_OPTIONS LoginOptions;
    RM_AUTH_INFO Authentication;
    uint32_t reserved;
} RM_SEND_TARGET_PORTAL_PROPERTIES;
RIZED_ASSERT_OFFSET(RM_SEND_TARGET_PORTAL_PROPERTIES, Authentication, 24);
RIZED_ASSERT_SIZE(RM_SEND_TARGET_PORTAL_PROPERTIES, 1572);

typedef struct RM_SEND_TARGET_PORTAL_LIST {
    uint32_t count;
    uint32_t limit; /**< RM_ISCSI_MAX_SEND_TARGET_PORTALS */
    RM_IP_INFO entry[1];
} RM_SEND_TARGET_PORTAL_LIST;
RIZED_ASSERT_OFFSET(RM_SEND_TARGET_PORTAL_LIST, entry, 8);

/* ---- Targets ---- */

enum {
    RM_ISCSI_TARGET_CONNECTED = 0x80,     /**< A session of the target is open. */
    RM_ISCSI_TARGET_HAS_SESSIONS = 0x40,  /**< It has a session, in whatever state. */
    RM_ISCSI_TARGET_SESSION_CLOSED = 0x20 /**< One of them is closed. */
};

typedef struct RM_ISCSI_TARGET {
    char TargetISCSIName[256];
    char TargetAlias[256];
    uint8_t flags; /**< RM_ISCSI_TARGET_* */
    uint8_t reserved[3];
} RM_ISCSI_TARGET;
RIZED_ASSERT_OFFSET(RM_ISCSI_TARGET, flags, 512);
RIZED_ASSERT_SIZE(RM_ISCSI_TARGET, 516);

typedef struct RM_ISCSI_TARGET_LIST {
    uint32_t count;
    uint32_t limit; /**< RM_ISCSI_MAX_TARGETS */
    RM_ISCSI_TARGET entry[1];
} RM_ISCSI_TARGET_LIST;
RIZED_ASSERT_OFFSET(RM_ISCSI_TARGET_LIST, entry, 8);

typedef struct RM_ISCSI_TARGET_INFO {
    RM_ISCSI_TARGET Target;
    uint16_t ETO; /**< the extended time-out, in seconds; the only field that can be set */
    uint16_t ETOMin;
    uint16_t ETOMax;
    uint8_t PortalCount;
    uint8_t ETOValid;
} RM_ISCSI_TARGET_INFO;
RIZED_ASSERT_OFFSET(RM_ISCSI_TARGET_INFO, ETO, 516);
RIZED_ASSERT_SIZE(RM_ISCSI_TARGET_INFO, 524);

typedef struct RM_TARGET_PORTAL {
    RM_IP_INFO Address;
    uint16_t PortalGroupTag;
    uint8_t reserved[2];
} RM_TARGET_PORTAL;
RIZED_ASSERT_SIZE(RM_TARGET_PORTAL, 24);

typedef struct RM_TARGET_PORTAL_LIST {
    uint32_t count;
    uint32_t limit; /**< RM_ISCSI_MAX_TARGET_PORTALS */
    RM_TARGET_PORTAL entry[1];
} RM_TARGET_PORTAL_LIST;
RIZED_ASSERT_OFFSET(RM_TARGET_PORTAL_LIST, entry, 8);

/* ---- Sessions ---- */

enum { RM_SESSION_BY_TSIH = 0, RM_SESSION_BY_ISID_QUALIFIER = 1 };

/** Names a session of a target: by its TSIH or, while it has none, by its ISID qualifier and the target's address. */
typedef struct RM_ISCSI_SESSION_ID {
    uint8_t IdKind; /**< RM_SESSION_BY_* */
    uint32_t IdValue;
    uint32_t reserved;
    RM_IP_INFO TargetAddress; /**< only with RM_SESSION_BY_ISID_QUALIFIER */
} RM_ISCSI_SESSION_ID;
RIZED_ASSERT_OFFSET(RM_ISCSI_SESSION_ID, TargetAddress, 12);
RIZED_ASSERT_SIZE(RM_ISCSI_SESSION_ID, 32);

typedef struct RM_SESSION_LIST {
    uint32_t count;
    uint32_t limit; /**< RM_ISCSI_MAX_SESSIONS */
    RM_ISCSI_SESSION_ID entry[1];
} RM_SESSION_LIST;
RIZED_ASSERT_OFFSET(RM_SESSION_LIST, entry, 8);

typedef uint32_t RM_SESSION_STATUS;
enum {
    RM_SESSION_OPEN = 0,
    RM_SESSION_CLOSED = 1,
    RM_SESSION_LOGIN_IN_PROGRESS = 2,
    RM_SESSION_LOGIN_FAILED = 3,
    RM_SESSION_IN_RECOVERY = 4,
    RM_SESSION_DELETED = 5,
    RM_SESSION_UNKNOWN = 6
};

typedef uint32_t RM_CONNECTION_STATUS;
enum { RM_CONNECTION_LOGGED_IN = 0, RM_CONNECTION_CLOSED = 1, RM_CONNECTION_OTHER = 2 };

/** In iSCSIBoot: the session has no boot setting. */
enum { RM_SESSION_BOOT_NOT_AVAILABLE = 255 };

typedef struct RM_SESSION_LOGIN_OPTIONS {
    uint32_t MaxConnections;
    uint32_t MaxOutstandingR2T;
    uint32_t FirstBurstLength;
    uint32_t MaxBurstLength;
    uint8_t InitialR2T;
    uint8_t ImmediateData;
    uint8_t DefaultTime2Wait;
    uint8_t DefaultTime2Retain;
    uint8_t ErrorRecoveryLevel;
    uint8_t DataPDUInOrder;
    uint8_t DataSequenceInOrder;
} RM_SESSION_LOGIN_OPTIONS;
RIZED_ASSERT_SIZE(RM_SESSION_LOGIN_OPTIONS, 24);

typedef struct RM_SESSION_STATISTICS {
    uint32_t CmdPdus;
    uint32_t RspPdus;
    uint32_t TxDataOctetsHigh;
    uint32_t RxDataOctetsHigh;
    uint32_t DigestErrors;
    uint32_t CxnTimeoutErrors;
    char SessionTargetAlias[256];
    uint32_t SessionDirection; /**< 1 or 2 as the adapter reports it; 0 when unknown */
} RM_SESSION_STATISTICS;
RIZED_ASSERT_SIZE(RM_SESSION_STATISTICS, 284);

typedef struct RM_CONNECTION_NEGO_LOGIN_OPTIONS {
    uint32_t MaxSendDataSegmentLength;
    uint32_t TCPMSS;
    uint32_t AuthenticationMethod; /**< RM_ISCSI_AUTH_* */
    uint16_t reserved;
    uint8_t HeaderDigest;
    uint8_t DataDigest;
} RM_CONNECTION_NEGO_LOGIN_OPTIONS;
RIZED_ASSERT_SIZE(RM_CONNECTION_NEGO_LOGIN_OPTIONS, 16);

typedef struct RM_CONNECTION_INFO {
    RM_IP_INFO SourceAddress;
    RM_IP_INFO DestinationAddress;
    RM_IP_INFO RedirectedDestinationAddress;
    RM_CONNECTION_NEGO_LOGIN_OPTIONS LoginOptions;
    uint32_t iSCSIConnectionID;
    RM_CONNECTION_STATUS Status;
} RM_CONNECTION_INFO;
RIZED_ASSERT_SIZE(RM_CONNECTION_INFO, 84);

typedef struct RM_SESSION_INFO {
    RM_SESSION_LOGIN_OPTIONS LoginOptions;
    RM_SESSION_STATISTICS Statistics;
    RM_CONNECTION_INFO Connection; /**< the session's first */
    uint64_t ISID;
    uint32_t ISIDQualifier;
    RM_SESSION_STATUS Status;
    uint16_t TSIH;
    char SessionInitiatorName[256];
    uint8_t iSCSIBoot; /**< a flag, or RM_SESSION_BOOT_NOT_AVAILABLE */
    uint8_t Persistent;
} RM_SESSION_INFO;
RIZED_ASSERT_OFFSET(RM_SESSION_INFO, ISID, 392);
RIZED_ASSERT_OFFSET(RM_SESSION_INFO, Persistent, 667);
RIZED_ASSERT_SIZE(RM_SESSION_INFO, 672);

/* ---- LUNs ---- */

typedef struct RM_ISCSI_LUN {
    uint32_t LUNNumber;
    uint32_t LUNType;
} RM_ISCSI_LUN;
RIZED_ASSERT_SIZE(RM_ISCSI_LUN, 8);

typedef struct RM_LUN_LIST {
    uint32_t count;
    uint32_t limit; /**< RM_ISCSI_MAX_LUNS */
    RM_ISCSI_LUN entry[1];
} RM_LUN_LIST;
RIZED_ASSERT_OFFSET(RM_LUN_LIST, entry, 8);

typedef struct RM_LUN_PROPS {
    uint32_t LUNNumber;
    uint32_t reserved1;
    char LUNSize[256];
    char BlockSize[256];
    char DeviceModelNumber[256];
    char DeviceVendorName[256];
    char LUNSerialNumber[256];
    char reserved2[226];
    uint16_t reserved3;
} RM_LUN_PROPS;
RIZED_ASSERT_OFFSET(RM_LUN_PROPS, LUNSize, 8);
RIZED_ASSERT_SIZE(RM_LUN_PROPS, 1516);

#endif
