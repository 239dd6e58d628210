// The actions of an iSCSI function's network side: addresses, VLAN, DHCP, ARP, routes and iSNS.
#include "model/tree/actions.h"

namespace sim::tree {
namespace {

bool isIPv4(const std::string& text)
{
    return text.find(':') == std::string::npos && !canonicalAddress(text).empty();
}

Outcome change(const Group& group, const Json& values)
{
    group.fill(values);
    return {};
}

Outcome configureAddress(const Group& tcpIp, const Arguments& arguments)
{
    if (!isIPv4(arguments[0]) || !isIPv4(arguments[1]))
        return invalid("address");
    return change(tcpIp, {{"InitiatorIPAddress", arguments[0]}, {"InitiatorSubnetMask", arguments[1]}});
}

Outcome deleteGateway(const Group& tcpIp, const Arguments&)
{
    return change(tcpIp, {{"DefaultGateway", "0.0.0.0"}});
}

// It succeeds without a lease too.
Outcome enableDhcp(const Group& tcpIp, const Arguments&)
{
    const Json lease = document("surroundings").value("dhcp", Json::object());
    tcpIp.fill({{"DHCPEnabled", "True"},
                {"InitiatorIPAddress", lease.value("address", "0.0.0.0")},
                {"InitiatorSubnetMask", lease.value("mask", "0.0.0.0")},
                {"DefaultGateway", lease.value("gateway", "0.0.0.0")}});
    return lease.empty() ? Outcome{kSuccess, QUNA_CODE_NO_DHCP_LEASE, "No DHCP server answered"} : Outcome{};
}

Outcome disableDhcp(const Group& tcpIp, const Arguments&)
{
    return change(tcpIp, {{"DHCPEnabled", "False"}});
}

Outcome configureVlan(const Group& tcpIp, const Arguments& arguments)
{
    if (!numberUpTo(arguments[0], 4094) || !numberUpTo(arguments[1], 7))
        return invalid("VLAN");
    return change(tcpIp, {{"VLANEnabled", "True"}, {"VLANId", arguments[0]}, {"Priority", arguments[1]}});
}

Outcome disableVlan(const Group& tcpIp, const Arguments&)
{
    return change(tcpIp, {{"VLANEnabled", "False"}});
}

Outcome configureIPv6Address(const Group& ipv6, const Arguments& arguments)
{
    constexpr const char* kProperties[] = {"InitiatorLinkLocalAddress", "InitiatorRoutableAddress1",
                                           "InitiatorRoutableAddress2"};
    const auto which = numberUpTo(arguments[0], 2);
    const std::string address = canonicalAddress(arguments[1]);
    if (!which || address.empty() || isIPv4(address))
        return invalid("address");
    return change(ipv6, {{kProperties[*which], address}});
}

Outcome deleteIPv6Gateway(const Group& ipv6, const Arguments&)
{
    return change(ipv6, {{"DefaultIPv6Gateway", "::"}});
}

Outcome enableAutoAssign(const Group& ipv6, const Arguments&)
{
    return change(ipv6, {{"IPv6State", "AutoAssign"}});
}

Outcome disableAutoAssign(const Group& ipv6, const Arguments&)
{
    return change(ipv6, {{"IPv6State", "Manual"}});
}

Outcome addArpEntry(const Group& table, const Arguments& arguments)
{
    if (!isIPv4(arguments[0]) || !isMacAddress(arguments[1]))
        return invalid("ARP entry");
    table.add("ARPTableEntry", {{"IPAddress", arguments[0]}, {"MACAddress", arguments[1]}});
    return {};
}

Outcome deleteArpEntry(const Group& table, const Arguments& arguments)
{
    return removeInstance(table, "ARPTableEntry", arguments[0]);
}

Outcome addRoute(const Group& table, const Arguments& arguments)
{
    if (!isIPv4(arguments[0]) || !isIPv4(arguments[1]) || !isIPv4(arguments[2]))
        return invalid("route");
    table.add("RouteTableEntry",
              {{"Destination", arguments[0]}, {"SubnetMask", arguments[1]}, {"Gateway", arguments[2]}});
    return {};
}

Outcome deleteRoute(const Group& table, const Arguments& arguments)
{
    return removeInstance(table, "RouteTableEntry", arguments[0]);
}

Outcome addIsnsServer(const Group& isns, const Arguments& arguments)
{
    const std::string address = canonicalAddress(arguments[0]);
    if (address.empty() || !numberUpTo(arguments[1], UINT16_MAX))
        return invalid("iSNS server");
    if (!findInstance(isns, "iSNSServer", {{"IPAddress", address}}))
        isns.add("iSNSServer", {{"IPAddress", address}, {"PortNumber", arguments[1]}});
    return {};
}

Outcome deleteIsnsServer(const Group& isns, const Arguments& arguments)
{
    return removeInstance(isns, "iSNSServer", arguments[0]);
}

Outcome discoverIsnsServer(const Group& isns, const Arguments&)
{
    const Json lease = document("surroundings").value("dhcp", Json::object());
    if (!lease.contains("isnsServer"))
        return refuse(QUNA_CODE_NO_DHCP_LEASE, "No DHCP server named an iSNS server");
    return addIsnsServer(isns, {lease.at("isnsServer"), "3205"});
}

constexpr Action kActions[] = {
    {"ConfigureIPAddress", "IPAddress SubnetMask", configureAddress},
    {"DeleteDefaultGateway", "", deleteGateway},
    {"DHCPEnable", "", enableDhcp},
    {"DHCPDisable", "", disableDhcp},
    {"ConfigureVLAN", "VLANId Priority", configureVlan},
    {"VLANDisable", "", disableVlan},
    {"Ping", "IPAddress", noEffect},
    {"ConfigureIPv6Address", "Index IPAddress", configureIPv6Address},
    {"DeleteDefaultIpv6Gateway", "", deleteIPv6Gateway},
    {"AutoAssignEnable", "Mode", enableAutoAssign},
    {"AutoAssignDisable", "Mode?", disableAutoAssign},
    {"RefreshARPTableEntry", "", noEffect},
    {"AddARPTableEntry", "IPAddress MACAddress", addArpEntry},
    {"DeleteARPTableEntry", "Instance", deleteArpEntry},
    {"AddRouteTableEntry", "Destination SubnetMask Gateway", addRoute},
    {"DeleteRouteTableEntry", "Instance", deleteRoute},
    {"ConfigureiSNSServer", "IPAddress PortNumber", addIsnsServer},
    {"DeleteiSNSServer", "Instance", deleteIsnsServer},
    {"DiscoveryiSNSThruDHCP", "", discoverIsnsServer},
};

} // namespace

std::span<const Action> networkActions()
{
    return kActions;
}

} // namespace sim::tree
