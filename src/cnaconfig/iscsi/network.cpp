// The TCP/IP settings of an iSCSI function.
#include "cnaconfig/iscsi/network.h"

#include "cnaconfig/iscsi/conversion.h"
#include "cnaconfig/iscsi/tags.h"
#include "cnatree/iscsi/function.h"
#include "cnatree/iscsi/tcp_ip.h"

#include <utility>

namespace rized {
namespace {

// The tree's texts, by RM_NIC_SPEED_* value.
constexpr std::string_view kSpeeds[] = {"", "less than 1Mb", "less than 1Gb", "1Gb", "10Gb"};
constexpr std::string_view kMaximumSpeeds[] = {"", "1", "2", "3", "4"};

constexpr MalIPv4Bytes kKeepAddress{0xFF, 0xFF, 0xFF, 0xFF};

template <typename TreeAddress>
struct AddressField {
    const char* name;
    TreeAddress MalTcpIpConfig::*tree;
    RM_IP_INFO RM_NIC_CONFIG::*record;
};

constexpr AddressField<MalIPv4Bytes> kIPv4Fields[] = {
    {"InitiatorIPAddress", &MalTcpIpConfig::InitiatorIPAddress, &RM_NIC_CONFIG::InitiatorIPAddress},
    {"InitiatorSubnetMask", &MalTcpIpConfig::InitiatorSubnetMask, &RM_NIC_CONFIG::InitiatorSubnetMask},
    {"DefaultGateway", &MalTcpIpConfig::DefaultGateway, &RM_NIC_CONFIG::DefaultGateway},
};

constexpr AddressField<MalIPv6Address> kIPv6Fields[] = {
    {"LinkLocalAddress", &MalTcpIpConfig::InitiatorLinkLocalAddress, &RM_NIC_CONFIG::LinkLocalAddress},
    {"RoutableAddress1", &MalTcpIpConfig::InitiatorRoutableAddress1, &RM_NIC_CONFIG::RoutableAddress1},
    {"RoutableAddress2", &MalTcpIpConfig::InitiatorRoutableAddress2, &RM_NIC_CONFIG::RoutableAddress2},
    {"DefaultIPv6Gateway", &MalTcpIpConfig::DefaultIPv6Gateway, &RM_NIC_CONFIG::DefaultIPv6Gateway},
};

void takeLink(const MalNicConfiguration& link, RM_NIC_CONFIG& config)
{
    iSCSI_WriteDebugLog("Nic Configuration Properties\n");
    logValue("MACAddress", treeText(link.MACAddress));
    logValue("ActivePort", link.ActivePort);
    logValue("MaxMTUSize", link.MaxMTUSize);
    logValue("LogicalLinkStatus", link.LogicalLinkStatus);
    logValue("PortSpeed", link.PortSpeed);
    logValue("PortMaxSpeed", link.PortMaxSpeed);

    copyBytes(config.MACAddress, link.MACAddress);
    config.ActivePort = static_cast<uint8_t>(link.ActivePort);
    config.MaxMTUSize = static_cast<uint16_t>(link.MaxMTUSize);
    config.LinkStatus = equalsIgnoringCase(link.LogicalLinkStatus, "Up") ? RM_NIC_LINK_UP : RM_NIC_LINK_DOWN;
    config.PortSpeed = static_cast<uint8_t>(codeOfText(link.PortSpeed, kSpeeds, RM_NIC_SPEED_UNKNOWN));
    config.PortMaxSpeed = static_cast<uint8_t>(codeOfText(link.PortMaxSpeed, kMaximumSpeeds, RM_NIC_SPEED_UNKNOWN));
}

void takeTcpIp(const MalTcpIpConfig& tcpIp, RM_NIC_CONFIG& config)
{
    for (const auto& field : kIPv4Fields)
        iSCSI_CopyFromMal_IPAddress(tcpIp.*field.tree, 0, config.*field.record);
    config.DHCPEnabled = static_cast<uint8_t>(tcpIp.DHCPEnabled);
    config.VLANEnabled = static_cast<uint8_t>(tcpIp.VLANEnabled);
    config.VLANId = static_cast<uint16_t>(tcpIp.VLANId);
    config.Priority = static_cast<uint8_t>(tcpIp.Priority);

    config.IPv6Enabled = tcpIp.IPv6Enabled;
    config.IPv6AutoAssign = tcpIp.IPv6Enabled && tcpIp.IPv6AutoAssign;
    if (!tcpIp.IPv6Enabled)
        return;
    for (const auto& field : kIPv6Fields)
        iSCSI_CopyFromMal_IPv6Address((tcpIp.*field.tree).address, 0, config.*field.record);
}

void logSettings(const char* heading, const RM_NIC_CONFIG& config)
{
    iSCSI_WriteDebugLog("%s Tcp/Ip Configuration\n", heading);
    logValue("DHCPEnabled", config.DHCPEnabled);
    for (const auto& field : kIPv4Fields)
        logValue(field.name, treeText(iSCSI_CopyToMal_IPAddress((config.*field.record).address)));
    for (const auto& field : kIPv6Fields)
        logValue(field.name, Ipv6AddressToString(iSCSI_CopyToMal_IPv6Address((config.*field.record).address)));
    logValue("VLANEnabled", config.VLANEnabled);
    logValue("VLANId", config.VLANId);
    logValue("Priority", config.Priority);
}

// The next three turn the current settings into the request for the wanted ones, and tell whether that changes
// anything.

// An address, mask or gateway of all ones keeps the current one and is no change: counted as one, a record that
// changes nothing would reach the tree and be refused there for naming no setting.
bool requestIPv4(const RM_NIC_CONFIG& wanted, MalTcpIpConfig& settings)
{
    const bool dhcpChanges = settings.DHCPEnabled != wanted.DHCPEnabled;
    settings.DHCPEnabled = dhcpChanges ? wanted.DHCPEnabled : kMalKeep;

    bool changed = dhcpChanges;
    for (const auto& field : kIPv4Fields) {
        const MalIPv4Bytes address = iSCSI_CopyToMal_IPAddress((wanted.*field.record).address);
        const bool set = wanted.DHCPEnabled == 0 && (dhcpChanges || address != settings.*field.tree);
        settings.*field.tree = set ? address : kKeepAddress;
        changed = changed || settings.*field.tree != kKeepAddress;
    }
    return changed;
}

bool requestIPv6(const RM_NIC_CONFIG& wanted, MalTcpIpConfig& settings)
{
    if (!settings.IPv6Enabled)
        return false;

    bool changed = settings.IPv6AutoAssign != (wanted.IPv6AutoAssign != 0);
    for (const auto& field : kIPv6Fields) {
        const MalIPv6Bytes address = iSCSI_CopyToMal_IPv6Address((wanted.*field.record).address);
        if (!allBytesAre(address, 0xFF) && std::exchange((settings.*field.tree).address, address) != address)
            changed = true;
    }
    return changed;
}

bool requestVlan(const RM_NIC_CONFIG& wanted, MalTcpIpConfig& settings)
{
    const bool switches = settings.VLANEnabled != wanted.VLANEnabled;
    const auto request = [&](uint32_t current, uint32_t value) {
        return wanted.VLANEnabled != 0 && (switches || value != current) ? value : kMalKeep;
    };

    settings.VLANEnabled = switches ? wanted.VLANEnabled : kMalKeep;
    settings.VLANId = request(settings.VLANId, wanted.VLANId);
    settings.Priority = request(settings.Priority, wanted.Priority);
    return switches || settings.VLANId != kMalKeep || settings.Priority != kMalKeep;
}

} // namespace

RM_STATUS CRM_Ini_GetNetworkProperties(HBA_NAME port, RM_NIC_CONFIG& config)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;

    MalNicConfiguration link;
    if (const RM_STATUS status = MAL_GetiSCSINicConfigProperties(tags.physical, link))
        return reported(status, __func__, "Could not get Nic Config Properties. Status: ");
    takeLink(link, config);

    MalTcpIpConfig tcpIp;
    if (const RM_STATUS status = MAL_GetTcpIpConfig(tags.physical, tcpIp))
        return reported(status, __func__, "Could not get TcpIp Config. Status: ");
    takeTcpIp(tcpIp, config);
    return RM_STATUS_OK;
}

RM_STATUS CRM_Ini_SetNetworkProperties(HBA_NAME port, const RM_NIC_CONFIG& config)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    MalTcpIpConfig settings;
    if (const RM_STATUS status = MAL_GetTcpIpConfig(tags.physical, settings))
        return reported(status, __func__, "Could not get TcpIp Config. Status: ");

    RM_NIC_CONFIG current{};
    takeTcpIp(settings, current);
    logSettings("Current", current);
    logSettings("New", config);
    if (config.VLANId > RM_ISCSI_MAX_VLAN_ID || config.Priority > RM_ISCSI_MAX_VLAN_PRIORITY)
        return RM_STATUS_ERROR_PARAMETER_VALUE;

    const bool ipv4Changes = requestIPv4(config, settings);
    const bool ipv6Changes = requestIPv6(config, settings);
    const bool vlanChanges = requestVlan(config, settings);
    if (!ipv4Changes && !ipv6Changes && !vlanChanges)
        return RM_STATUS_OK;
    return reported(MAL_SetTcpIpConfig(tags.physical, settings), __func__, "Could not set TcpIp Config. Status: ");
}

RM_STATUS CRM_Ping(HBA_NAME port, const RM_IP_INFO& address, uint8_t& answered)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;

    const MalIpAddress peer = copyToMal(address);
    const RM_STATUS status =
        peer.isIPv6 ? MAL_PingIPv6(tags.physical, peer.IPv6.address) : MAL_Ping(tags.physical, peer.IPv4);
    answered = status == RM_STATUS_OK;
    return status;
}

} // namespace rized
