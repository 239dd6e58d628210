// How each record travels. Peers rely on these tables as they stand: a field that is missing is not sent, and a number
// that is listed as copied travels in its sender's order.
#pragma once

#include "remote/records/field_table.h"

#include <rized/remote_records.h>

#include <array>

namespace rized::fields {

// ---- Addresses and the network ----

inline constexpr std::array kIpInfo{copied(0, sizeof(RM_IP_INFO)), u16(offsetof(RM_IP_INFO, port))};

inline constexpr std::array kNicConfig{
    copied(offsetof(RM_NIC_CONFIG, MACAddress), 8),
    records(offsetof(RM_NIC_CONFIG, InitiatorIPAddress), kIpInfo, 3, sizeof(RM_IP_INFO)),
    u16(offsetof(RM_NIC_CONFIG, MaxMTUSize), 2),
    copied(offsetof(RM_NIC_CONFIG, VLANEnabled), 7),
};

inline constexpr std::array kNicConfigIPv6Part{
    copied(offsetof(RM_NIC_CONFIG, IPv6Enabled), 2),
    copied(offsetof(RM_NIC_CONFIG, LinkLocalAddress), 4 * sizeof(RM_IP_INFO)),
};

inline constexpr Field kQosHead = u16(offsetof(RM_QOS_INFO, Version), 2);
inline constexpr Field kQosOfNic = u16(offsetof(RM_QOS_INFO, nic), 2);
inline constexpr Field kQosOfIscsi = u16(offsetof(RM_QOS_INFO, iscsi.MaxBytesPerSecond), 2);

inline constexpr std::array kRouteTableEntry{u32(0), copied(offsetof(RM_ROUTE_TABLE_ENTRY, Destination), 48)};

// ---- iSCSI ----

inline constexpr Field kLoginInfo = copied(0, sizeof(RM_LOGIN_OPTIONS));

inline constexpr std::array kAuthInfo{
    copied(0, sizeof(RM_AUTH_INFO)),
    u32(offsetof(RM_AUTH_INFO, AuthenticationMethod)),
};

inline constexpr std::array kInitiatorProperties{
    copied(0, offsetof(RM_INITIATOR_PROPERTIES, Authentication)),
    record(offsetof(RM_INITIATOR_PROPERTIES, Authentication), kAuthInfo),
};

inline constexpr std::array kInitiatorDefaultLoginOptions{
    kLoginInfo,
    u32(offsetof(RM_INITIATOR_DEFAULT_LOGIN_OPTIONS, MaxConnections), 5),
    copied(offsetof(RM_INITIATOR_DEFAULT_LOGIN_OPTIONS, DefaultTime2Wait), 5),
};

inline constexpr std::array kPortStatistics{
    u32(0, 22),
    bareText(offsetof(RM_PORT_STATISTICS, LastFailureType), 255),
    zeroByte(offsetof(RM_PORT_STATISTICS, LastFailureType) + 255),
    bareText(offsetof(RM_PORT_STATISTICS, LastSessionFailureType), 255),
    zeroByte(offsetof(RM_PORT_STATISTICS, LastSessionFailureType) + 255),
    bareText(offsetof(RM_PORT_STATISTICS, LastTgtFailureAddr), 255),
    zeroByte(offsetof(RM_PORT_STATISTICS, LastTgtFailureAddr) + 255),
    bareText(offsetof(RM_PORT_STATISTICS, LastSessionRmtNodeName), 223),
    zeroByte(offsetof(RM_PORT_STATISTICS, LastSessionRmtNodeName) + 223),
    bareText(offsetof(RM_PORT_STATISTICS, LastTgtFailureName), 223),
    zeroByte(offsetof(RM_PORT_STATISTICS, LastTgtFailureName) + 223),
};

inline constexpr std::array kSendTargetPortalProperties{
    record(offsetof(RM_SEND_TARGET_PORTAL_PROPERTIES, Address), kIpInfo),
    copied(offsetof(RM_SEND_TARGET_PORTAL_PROPERTIES, LoginOptions), sizeof(RM_LOGIN_OPTIONS)),
    record(offsetof(RM_SEND_TARGET_PORTAL_PROPERTIES, Authentication), kAuthInfo),
    u32(offsetof(RM_SEND_TARGET_PORTAL_PROPERTIES, reserved)),
};

inline constexpr std::array kTarget{
    paddedText(offsetof(RM_ISCSI_TARGET, TargetISCSIName), 256, 2),
    bits(offsetof(RM_ISCSI_TARGET, flags), RM_ISCSI_TARGET_CONNECTED | RM_ISCSI_TARGET_HAS_SESSIONS),
};

inline constexpr std::array kTargetInfo{
    record(offsetof(RM_ISCSI_TARGET_INFO, Target), kTarget),
    u16(offsetof(RM_ISCSI_TARGET_INFO, ETO), 3),
    copied(offsetof(RM_ISCSI_TARGET_INFO, PortalCount), 2),
};

inline constexpr std::array kTargetPortal{
    record(offsetof(RM_TARGET_PORTAL, Address), kIpInfo),
    u16(offsetof(RM_TARGET_PORTAL, PortalGroupTag)),
    copied(offsetof(RM_TARGET_PORTAL, reserved), 2),
};

inline constexpr std::array kSessionId{
    copied(offsetof(RM_ISCSI_SESSION_ID, IdKind), 1),
    u32(offsetof(RM_ISCSI_SESSION_ID, IdValue)),
    record(offsetof(RM_ISCSI_SESSION_ID, TargetAddress), kIpInfo),
};

inline constexpr std::array kConnectionInfo{
    records(offsetof(RM_CONNECTION_INFO, SourceAddress), kIpInfo, 3, sizeof(RM_IP_INFO)),
    u32(offsetof(RM_CONNECTION_INFO, LoginOptions), 3),
    u16(offsetof(RM_CONNECTION_INFO, LoginOptions.reserved)),
    copied(offsetof(RM_CONNECTION_INFO, LoginOptions.HeaderDigest), 2),
    u32(offsetof(RM_CONNECTION_INFO, iSCSIConnectionID), 2),
};

inline constexpr std::array kSessionStatistics{
    u32(0, 6),
    text(offsetof(RM_SESSION_STATISTICS, SessionTargetAlias), 256),
    u32(offsetof(RM_SESSION_STATISTICS, SessionDirection)),
};

inline constexpr std::array kSessionLoginOptions{u32(0, 4), copied(offsetof(RM_SESSION_LOGIN_OPTIONS, InitialR2T), 8)};

inline constexpr std::array kSessionInfo{
    record(offsetof(RM_SESSION_INFO, LoginOptions), kSessionLoginOptions),
    record(offsetof(RM_SESSION_INFO, Statistics), kSessionStatistics),
    record(offsetof(RM_SESSION_INFO, Connection), kConnectionInfo),
    u64(offsetof(RM_SESSION_INFO, ISID)),
    u32(offsetof(RM_SESSION_INFO, ISIDQualifier), 2),
    u16(offsetof(RM_SESSION_INFO, TSIH)),
    text(offsetof(RM_SESSION_INFO, SessionInitiatorName), 256),
    copied(offsetof(RM_SESSION_INFO, iSCSIBoot), 2),
};

inline constexpr std::array kLun{u32(0, 2)};

inline constexpr std::array kLunProps{
    u32(0, 2),
    text(offsetof(RM_LUN_PROPS, LUNSize), 256, 5),
    text(offsetof(RM_LUN_PROPS, reserved2), 226),
    u16(offsetof(RM_LUN_PROPS, reserved3)),
};

// ---- DCB ----

inline constexpr std::array kDcbx{u32(0, 4)};
inline constexpr std::array kLldp{u32(0, 6)};
inline constexpr std::array kFeature{u32(0, 6)};
inline constexpr std::array kWordForEachGroup{u32(0, RM_CEE_PRIORITY_GROUPS)};

inline constexpr std::array kPgSettings{
    record(offsetof(RM_CEE_PG_SETTINGS, feature), kFeature),
    record(offsetof(RM_CEE_PG_SETTINGS, bandwidth), kWordForEachGroup),
    record(offsetof(RM_CEE_PG_SETTINGS, priorityBitmap), kWordForEachGroup),
    u32(offsetof(RM_CEE_PG_SETTINGS, numPGSupported), 2),
};

inline constexpr std::array kPfc{
    u32(offsetof(RM_CEE_PFC, priorityBitmap)),
    record(offsetof(RM_CEE_PFC, feature), kFeature),
};

inline constexpr std::array kTlvEntry{u32(0, 4)};

inline constexpr std::array kTlv{
    record(offsetof(RM_CEE_TLV, feature), kFeature),
    records(offsetof(RM_CEE_TLV, entries), kTlvEntry, RM_CEE_MAX_TLV_ENTRIES, sizeof(RM_CEE_TLV_ENTRY)),
};

inline constexpr std::array kCeeParams{
    record(offsetof(CEEParams, lldp), kLldp),
    record(offsetof(CEEParams, dcbx), kDcbx),
    records(offsetof(CEEParams, pfcConfigured), kPfc, 3, sizeof(RM_CEE_PFC)),
    records(offsetof(CEEParams, pgOperational), kPgSettings, 3, sizeof(RM_CEE_PG_SETTINGS)),
    records(offsetof(CEEParams, tlvOperational), kTlv, 3, sizeof(RM_CEE_TLV)),
};

// ---- FCoE ----

inline constexpr std::array kFcfConnectEntry{
    copied(0, sizeof(RM_FCOE_FCF_CONNECT_ENTRY)),
    u32(offsetof(RM_FCOE_FCF_CONNECT_ENTRY, flags)),
    u16(offsetof(RM_FCOE_FCF_CONNECT_ENTRY, vlan_id)),
};

inline constexpr std::array kFcfEntry{
    copied(0, sizeof(RM_FCOE_FCF_ENTRY)),
    u16(offsetof(RM_FCOE_FCF_ENTRY, State)),
    u32(offsetof(RM_FCOE_FCF_ENTRY, LKA_Period)),
    u16(offsetof(RM_FCOE_FCF_ENTRY, Priority)),
};

// ---- The firmware's log settings ----

inline constexpr std::array kLogMode{u32(0, 3), bareText(offsetof(RM_WQ_EVENT_LOG_MODE, Mode), 8)};

inline constexpr std::array kLogModule{
    records(offsetof(RM_WQ_EVENT_LOG_MODULE, Modes), kLogMode, RM_WQ_LOG_MAX_MODES, sizeof(RM_WQ_EVENT_LOG_MODE)),
    bareText(offsetof(RM_WQ_EVENT_LOG_MODULE, ModuleName), 32),
};

// The record of all modules has its texts copied whole, so that no byte of the destination is left as it was.
inline constexpr std::array kWholeLogMode{u32(0, 3), copied(offsetof(RM_WQ_EVENT_LOG_MODE, Mode), 8)};

inline constexpr std::array kWholeLogModule{
    records(offsetof(RM_WQ_EVENT_LOG_MODULE, Modes), kWholeLogMode, RM_WQ_LOG_MAX_MODES, sizeof(RM_WQ_EVENT_LOG_MODE)),
    copied(offsetof(RM_WQ_EVENT_LOG_MODULE, ModuleName), 32),
};

inline constexpr std::array kLogConfig{
    u32(0, 5),
    copied(offsetof(RM_WQ_EVENT_LOG_CONFIG_DATA, LoggingType), 32),
    records(offsetof(RM_WQ_EVENT_LOG_CONFIG_DATA, Modules), kWholeLogModule, RM_WQ_LOG_MAX_MODULES,
            sizeof(RM_WQ_EVENT_LOG_MODULE)),
};

} // namespace rized::fields
