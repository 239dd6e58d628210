/* The iSCSI initiator of a converged adapter. */
#ifndef RIZED_ISCSI_H
#define RIZED_ISCSI_H

#include <rized/types.h>

/** CHAP settings. A text counts only when its valid flag is 1. */
typedef struct RM_AUTH_INFO {
    uint32_t AuthenticationMethod; /**< 0 none, 1 one-way CHAP, 2 mutual CHAP */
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

enum { RM_QOS_VERSION = 1, RM_QOS_KIND_NIC = 1, RM_QOS_KIND_ISCSI = 2 };

/** The bandwidth limits of a NIC or iSCSI function. */
typedef struct RM_QOS_INFO {
    uint16_t Version;      /**< RM_QOS_VERSION */
    uint16_t FunctionKind; /**< RM_QOS_KIND_*: which half of the union counts */
    union {
        struct {
            uint16_t MaxBitsPerSecond; /**< in units of 10 Mbit/s */
        } nic;
        struct {
            uint16_t MinBitsPerSecond; /**< in units of 100 Mbit/s */
            uint16_t MaxBitsPerSecond; /**< likewise; 0 for no limit */
            uint16_t MaxBytesPerSecond;
            uint16_t MaxIosPerSecond;
        } iscsi;
    };
} RM_QOS_INFO;
RIZED_ASSERT_OFFSET(RM_QOS_INFO, iscsi.MaxBitsPerSecond, 6);
RIZED_ASSERT_SIZE(RM_QOS_INFO, 12);

#endif
