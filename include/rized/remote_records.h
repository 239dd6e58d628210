/* Converters for records that travel between hosts.
 *
 * They trust their input. Several take their counts from the data and have no size argument, so before converting
 * anything that was received, check that its counts and lengths stay within what arrived and what the destination
 * holds. Given a null pointer, they convert nothing: SwapRcvdGftmData then returns 0 (unless the length is 0), and
 * PackEtsPg and UnpackEtsPg null.
 */
#ifndef RIZED_REMOTE_RECORDS_H
#define RIZED_REMOTE_RECORDS_H

#include <rized/dcb.h>
#include <rized/fcoe.h>
#include <rized/firmware_log.h>
#include <rized/gorvik.h>
#include <rized/iscsi_network.h>
#include <rized/iscsi_records.h>
#include <rized/types.h>

/* The direction of a swap. */
#define RM_SWAP_FROM_HOST 0
#define RM_SWAP_TO_HOST 1

/* The kinds of block for swapAttrBlock2. */
#define RM_SWAP_ADAPTER_BLOCK 0x200u
#define RM_SWAP_PORT_BLOCK 0x300u
#define RM_SWAP_STATISTICS_BLOCK 0x400u

RIZED_BEGIN_DECLS

/**
 * Reverses, in place and on any host, the count of an attribute block, each id and length, and the values that peers
 * know to be numbers. A value too short for its number is left alone. The caller checks a received block first.
 */
RIZED_API void swapAttrBlock(void* block, uint32_t unused, uint16_t direction);

/** The same for a block of the second form, whose ids depend on its `kind`. */
RIZED_API void swapAttrBlock2(void* block, uint32_t unused, uint16_t direction, uint32_t kind);

/**
 * Turns `length` bytes of received 304-byte FCP target-mapping entries into host order.
 *
 * @return 1, or 0 with nothing written when `length` is not a whole number of entries.
 */
RIZED_API uint32_t SwapRcvdGftmData(void* destination, const void* source, int64_t length);

/* A packed stream has no padding and needs no alignment. Its numbers are in the packing host's byte order. */

/** Writes the record as 12 bytes. */
RIZED_API void PackAddlCeeParams(const RM_ADDL_CEE_PARAMS* record, void* stream);
/** Reads the 12 bytes back. */
RIZED_API void UnpackAddlCeeParams(const void* stream, RM_ADDL_CEE_PARAMS* record);

/** Writes the record as 20 bytes, and returns the position after them. */
RIZED_API void* PackEtsPg(const RM_ETS_PG* record, void* stream);
/** Reads the 20 bytes back, and returns the position after them. */
RIZED_API const void* UnpackEtsPg(const void* stream, RM_ETS_PG* record);

/** Writes the record as 80 bytes. */
RIZED_API void PackEtsGetPgInfo(const RM_ETS_PG_INFO* record, void* stream);
/** Reads the 80 bytes back. */
RIZED_API void UnpackEtsGetPgInfo(const void* stream, RM_ETS_PG_INFO* record);

/** Writes the record as 27 bytes for mode 1, else 11. */
RIZED_API void PackFCoEFIPParams(const RM_GORVIK_FIP_PARAMS* record, void* stream);
/** Reads them back; the mode in the stream tells how many. */
RIZED_API void UnpackFCoEFIPParams(const void* stream, RM_GORVIK_FIP_PARAMS* record);

/** Writes the list as 8 bytes, and 42 for each of its `count` entries. */
RIZED_API void PackFcfList(const RM_GORVIK_FCF_LIST* record, void* stream);
/** Reads it back, with as many entries as the stream's first word says: check that word first. */
RIZED_API void UnpackFcfList(const void* stream, RM_GORVIK_FCF_LIST* record);

/* ---- Between host and network order ----
 *
 * Each of these serves for sending and for receiving. It writes only the bytes that travel, so zero the destination
 * first; or convert in place, with `to` the same as `from`.
 */

/** The flags stay in the sender's order. */
RIZED_API void swap_IpInfo(RM_IP_INFO* to, const RM_IP_INFO* from);

/** The IPv4 part: the first 80 bytes. */
RIZED_API void swap_NicConfig(RM_NIC_CONFIG* to, const RM_NIC_CONFIG* from);

/** With the IPv6 part, which is copied unconverted and only when the source has `IPv6Enabled`. */
RIZED_API void swap_NicConfigIPv6(RM_NIC_CONFIG* to, const RM_NIC_CONFIG* from);

/**
 * `version` and `kind` are the first two fields in host order. Of the limits, RM_QOS_VERSION converts the first
 * two for RM_QOS_KIND_NIC and the last two for RM_QOS_KIND_ISCSI; any other version or kind converts none.
 */
RIZED_API void swap_QoSInfo(RM_QOS_INFO* to, const RM_QOS_INFO* from, uint16_t version, uint16_t kind);

/** The addresses are byte strings and are copied. */
RIZED_API void swap_RouteTableEntry(RM_ROUTE_TABLE_ENTRY* to, const RM_ROUTE_TABLE_ENTRY* from);

/** Four flag bytes, copied. */
RIZED_API void swap_LoginInfo(RM_LOGIN_OPTIONS* to, const RM_LOGIN_OPTIONS* from);

/** Only the method is a number; the names and the secrets are copied whole, as they stand. */
RIZED_API void swap_AuthInfo(RM_AUTH_INFO* to, const RM_AUTH_INFO* from);

/** The names and login options are copied, and the authentication is converted as by swap_AuthInfo. */
RIZED_API void swap_InitiatorProperties(RM_INITIATOR_PROPERTIES* to, const RM_INITIATOR_PROPERTIES* from);

/** The five limits are numbers; the flag bytes are copied. */
RIZED_API void swap_InitiatorDefaultLoginOptions(RM_INITIATOR_DEFAULT_LOGIN_OPTIONS* to,
                                                 const RM_INITIATOR_DEFAULT_LOGIN_OPTIONS* from);

/** The address as by swap_IpInfo and the authentication as by swap_AuthInfo; the login options are copied. */
RIZED_API void swap_SendTargetPortalProperties(RM_SEND_TARGET_PORTAL_PROPERTIES* to,
                                               const RM_SEND_TARGET_PORTAL_PROPERTIES* from);

/** The address as by swap_IpInfo, and the portal group tag. */
RIZED_API void swap_TargetPortal(RM_TARGET_PORTAL* to, const RM_TARGET_PORTAL* from);

/** `reserved` does not travel; the target address is converted as by swap_IpInfo. */
RIZED_API void swap_iSCSI_SessionId(RM_ISCSI_SESSION_ID* to, const RM_ISCSI_SESSION_ID* from);

/** The three addresses as by swap_IpInfo; the digest bytes are copied. */
RIZED_API void swap_ConnectionInfo(RM_CONNECTION_INFO* to, const RM_CONNECTION_INFO* from);

/** The alias is cut to its field and terminated. */
RIZED_API void swap_SessionStatistics(RM_SESSION_STATISTICS* to, const RM_SESSION_STATISTICS* from);

/** The four limits are numbers; the flag bytes are copied. */
RIZED_API void swap_SessionLoginOptions(RM_SESSION_LOGIN_OPTIONS* to, const RM_SESSION_LOGIN_OPTIONS* from);

/** Its parts as by swap_SessionLoginOptions, swap_SessionStatistics and swap_ConnectionInfo. The name is terminated. */
RIZED_API void swap_SessionInfo(RM_SESSION_INFO* to, const RM_SESSION_INFO* from);

/** The texts are cut to their fields and terminated. */
RIZED_API void swap_LunProps(RM_LUN_PROPS* to, const RM_LUN_PROPS* from);

/** A text gets no terminator but the last byte of its field. */
RIZED_API void swap_PortStatistics(RM_PORT_STATISTICS* to, const RM_PORT_STATISTICS* from);

/** RM_ISCSI_TARGET_SESSION_CLOSED does not travel, and a text that fills its field gets no terminator. */
RIZED_API void swap_iSCSITarget(RM_ISCSI_TARGET* to, const RM_ISCSI_TARGET* from);

/** The target as by swap_iSCSITarget, and the three time-outs; the two count bytes are copied. */
RIZED_API void swap_iSCSITargetInfo(RM_ISCSI_TARGET_INFO* to, const RM_ISCSI_TARGET_INFO* from);

/* Each list converts its two head words and `count` entries, whatever count the list itself holds. */

/** Its entries as by swap_IpInfo. */
RIZED_API void swap_SendTargetPortalList(RM_SEND_TARGET_PORTAL_LIST* to, const RM_SEND_TARGET_PORTAL_LIST* from,
                                         uint32_t count);

/** Its entries as by swap_TargetPortal. */
RIZED_API void swap_TargetPortalList(RM_TARGET_PORTAL_LIST* to, const RM_TARGET_PORTAL_LIST* from, uint32_t count);

/** Its entries as by swap_iSCSI_SessionId. */
RIZED_API void swap_SessionList(RM_SESSION_LIST* to, const RM_SESSION_LIST* from, uint32_t count);

/** Its entries are pairs of numbers. */
RIZED_API void swap_LunList(RM_LUN_LIST* to, const RM_LUN_LIST* from, uint32_t count);

/** In its entries the state, the keep-alive period and the priority are numbers; the rest is copied. */
RIZED_API void swap_FcoeFcfList(RM_FCOE_FCF_LIST* to, const RM_FCOE_FCF_LIST* from, uint32_t count);

/** Converts as many entries as the source's `numberOfEntries` says: check it first. The first is copied even for 0. */
RIZED_API void swap_FcoeFcfConnectList(RM_FCOE_FCF_CONNECT_LIST* to, const RM_FCOE_FCF_CONNECT_LIST* from);

/* The reserved words of the DCB records do not travel, nor does `useDefaults`. */

/** The state, the two versions and the mode. */
RIZED_API void swap_CeeDcbx(RM_CEE_DCBX* to, const RM_CEE_DCBX* from);

/** The transmit and receive states and the four TLV switches. */
RIZED_API void swap_CeeLldp(RM_CEE_LLDP* to, const RM_CEE_LLDP* from);

/** The six words of a feature; the records below convert theirs so. */
RIZED_API void swap_CnaCeePgFeature(RM_CEE_FEATURE* to, const RM_CEE_FEATURE* from);

/** The feature, each group's share and members, and the two words after them. */
RIZED_API void swap_CnaCeePgSettings(RM_CEE_PG_SETTINGS* to, const RM_CEE_PG_SETTINGS* from);

/** The priority bitmap and the feature. */
RIZED_API void swap_CnaCeePFC(RM_CEE_PFC* to, const RM_CEE_PFC* from);

/** The feature and all RM_CEE_MAX_TLV_ENTRIES entries, used or not. */
RIZED_API void swap_CeeTlv(RM_CEE_TLV* to, const RM_CEE_TLV* from);

/** Every view of every record in it, the reserved views included. */
RIZED_API void swap_CeeParams(CEEParams* to, const CEEParams* from);

/** The share of the link of each group: RM_CEE_PRIORITY_GROUPS words. */
RIZED_API void swap_CnaCeePgBandwidth(uint32_t* to, const uint32_t* from);

/** The members of each group, the same way. */
RIZED_API void swap_CnaCeePriorityBmp(uint32_t* to, const uint32_t* from);

/** The texts get no terminator. */
RIZED_API void swap_WQ_EventLogConfigDataModule(RM_WQ_EVENT_LOG_MODULE* to, const RM_WQ_EVENT_LOG_MODULE* from);

/** Writes every byte of the destination. */
RIZED_API void swap_WQ_EventLogConfigDataAll(RM_WQ_EVENT_LOG_CONFIG_DATA* to, const RM_WQ_EVENT_LOG_CONFIG_DATA* from);

RIZED_END_DECLS

#endif
