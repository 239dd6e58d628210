/* Capabilities: what a port or a converged function can do, and what kind of adapter it belongs to. */
#ifndef RIZED_FEATURES_H
#define RIZED_FEATURES_H

#include <rized/types.h>

RIZED_BEGIN_DECLS

/** The number of a capability, below RM_FEATURE_TAG_COUNT. Unless noted, the answer is 0 for no and 1 for yes. */
typedef uint32_t HbaFeatureTag;

enum {
    /* Management operations. A value of 2 means that the operation is offered in a restricted form. */
    RM_FEATURE_RESET = 1,
    RM_FEATURE_FW_DOWNLOAD = 2,
    RM_FEATURE_BOOT_FROM_SAN = 3,
    RM_FEATURE_CHANGE_WWN = 4,
    RM_FEATURE_TARGET_MAP = 5,
    RM_FEATURE_DRIVER_PARAMS = 6,
    RM_FEATURE_QUICK_TEST = 7,
    RM_FEATURE_POST_TEST = 8,
    RM_FEATURE_PCI_REGISTERS = 9,
    RM_FEATURE_FLASH_LOAD_LIST = 10,
    RM_FEATURE_WAKEUP_PARAMS = 11,
    RM_FEATURE_BEACON = 12,
    RM_FEATURE_ADVANCED_DIAG = 13,
    RM_FEATURE_PCI_LOOPBACK = 14,
    RM_FEATURE_INTERNAL_LOOPBACK = 15,
    RM_FEATURE_EXTERNAL_LOOPBACK = 16,
    RM_FEATURE_ECHO_TEST = 17,
    RM_FEATURE_DHCHAP = 18,
    RM_FEATURE_LUN_MASKING = 19,
    RM_FEATURE_VPORT = 20,
    RM_FEATURE_CEE_DOWNLOAD = 21,
    RM_FEATURE_CEE_CONFIG = 22,
    RM_FEATURE_DIAG_DUMP = 23,
    RM_FEATURE_INFINITE_TEST = 24,
    RM_FEATURE_PATTERN_TEST = 25,
    RM_FEATURE_STATISTICS = 26,
    RM_FEATURE_TRANSCEIVER = 27,
    RM_FEATURE_VPD = 28,
    RM_FEATURE_LOOP_MAP = 29,
    RM_FEATURE_WWN_MGMT_DIALOG = 30,
    RM_FEATURE_ENABLE_BOOT_FROM_SAN = 31,
    RM_FEATURE_PORT_DISABLE = 32,

    /* Properties of the host, answered for any name. */
    RM_FEATURE_OS_SUPPORTS_SRIOV = 35,
    RM_FEATURE_SECURE_MGMT = 36,

    /* The adapter family. */
    RM_FEATURE_BLADE = 101,
    RM_FEATURE_NV_LOG = 102,
    RM_FEATURE_TEMPERATURE = 103,
    RM_FEATURE_COMSTAR = 104, /**< The port is run by the target-mode driver. */
    RM_FEATURE_FCOE = 105,
    RM_FEATURE_IBM_PSERIES = 106,
    RM_FEATURE_GORVIK = 107,
    RM_FEATURE_ORVELA_ENTERPRISE = 108,
    RM_FEATURE_ORVELA_BLADE = 109,
    RM_FEATURE_HALVANE = 110,
    RM_FEATURE_CENDRAL = 111,
    RM_FEATURE_DRAVIK = 112,
    RM_FEATURE_BRISKO_FC = 200,
    RM_FEATURE_BRISKO_CNA = 201,

    /** Not a question: asking it of a converged function makes the next attribute refresh ignore the cache. */
    RM_FEATURE_REFRESH_ATTRS = 380,

    /* Converged adapters and their functions. */
    RM_FEATURE_ISTRELMOOR = 400, /**< Any function of a converged adapter, whatever its generation. */
    RM_FEATURE_IZ_ISCSI = 401,
    RM_FEATURE_IZ_NIC = 402,
    RM_FEATURE_IZ_FCOE = 403,
    RM_FEATURE_IZ_NIC_OR_ISCSI = 404,
    RM_FEATURE_IZ_ADAPTER_COUNT = 405, /**< The number of converged adapters of the host. */
    RM_FEATURE_IZ_ISCSI_COUNT = 406,   /**< The number of iSCSI logical HBAs of the host. */
    RM_FEATURE_IZ_FCOE_COUNT = 407,    /**< The number of FCoE functions of the host. */
    RM_FEATURE_IZ_NIC_COUNT = 408,     /**< The number of NIC functions of the host. */
    RM_FEATURE_IZ_FW_DOWNLOAD = 410,
    RM_FEATURE_IZ_REBOOT = 411,
    RM_FEATURE_IZ_NIC_FCOE_COMBO = 412,
    RM_FEATURE_IZ_NIC_ISCSI_COMBO = 413,
    RM_FEATURE_IZ_DDR_DMA_TEST = 414,
    RM_FEATURE_IZ_MAC_LOOPBACK = 415,
    RM_FEATURE_IZ_PHY_LOOPBACK = 416,
    RM_FEATURE_IZ_CONVERGED_PORT = 417, /**< Anything but a NIC-only port of the Istrelmoor generation. */
    RM_FEATURE_IZ_PERSONALITY = 422,
    RM_FEATURE_IZ_EXT_FAT_DUMP = 424,
    RM_FEATURE_IZ_NERITH = 425,
    RM_FEATURE_IZ_10GBASE_T = 426,
    RM_FEATURE_IZ_MDIO_TEST = 427,
    RM_FEATURE_IZ_TDR_TEST = 428,
    RM_FEATURE_IZ_10GBASE_T_SETTINGS = 429,
    RM_FEATURE_IZ_CORE_DUMP = 430,
    RM_FEATURE_IZ_KVX = 431,
    RM_FEATURE_IZ_KVX_ENABLED = 432,
    RM_FEATURE_IZ_RESERVED = 433, /**< No converged function offers it. */
    RM_FEATURE_IZ_SRIOV_ENABLED = 434,
    RM_FEATURE_IZ_SRIOV = 435,
    RM_FEATURE_IZ_OSVANDA = 436, /**< Brings VEPA and channel management per port. */
    RM_FEATURE_IZ_OSVANDA_SETTINGS = 437,
    RM_FEATURE_IZ_CHANNEL_MANAGEMENT = 438,
    RM_FEATURE_IZ_ROCE = 439,
    RM_FEATURE_IZ_DCB = 440,
    RM_FEATURE_IZ_ETS = 441,
    RM_FEATURE_IZ_PRIORITY_GROUP_15 = 442, /**< The extra priority group of a RoCE function. */
    RM_FEATURE_IZ_EXTENDED_CONFIG = 443,   /**< Anything but a NIC and iSCSI port of the Istrelmoor generation. */

    RM_FEATURE_FEC_ENABLE = 450,

    RM_FEATURE_TAG_COUNT = 512
};

/** The answer for a tag that means nothing to the port. */
enum { RM_FEATURE_UNDEFINED = 255 };

/**
 * Answers one capability question about a local port or converged function.
 *
 * The answers of a Fibre Channel port are worked out once and then cost nothing; a converged function may have to ask
 * its adapter. The first question of a process waits while the local ports are examined.
 *
 * @param value receives the answer, RM_FEATURE_UNDEFINED for a tag that means nothing to the port.
 * @return RM_STATUS_OK; RM_STATUS_ERROR_NULL_BUFFER for a null `value`; RM_STATUS_ERROR_ARG for a tag above 511;
 *         RM_STATUS_ERROR_NOT_TAVRIN_PORT for a name that nothing has (RM_STATUS_ERROR when the converged adapters
 *         could not be listed).
 */
RIZED_API RM_STATUS LRM_GetHBAFeature(HBA_NAME name, HbaFeatureTag tag, uint32_t* value);

/**
 * Answers the first `length` tags at once: byte n of `list` receives the low byte of the answer to tag n.
 * On a converged function this also asks RM_FEATURE_REFRESH_ATTRS.
 *
 * @return as LRM_GetHBAFeature(), RM_STATUS_ERROR_NULL_BUFFER for a null list; RM_STATUS_ERROR_ARG for a length above
 *         RM_FEATURE_TAG_COUNT.
 */
RIZED_API RM_STATUS LRM_GetHBAFeatureList(HBA_NAME name, uint32_t length, uint8_t* list);

/** The engine behind LRM_GetHBAFeature(), with the same arguments and statuses. */
RIZED_API RM_STATUS _IntGetHBAFeature(HBA_NAME name, HbaFeatureTag tag, uint32_t* value);

/** The engine behind LRM_GetHBAFeatureList(), with the same arguments and statuses. */
RIZED_API RM_STATUS _IntGetHBAFeatureList(HBA_NAME name, uint32_t length, uint8_t* list);

RIZED_END_DECLS

#endif
