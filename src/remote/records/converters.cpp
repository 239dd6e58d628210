// The exported converters of the converged-adapter records.
#include "frame/guarded.h"
#include "remote/records/layouts.h"

using namespace rized::fields;
using rized::anyNull;

namespace {

constexpr size_t kListHeadWords = 2;
constexpr size_t kConnectListHeadSize = offsetof(RM_FCOE_FCF_CONNECT_LIST, entry);

template <typename Entry>
void convertList(void* to, const void* from, Layout entry, uint32_t count)
{
    convert(to, from, u32(0, kListHeadWords));
    convert(to, from, records(kListHeadWords * sizeof(uint32_t), entry, count, sizeof(Entry)));
}

} // namespace

void swap_IpInfo(RM_IP_INFO* to, const RM_IP_INFO* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kIpInfo);
}

void swap_NicConfig(RM_NIC_CONFIG* to, const RM_NIC_CONFIG* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kNicConfig);
}

void swap_NicConfigIPv6(RM_NIC_CONFIG* to, const RM_NIC_CONFIG* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kNicConfig);
    if (from->IPv6Enabled != 0)
        convert(to, from, kNicConfigIPv6Part);
}

void swap_QoSInfo(RM_QOS_INFO* to, const RM_QOS_INFO* from, uint16_t version, uint16_t kind)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kQosHead);
    if (version == RM_QOS_VERSION && kind == RM_QOS_KIND_NIC)
        convert(to, from, kQosOfNic);
    if (version == RM_QOS_VERSION && kind == RM_QOS_KIND_ISCSI)
        convert(to, from, kQosOfIscsi);
}

void swap_RouteTableEntry(RM_ROUTE_TABLE_ENTRY* to, const RM_ROUTE_TABLE_ENTRY* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kRouteTableEntry);
}

void swap_LoginInfo(RM_LOGIN_OPTIONS* to, const RM_LOGIN_OPTIONS* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kLoginInfo);
}

void swap_AuthInfo(RM_AUTH_INFO* to, const RM_AUTH_INFO* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kAuthInfo);
}

void swap_InitiatorProperties(RM_INITIATOR_PROPERTIES* to, const RM_INITIATOR_PROPERTIES* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kInitiatorProperties);
}

void swap_InitiatorDefaultLoginOptions(RM_INITIATOR_DEFAULT_LOGIN_OPTIONS* to,
                                       const RM_INITIATOR_DEFAULT_LOGIN_OPTIONS* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kInitiatorDefaultLoginOptions);
}

void swap_SendTargetPortalProperties(RM_SEND_TARGET_PORTAL_PROPERTIES* to, const RM_SEND_TARGET_PORTAL_PROPERTIES* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kSendTargetPortalProperties);
}

void swap_TargetPortal(RM_TARGET_PORTAL* to, const RM_TARGET_PORTAL* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kTargetPortal);
}

void swap_iSCSI_SessionId(RM_ISCSI_SESSION_ID* to, const RM_ISCSI_SESSION_ID* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kSessionId);
}

void swap_ConnectionInfo(RM_CONNECTION_INFO* to, const RM_CONNECTION_INFO* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kConnectionInfo);
}

void swap_SessionStatistics(RM_SESSION_STATISTICS* to, const RM_SESSION_STATISTICS* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kSessionStatistics);
}

void swap_SessionLoginOptions(RM_SESSION_LOGIN_OPTIONS* to, const RM_SESSION_LOGIN_OPTIONS* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kSessionLoginOptions);
}

void swap_SessionInfo(RM_SESSION_INFO* to, const RM_SESSION_INFO* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kSessionInfo);
}

void swap_LunProps(RM_LUN_PROPS* to, const RM_LUN_PROPS* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kLunProps);
}

void swap_PortStatistics(RM_PORT_STATISTICS* to, const RM_PORT_STATISTICS* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kPortStatistics);
}

void swap_iSCSITarget(RM_ISCSI_TARGET* to, const RM_ISCSI_TARGET* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kTarget);
}

void swap_iSCSITargetInfo(RM_ISCSI_TARGET_INFO* to, const RM_ISCSI_TARGET_INFO* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kTargetInfo);
}

void swap_SendTargetPortalList(RM_SEND_TARGET_PORTAL_LIST* to, const RM_SEND_TARGET_PORTAL_LIST* from, uint32_t count)
{
    if (anyNull({to, from}))
        return;
    convertList<RM_IP_INFO>(to, from, kIpInfo, count);
}

void swap_TargetPortalList(RM_TARGET_PORTAL_LIST* to, const RM_TARGET_PORTAL_LIST* from, uint32_t count)
{
    if (anyNull({to, from}))
        return;
    convertList<RM_TARGET_PORTAL>(to, from, kTargetPortal, count);
}

void swap_SessionList(RM_SESSION_LIST* to, const RM_SESSION_LIST* from, uint32_t count)
{
    if (anyNull({to, from}))
        return;
    convertList<RM_ISCSI_SESSION_ID>(to, from, kSessionId, count);
}

void swap_LunList(RM_LUN_LIST* to, const RM_LUN_LIST* from, uint32_t count)
{
    if (anyNull({to, from}))
        return;
    convertList<RM_ISCSI_LUN>(to, from, kLun, count);
}

void swap_FcoeFcfList(RM_FCOE_FCF_LIST* to, const RM_FCOE_FCF_LIST* from, uint32_t count)
{
    if (anyNull({to, from}))
        return;
    convertList<RM_FCOE_FCF_ENTRY>(to, from, kFcfEntry, count);
}

void swap_FcoeFcfConnectList(RM_FCOE_FCF_CONNECT_LIST* to, const RM_FCOE_FCF_CONNECT_LIST* from)
{
    if (anyNull({to, from}))
        return;
    constexpr size_t kEntrySize = sizeof(RM_FCOE_FCF_CONNECT_ENTRY);
    convert(to, from, copied(0, kConnectListHeadSize + kEntrySize));
    convert(to, from, records(kConnectListHeadSize, kFcfConnectEntry, from->numberOfEntries, kEntrySize));
}

void swap_CeeDcbx(RM_CEE_DCBX* to, const RM_CEE_DCBX* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kDcbx);
}

void swap_CeeLldp(RM_CEE_LLDP* to, const RM_CEE_LLDP* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kLldp);
}

void swap_CnaCeePgFeature(RM_CEE_FEATURE* to, const RM_CEE_FEATURE* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kFeature);
}

void swap_CnaCeePgSettings(RM_CEE_PG_SETTINGS* to, const RM_CEE_PG_SETTINGS* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kPgSettings);
}

void swap_CnaCeePFC(RM_CEE_PFC* to, const RM_CEE_PFC* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kPfc);
}

void swap_CeeTlv(RM_CEE_TLV* to, const RM_CEE_TLV* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kTlv);
}

void swap_CeeParams(CEEParams* to, const CEEParams* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kCeeParams);
}

void swap_CnaCeePgBandwidth(uint32_t* to, const uint32_t* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kWordForEachGroup);
}

void swap_CnaCeePriorityBmp(uint32_t* to, const uint32_t* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kWordForEachGroup);
}

void swap_WQ_EventLogConfigDataModule(RM_WQ_EVENT_LOG_MODULE* to, const RM_WQ_EVENT_LOG_MODULE* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kLogModule);
}

void swap_WQ_EventLogConfigDataAll(RM_WQ_EVENT_LOG_CONFIG_DATA* to, const RM_WQ_EVENT_LOG_CONFIG_DATA* from)
{
    if (anyNull({to, from}))
        return;
    convert(to, from, kLogConfig);
}
