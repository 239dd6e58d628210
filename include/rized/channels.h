/*
 * Channel management splits each physical port of a converged adapter into channels: PCI functions with their own
 * protocol, VLAN, share of the bandwidth and logical link.
 *
 * `port` names any function of the physical port. All calls wait for the converged-adapter daemon, and besides the
 * statuses that they name they return RM_STATUS_ERROR_ARG for a null record, RM_STATUS_ERROR_HARDWARE_UNSUPPORTED for a
 * port without RM_FEATURE_IZ_KVX, RM_STATUS_ERROR_COMMAND_UNSUPPORTED when the adapter offers no mode, and
 * RM_STATUS_ERROR_MAL when the daemon fails or refuses.
 */
#ifndef RIZED_CHANNELS_H
#define RIZED_CHANNELS_H

#include <rized/types.h>

/** The multichannel modes. */
enum {
    RM_MC_MODE_NONE = 0,
    RM_MC_MODE_KVX = 1,
    RM_MC_MODE_VNIC1 = 2,
    RM_MC_MODE_VNIC2 = 3,
    RM_MC_MODE_UFP = 4,
    RM_MC_MODE_NPAR = 5
};

enum {
    RM_MC_SUPPORTS_KVX = 0x01,
    RM_MC_SUPPORTS_VNIC1 = 0x02,
    RM_MC_SUPPORTS_VNIC2 = 0x04,
    RM_MC_SUPPORTS_UFP = 0x08,
    RM_MC_SUPPORTS_NPAR = 0x10
};

typedef struct RM_CHANNEL_MGMT_CNA_INFO {
    uint32_t currentMode;       /**< RM_MC_MODE_*: in force now */
    uint32_t currentEnabled;    /**< 1 unless that mode is none */
    uint32_t configuredEnabled; /**< likewise */
    uint32_t supportedModes;    /**< RM_MC_SUPPORTS_* */
    uint32_t configuredMode;    /**< RM_MC_MODE_*: in force after the next reboot */
    uint32_t reserved[3];
} RM_CHANNEL_MGMT_CNA_INFO;
RIZED_ASSERT_OFFSET(RM_CHANNEL_MGMT_CNA_INFO, configuredMode, 16);
RIZED_ASSERT_SIZE(RM_CHANNEL_MGMT_CNA_INFO, 32);

/** These are not the protocol codes of <rized/profiles.h>. */
enum {
    RM_CHANNEL_TYPE_OTHER = 0,
    RM_CHANNEL_TYPE_NIC = 1,
    RM_CHANNEL_TYPE_FCOE = 2,
    RM_CHANNEL_TYPE_ISCSI = 4,
    RM_CHANNEL_TYPE_NIC_ROCE = 8
};

typedef struct RM_CHANNEL_INFO {
    uint32_t type;             /**< RM_CHANNEL_TYPE_*; only NIC, FCoE and iSCSI can be set */
    uint32_t functionNumber;   /**< read only */
    uint32_t logicalLinkState; /**< read only: 1 enabled, 0 disabled */
    uint8_t macAddress[6];     /**< read only */
    uint8_t reserved1[2];
    uint32_t vlanId;       /**< the LPVID in the modes KVX, vNIC2 and NPAR, else the outer VLAN id */
    uint32_t minBandwidth; /**< 0 takes the logical link down, except in NPAR mode */
    uint32_t maxBandwidth;
    char name[32];  /**< read only: the vNIC name, or "N/A" */
    uint32_t lpvid; /**< the LPVID in vNIC1 mode, else 0 */
    uint8_t reserved2[64];
} RM_CHANNEL_INFO;
RIZED_ASSERT_OFFSET(RM_CHANNEL_INFO, vlanId, 20);
RIZED_ASSERT_OFFSET(RM_CHANNEL_INFO, lpvid, 64);
RIZED_ASSERT_SIZE(RM_CHANNEL_INFO, 132);

enum { RM_MAX_CHANNELS = 8 };

enum {
    RM_CHANNEL_CHANGE_VLAN_ID = 0x04, /**< the LPVID, from `vlanId` */
    RM_CHANNEL_CHANGE_BANDWIDTH = 0x08,
    RM_CHANNEL_CHANGE_TYPE = 0x10,
    RM_CHANNEL_CHANGE_LPVID = 0x20 /**< the LPVID, from `lpvid` */
};

typedef struct RM_CHANNEL_MGMT_PORT_INFO {
    uint32_t changeMask;   /**< RM_CHANNEL_CHANGE_*: what the configured mode allows, or what is to be changed */
    uint32_t channelCount; /**< read only */
    uint32_t reserved;
    RM_CHANNEL_INFO channels[RM_MAX_CHANNELS];
} RM_CHANNEL_MGMT_PORT_INFO;
RIZED_ASSERT_OFFSET(RM_CHANNEL_MGMT_PORT_INFO, channels, 12);
RIZED_ASSERT_SIZE(RM_CHANNEL_MGMT_PORT_INFO, 1068);

RIZED_BEGIN_DECLS

/** Reads the modes of the port's adapter. */
RIZED_API RM_STATUS LRM_GetChannelMgmtCNAInfo(HBA_NAME port, RM_CHANNEL_MGMT_CNA_INFO* info);

/**
 * Configures `configuredMode` when `configuredEnabled` is 1, and no mode when it is 0.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_PARAMETER_VALUE for any other switch, or for enabling what is not a mode.
 */
RIZED_API RM_STATUS LRM_SetChannelMgmtCNAInfo(HBA_NAME port, const RM_CHANNEL_MGMT_CNA_INFO* info);

/**
 * Reads the channels of the port. Reserved fields and unused entries keep the caller's bytes.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR for a port without channels; RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE for one
 *         with more than RM_MAX_CHANNELS; RM_STATUS_ERROR_COMMAND_UNSUPPORTED for a 1-Gb port.
 */
RIZED_API RM_STATUS LRM_GetChannelMgmtPortInfo(HBA_NAME port, RM_CHANNEL_MGMT_PORT_INFO* info);

/**
 * Changes what `changeMask` names on every channel of the port, so start from a record that was just read. A new LPVID
 * on a network interface that is online restarts it with ifdown and ifup, and waits for both. The changes made before
 * a failure stay in force.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR for a port without channels; RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE for one
 *         with more than RM_MAX_CHANNELS.
 */
RIZED_API RM_STATUS LRM_SetChannelMgmtPortInfo(HBA_NAME port, const RM_CHANNEL_MGMT_PORT_INFO* info);

RIZED_END_DECLS

#endif
