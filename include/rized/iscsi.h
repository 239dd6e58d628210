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

#endif
