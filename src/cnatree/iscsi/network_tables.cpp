// Reading, adding and deleting the entries of each table, and turning iSNS on or off.
#include "cnatree/iscsi/network_tables.h"

#include "base/text.h"
#include "cnatree/properties.h"

namespace rized {
namespace {

TreeGroup tableOf(QunaTag function, std::string_view name)
{
    return TreeGroup{function}.group("Network").group("TCPIPConfiguration").group(name);
}

TreeGroup isnsOf(QunaTag function)
{
    return TreeGroup{function}.group("iSNS");
}

// An entry of the first two tables is listed even if its values cannot be read, so that it can still be deleted.

RM_STATUS readArpEntry(QunaTag tag, MalArpTableEntry& entry)
{
    entry.tag = tag;
    MAL_GetIpAddrProperties(TreeGroup{tag}, {{"IPAddress", entry.IPAddress}});
    MAL_GetMacAddrProperties(TreeGroup{tag}, {{"MACAddress", entry.MACAddress}});
    return RM_STATUS_OK;
}

RM_STATUS readRoute(QunaTag tag, MalRouteTableEntry& entry)
{
    entry.tag = tag;
    const MalPropertyRows<MalIPv4Bytes> rows = {
        {"Destination", entry.Destination},
        {"Gateway", entry.Gateway},
        {"SubnetMask", entry.SubnetMask},
    };
    MAL_GetIpAddrProperties(TreeGroup{tag}, rows);
    return RM_STATUS_OK;
}

RM_STATUS readIsnsServer(QunaTag tag, MaliSNSServer& server)
{
    server.tag = tag;
    std::string address;
    TableReader reader{TreeGroup{tag}};
    reader.texts({{"IPAddress", address}});
    server.IPAddress.isIPv6 = contains(address, ":");
    if (server.IPAddress.isIPv6)
        reader.ipv6({{"IPAddress", server.IPAddress.IPv6}});
    else
        reader.ipv4({{"IPAddress", server.IPAddress.IPv4}});
    return reader.decimals({{"PortNumber", server.PortNumber}}).status();
}

} // namespace

RM_STATUS MAL_GetArpTable(QunaTag function, std::vector<MalArpTableEntry>& table)
{
    return readInstances(tableOf(function, "ARPTable"), "ARPTableEntry", table, readArpEntry);
}

RM_STATUS MAL_AddArpTableEntry(QunaTag function, const MalArpTableEntry& entry)
{
    const TreeGroup table = tableOf(function, "ARPTable");
    if (const RM_STATUS status = table.action("RefreshARPTableEntry").run(); status != RM_STATUS_OK)
        return status;
    const TreeAction add = table.action("AddARPTableEntry");
    if (add && !(isNewIpAddress(entry.IPAddress) && isNewMacAddress(entry.MACAddress)))
        return RM_STATUS_ERROR_ARG;
    return add.run({treeText(entry.IPAddress), treeText(entry.MACAddress)});
}

RM_STATUS MAL_DeleteArpTableEntry(QunaTag function, QunaTag entry)
{
    const TreeGroup table = tableOf(function, "ARPTable");
    const RM_STATUS status = table.action("RefreshARPTableEntry").run();
    return status != RM_STATUS_OK ? status : runOnInstance(table, "DeleteARPTableEntry", "ARPTableEntry", entry);
}

RM_STATUS MAL_GetRouteTable(QunaTag function, std::vector<MalRouteTableEntry>& table)
{
    return readInstances(tableOf(function, "RouteTable"), "RouteTableEntry", table, readRoute);
}

RM_STATUS MAL_AddRouteTableEntry(QunaTag function, const MalRouteTableEntry& entry)
{
    const TreeAction add = tableOf(function, "RouteTable").action("AddRouteTableEntry");
    if (add && !(isNewIpAddress(entry.Destination) && isNewIpAddress(entry.Gateway)))
        return RM_STATUS_ERROR_ARG;
    return add.run({treeText(entry.Destination), treeText(entry.SubnetMask), treeText(entry.Gateway)});
}

RM_STATUS MAL_DeleteRouteTableEntry(QunaTag function, QunaTag entry)
{
    return runOnInstance(tableOf(function, "RouteTable"), "DeleteRouteTableEntry", "RouteTableEntry", entry);
}

RM_STATUS MAL_GetiSNSProperties(QunaTag function, MaliSNSProperties& properties)
{
    const TreeGroup isns = isnsOf(function);
    TableReader{isns}.switches({{"iSNSEnabled", properties.iSNSEnabled}});
    return readInstances(isns, "iSNSServer", properties.servers, readIsnsServer);
}

RM_STATUS MAL_SetiSNSState(QunaTag function, MalBool enabled)
{
    return writeSwitch(isnsOf(function), {"iSNSEnabled", enabled, kYesNo});
}

RM_STATUS MAL_AddiSNSServer(QunaTag function, const MaliSNSServer& server)
{
    const TreeAction add = isnsOf(function).action("ConfigureiSNSServer");
    const bool hasAddress = isNewIpAddress(server.IPAddress.IPv4) || isNewIpv6Address(server.IPAddress.IPv6.address);
    if (add && (!hasAddress || server.PortNumber == kMalKeep))
        return RM_STATUS_ERROR_ARG;
    return add.run({treeText(server.IPAddress), treeDecimal(server.PortNumber)});
}

RM_STATUS MAL_DeleteiSNSServer(QunaTag function, QunaTag server)
{
    return runOnInstance(isnsOf(function), "DeleteiSNSServer", "iSNSServer", server);
}

RM_STATUS MAL_DiscoveriSNSServers(QunaTag function)
{
    return isnsOf(function).action("DiscoveryiSNSThruDHCP").run();
}

} // namespace rized
