/*
 * Data Center Bridging on the physical port of a converged adapter, which any of the port's functions names.
 *
 * Every LRM_ call here can answer RM_STATUS_ERROR_DCB_NOT_AVAILABLE, RM_STATUS_ERROR_NULL_BUFFER (a null record or
 * array; a port without DCB is refused first), RM_STATUS_ERROR_ILLEGAL_WWN (no local port has the name),
 * RM_STATUS_ERROR_NOT_SUPPORTED (not a converged port) and RM_STATUS_ERROR_MAL (the adapter refused). Each waits for
 * the adapter. A setter makes several writes and rolls none back, so read the settings again after a failure.
 *
 * A switch reads as 1 (on), 0 (off) or 2 (the adapter does not say). It is set with 1, 0 or RM_CEE_UNCHANGED; any other
 * value gives RM_STATUS_ERROR_PARAMETER_VALUE. In a priority bitmap, bit n stands for priority n.
 */
#ifndef RIZED_DCB_H
#define RIZED_DCB_H

#include <rized/types.h>

#define RM_CEE_UNCHANGED 0xFFFFFFFFu

/** The `view` of a getter: what was negotiated with the switch, or what is configured on the port. */
enum { RM_CEE_VIEW_OPERATIONAL = 0, RM_CEE_VIEW_CONFIGURED = 1 };

/** Switches: whether LLDP frames are sent and received, and which optional TLVs they carry. */
typedef struct RM_CEE_LLDP {
    uint32_t txState;
    uint32_t rxState;
    uint32_t portDescriptionTlv;
    uint32_t systemDescriptionTlv;
    uint32_t systemNameTlv;
    uint32_t systemCapabilitiesTlv;
    uint32_t reserved[4];
} RM_CEE_LLDP;
RIZED_ASSERT_OFFSET(RM_CEE_LLDP, systemCapabilitiesTlv, 20);
RIZED_ASSERT_SIZE(RM_CEE_LLDP, 40);

#define RM_CEE_DCBX_NOT_AVAILABLE 0xFFFFFFFFu
enum { RM_CEE_MODE_CIN = 0, RM_CEE_MODE_CEE = 1 };

typedef struct RM_CEE_DCBX {
    uint32_t state;            /**< a switch; reads as RM_CEE_DCBX_NOT_AVAILABLE on a port without DCB */
    uint32_t operatingVersion; /**< read only */
    uint32_t maxVersion;       /**< read only */
    uint32_t mode;             /**< RM_CEE_MODE_*, with the further values of a switch */
    uint32_t reserved[2];
} RM_CEE_DCBX;
RIZED_ASSERT_OFFSET(RM_CEE_DCBX, mode, 12);
RIZED_ASSERT_SIZE(RM_CEE_DCBX, 24);

enum { RM_CEE_KIND_PFC = 0, RM_CEE_KIND_PG = 1, RM_CEE_KIND_TLV = 2 };

/** The switches of a negotiated feature. */
typedef struct RM_CEE_FEATURE {
    uint32_t kind;      /**< RM_CEE_KIND_*; read only */
    uint32_t enabled;   /**< enabled, or in the operational view: in operation */
    uint32_t willing;   /**< the port accepts the peer's settings; 0 in the operational view */
    uint32_t advertise; /**< the port advertises its own; 0 in the operational view */
    uint32_t error;     /**< the negotiation failed */
    uint32_t synced;    /**< the port is in step with the peer */
} RM_CEE_FEATURE;
RIZED_ASSERT_SIZE(RM_CEE_FEATURE, 24);

/** Priority flow control. */
typedef struct RM_CEE_PFC {
    uint32_t priorityBitmap;
    RM_CEE_FEATURE feature;
    uint32_t reserved[8];
} RM_CEE_PFC;
RIZED_ASSERT_OFFSET(RM_CEE_PFC, feature, 4);
RIZED_ASSERT_SIZE(RM_CEE_PFC, 60);

enum { RM_CEE_PRIORITY_GROUPS = 8 };

typedef struct RM_CEE_PG_SETTINGS {
    RM_CEE_FEATURE feature;
    uint32_t reserved1[4];
    uint32_t bandwidth[RM_CEE_PRIORITY_GROUPS];      /**< each group's share of the link, in percent */
    uint32_t priorityBitmap[RM_CEE_PRIORITY_GROUPS]; /**< each group's members */
    uint32_t numPGSupported;                         /**< read only */
    uint32_t pg15Bitmap;                             /**< the members of group 15, which has no share */
    uint32_t reserved2[3];
} RM_CEE_PG_SETTINGS;
RIZED_ASSERT_OFFSET(RM_CEE_PG_SETTINGS, bandwidth, 40);
RIZED_ASSERT_OFFSET(RM_CEE_PG_SETTINGS, priorityBitmap, 72);
RIZED_ASSERT_OFFSET(RM_CEE_PG_SETTINGS, numPGSupported, 104);
RIZED_ASSERT_OFFSET(RM_CEE_PG_SETTINGS, pg15Bitmap, 108);
RIZED_ASSERT_SIZE(RM_CEE_PG_SETTINGS, 124);

enum { RM_CEE_SELECTOR_ETHERTYPE = 0, RM_CEE_SELECTOR_PORT_NUMBER = 1 };
enum { RM_CEE_MAX_TLV_ENTRIES = 15 };

/** Tells the peer which priorities carry an application. */
typedef struct RM_CEE_TLV_ENTRY {
    uint32_t selector;   /**< RM_CEE_SELECTOR_*: what `protocolId` is */
    uint32_t protocolId; /**< 0 ends the table */
    uint32_t oui;        /**< read only */
    uint32_t priorityBitmap;
} RM_CEE_TLV_ENTRY;
RIZED_ASSERT_OFFSET(RM_CEE_TLV_ENTRY, priorityBitmap, 12);
RIZED_ASSERT_SIZE(RM_CEE_TLV_ENTRY, 16);

typedef struct RM_CEE_TLV {
    RM_CEE_FEATURE feature;
    uint32_t reserved1[4];
    RM_CEE_TLV_ENTRY entries[RM_CEE_MAX_TLV_ENTRIES];
    uint32_t reserved2[4];
} RM_CEE_TLV;
RIZED_ASSERT_OFFSET(RM_CEE_TLV, entries, 40);
RIZED_ASSERT_SIZE(RM_CEE_TLV, 296);

/** Every DCB setting of a port. */
typedef struct CEEParams {
    RM_CEE_LLDP lldp;
    RM_CEE_DCBX dcbx;
    RM_CEE_PFC pfcConfigured;
    RM_CEE_PFC pfcReserved;
    RM_CEE_PFC pfcOperational;
    RM_CEE_PG_SETTINGS pgOperational;
    RM_CEE_PG_SETTINGS pgReserved;
    RM_CEE_PG_SETTINGS pgConfigured;
    RM_CEE_TLV tlvOperational;
    RM_CEE_TLV tlvReserved;
    RM_CEE_TLV tlvConfigured;
    uint32_t useDefaults; /**< 1 asks the getter for the defaults in place of the port's settings */
    uint32_t reserved[3];
} CEEParams;
RIZED_ASSERT_OFFSET(CEEParams, dcbx, 40);
RIZED_ASSERT_OFFSET(CEEParams, pfcConfigured, 64);
RIZED_ASSERT_OFFSET(CEEParams, pfcOperational, 184);
RIZED_ASSERT_OFFSET(CEEParams, pgOperational, 244);
RIZED_ASSERT_OFFSET(CEEParams, pgConfigured, 492);
RIZED_ASSERT_OFFSET(CEEParams, tlvOperational, 616);
RIZED_ASSERT_OFFSET(CEEParams, tlvConfigured, 1208);
RIZED_ASSERT_OFFSET(CEEParams, useDefaults, 1504);
RIZED_ASSERT_SIZE(CEEParams, 1520);

RIZED_BEGIN_DECLS

/** Reads the LLDP switches. */
RIZED_API RM_STATUS LRM_CNA_GetLldp(HBA_NAME port, RM_CEE_LLDP* lldp);

/** Sets the LLDP switches. */
RIZED_API RM_STATUS LRM_CNA_SetLldp(HBA_NAME port, const RM_CEE_LLDP* lldp);

/** Reads the state of DCBX. The record is filled with RM_STATUS_ERROR_DCB_NOT_AVAILABLE too. */
RIZED_API RM_STATUS LRM_CNA_GetDcbxPortVars(HBA_NAME port, RM_CEE_DCBX* dcbx);

/** Sets the mode and state of DCBX. Enabling it also switches on the priority groups and the application TLVs. */
RIZED_API RM_STATUS LRM_CNA_SetDcbxPortVars(HBA_NAME port, const RM_CEE_DCBX* dcbx);

/** Reads priority flow control. An unknown view gives RM_STATUS_ERROR_ARG and a zeroed record. */
RIZED_API RM_STATUS LRM_CNA_GetPFC(HBA_NAME port, RM_CEE_PFC* pfc, uint8_t view);

/** Sets the bitmap (unless it is RM_CEE_UNCHANGED), and `enabled`, `willing` and `advertise` all to `enabled`. */
RIZED_API RM_STATUS LRM_CNA_SetPFC(HBA_NAME port, const RM_CEE_PFC* pfc);

/** Reads the members of the eight groups. An unknown view gives RM_STATUS_ERROR_ARG. */
RIZED_API RM_STATUS LRM_CNA_GetPGPriorityBitmaps(HBA_NAME port, uint32_t bitmaps[8], uint8_t view);

/** Sets the members of the eight groups, which are empty in between. The bandwidths and group 15 stay. */
RIZED_API RM_STATUS LRM_CNA_SetPGPriorityBitmaps(HBA_NAME port, const uint32_t bitmaps[8]);

/** The same, with a ninth bitmap for group 15. Unless `port` is a RoCE function, that group is emptied instead. */
RIZED_API RM_STATUS LRM_CNA_SetPGPriorityBitmapsExt(HBA_NAME port, const uint32_t bitmaps[9]);

/** Reads the groups' shares. View 2 gives RM_STATUS_ERROR_ARG, a higher one RM_STATUS_ERROR_PARAMETER_VALUE. */
RIZED_API RM_STATUS LRM_CNA_GetPGBandwidth(HBA_NAME port, uint32_t bandwidths[8], uint8_t view);

/** Sets the groups' shares, which are 0 in between. Only the adapter checks their sum. */
RIZED_API RM_STATUS LRM_CNA_SetPGBandwidth(HBA_NAME port, const uint32_t bandwidths[8]);

/**
 * Reads the priority groups whole. An unknown view gives RM_STATUS_ERROR_PARAMETER_VALUE.
 *
 * Zero the record first: the oldest adapters run only two groups, and their operational view may store no others.
 */
RIZED_API RM_STATUS LRM_CNA_GetPGSetting(HBA_NAME port, RM_CEE_PG_SETTINGS* settings, uint8_t view);

/**
 * Sets members and shares, and switches the feature on whatever `feature` holds. Group 15 is set through a RoCE
 * function and emptied through any other.
 */
RIZED_API RM_STATUS LRM_CNA_SetPGSetting(HBA_NAME port, const RM_CEE_PG_SETTINGS* settings);

/**
 * Reads the application TLVs; the configured view leaves `error` and `synced` alone. An unknown view gives
 * RM_STATUS_ERROR_PARAMETER_VALUE.
 */
RIZED_API RM_STATUS LRM_CNA_GetTLV(HBA_NAME port, RM_CEE_TLV* tlvs, uint8_t view);

/** Replaces the application TLVs, and switches the feature on whatever `feature` holds. */
RIZED_API RM_STATUS LRM_CNA_SetTLV(HBA_NAME port, const RM_CEE_TLV* tlvs);

/**
 * Reads everything in both views, or with `useDefaults` the default settings for the applications that the port has
 * TLVs for. A part that fails does not stop the others; the last failure is returned.
 */
RIZED_API RM_STATUS LRM_CNA_GetCEE_Params(HBA_NAME port, CEEParams* params);

/** Sets LLDP, DCBX and the three configured records. Every part is tried; the last failure is returned. */
RIZED_API RM_STATUS LRM_CNA_SetCEE_Params(HBA_NAME port, const CEEParams* params);

/**
 * As TvnGetCNATags(), but RM_STATUS_ERROR_ILLEGAL_WWN for an unknown name and RM_STATUS_ERROR_COMMAND_UNSUPPORTED for
 * a port that is not converged.
 */
RIZED_API RM_STATUS TVN_CNA_GetTags(HBA_NAME name, uint32_t* adapterTag, uint32_t* functionTag, uint32_t* logicalTag,
                                    uint32_t* index);

RIZED_END_DECLS

#endif
