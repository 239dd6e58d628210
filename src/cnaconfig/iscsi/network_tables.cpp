// The ARP table, the routes and the iSNS servers of an iSCSI function.
#include "cnaconfig/iscsi/network_tables.h"

#include "cnaconfig/counted_list.h"
#include "cnaconfig/iscsi/conversion.h"
#include "cnaconfig/iscsi/tags.h"
#include "cnatree/iscsi/network_tables.h"

namespace rized {
namespace {

template <typename Entry>
struct Table {
    RM_STATUS (*read)(QunaTag function, std::vector<Entry>& entries);
    size_t limit;
    const char* readFailure;
    const char* roomLabel; ///< these two name the numbers in the trace of a list that is too short
    const char* neededLabel;
};

RM_STATUS readServers(QunaTag function, std::vector<MaliSNSServer>& servers)
{
    MaliSNSProperties properties;
    const RM_STATUS status = MAL_GetiSNSProperties(function, properties);
    servers = std::move(properties.servers);
    return status;
}

constexpr Table<MalArpTableEntry> kArpTable{MAL_GetArpTable, RM_ISCSI_MAX_ARP_ENTRIES, "MAL_GetArpTable() returned ",
                                            "pARPTable->num_entries", "arpTableEntries"};
constexpr Table<MalRouteTableEntry> kRoutes{MAL_GetRouteTable, RM_ISCSI_MAX_ROUTES, "MAL_GetRouteTable() returned ",
                                            "pRouteTable->num_entries", "routeTableEntries"};
constexpr Table<MaliSNSServer> kServers{readServers, RM_ISCSI_MAX_ISNS_SERVERS, "MAL_GetiSNSProperties() returned ",
                                        "pisns_list->num_entries", "numiSnsServers"};

template <typename Operation>
RM_STATUS onFunction(HBA_NAME port, Operation operation)
{
    IscsiTags tags;
    const RM_STATUS status = iSCSI_GetTags(port, tags);
    return status != RM_STATUS_OK ? status : operation(tags.physical);
}

/// Reads a table and calls `use(function, entries)`.
template <typename Entry, typename Use>
RM_STATUS onTable(HBA_NAME port, const char* operation, const Table<Entry>& table, Use use)
{
    return onFunction(port, [&](QunaTag function) -> RM_STATUS {
        std::vector<Entry> entries;
        if (const RM_STATUS status = table.read(function, entries))
            return reported(status, operation, table.readFailure);
        keepFirst(entries, table.limit);
        return use(function, entries);
    });
}

template <typename Entry, typename List, typename Convert>
RM_STATUS listTable(HBA_NAME port, const char* operation, const Table<Entry>& table, List& list, Convert convert)
{
    list.limit = static_cast<uint32_t>(table.limit);
    return onTable(port, operation, table, [&](QunaTag, const std::vector<Entry>& entries) {
        if (entries.size() > list.count)
            iSCSI_WriteDebugLog("%s(): %s=%d, %s=%zu", operation, table.roomLabel, list.count, table.neededLabel,
                                entries.size());
        return fillList(list, entries, convert);
    });
}

void iSCSI_CopyFromMal_ARPTableEntry(const MalArpTableEntry& from, RM_ARP_TABLE_ENTRY& to)
{
    iSCSI_CopyFromMal_IPAddress(from.IPAddress, 0, to.Address);
    copyBytes(to.MACAddress, from.MACAddress);
}

MalArpTableEntry iSCSI_CopyToMal_ARPTableEntry(const RM_ARP_TABLE_ENTRY& entry)
{
    return {iSCSI_CopyToMal_IPAddress(entry.Address.address), std::to_array(entry.MACAddress)};
}

void iSCSI_CopyFromMal_RouteTableEntry(const MalRouteTableEntry& from, RM_ROUTE_TABLE_ENTRY& to)
{
    to.reserved = 0;
    copyBytes(to.Destination, from.Destination);
    copyBytes(to.SubnetMask, from.SubnetMask);
    copyBytes(to.Gateway, from.Gateway);
}

MalRouteTableEntry iSCSI_CopyToMal_RouteTableEntry(const RM_ROUTE_TABLE_ENTRY& entry)
{
    return {iSCSI_CopyToMal_IPAddress(entry.Destination), iSCSI_CopyToMal_IPAddress(entry.SubnetMask),
            iSCSI_CopyToMal_IPAddress(entry.Gateway)};
}

const MaliSNSServer* findServer(const std::vector<MaliSNSServer>& servers, const RM_IP_INFO& address)
{
    const auto found =
        std::ranges::find_if(servers, [&](const MaliSNSServer& each) { return sameAddress(each.IPAddress, address); });
    return found != servers.end() ? &*found : nullptr;
}

} // namespace

RM_STATUS CRM_Ini_GetARPTable(HBA_NAME port, RM_ARP_TABLE& list)
{
    return listTable(port, __func__, kArpTable, list, iSCSI_CopyFromMal_ARPTableEntry);
}

RM_STATUS CRM_Ini_AddARPTableEntry(HBA_NAME port, const RM_ARP_TABLE_ENTRY& entry)
{
    return onFunction(port, [&, operation = __func__](QunaTag function) {
        return reported(MAL_AddArpTableEntry(function, iSCSI_CopyToMal_ARPTableEntry(entry)), operation,
                        "MAL_AddArpTableEntry() returned ");
    });
}

RM_STATUS CRM_Ini_DeleteARPTableEntry(HBA_NAME port, const RM_ARP_TABLE_ENTRY& entry)
{
    const char* const operation = __func__;
    const MalArpTableEntry wanted = iSCSI_CopyToMal_ARPTableEntry(entry);
    return onTable(port, operation, kArpTable, [&](QunaTag function, const auto& entries) -> RM_STATUS {
        for (const MalArpTableEntry& each : entries) {
            if (each.IPAddress == wanted.IPAddress && each.MACAddress == wanted.MACAddress)
                return reported(MAL_DeleteArpTableEntry(function, each.tag), operation,
                                "MAL_DeleteArpTableEntry() returned ");
        }
        iSCSI_WriteDebugLog("%s(): ARP table entry does not exist: IP %s, MAC %s", operation,
                            treeText(wanted.IPAddress).c_str(),
                            toHex(wanted.MACAddress, LetterCase::Lower, "-").c_str());
        return RM_STATUS_ERROR_NO_SUCH_ENTITY;
    });
}

RM_STATUS CRM_Ini_GetRouteTable(HBA_NAME port, RM_ROUTE_TABLE& list)
{
    return listTable(port, __func__, kRoutes, list, iSCSI_CopyFromMal_RouteTableEntry);
}

RM_STATUS CRM_Ini_AddRouteTableEntry(HBA_NAME port, const RM_ROUTE_TABLE_ENTRY& entry)
{
    return onFunction(port, [&, operation = __func__](QunaTag function) {
        return reported(MAL_AddRouteTableEntry(function, iSCSI_CopyToMal_RouteTableEntry(entry)), operation,
                        "MAL_AddRouteTableEntry() returned ");
    });
}

RM_STATUS CRM_Ini_DeleteRouteTableEntry(HBA_NAME port, const RM_ROUTE_TABLE_ENTRY& entry)
{
    const char* const operation = __func__;
    const MalRouteTableEntry wanted = iSCSI_CopyToMal_RouteTableEntry(entry);
    return onTable(port, operation, kRoutes, [&](QunaTag function, const auto& entries) -> RM_STATUS {
        for (const MalRouteTableEntry& each : entries) {
            if (each.Destination == wanted.Destination && each.SubnetMask == wanted.SubnetMask &&
                each.Gateway == wanted.Gateway)
                return reported(MAL_DeleteRouteTableEntry(function, each.tag), operation,
                                "MAL_DeleteRouteTableEntry() returned ");
        }
        iSCSI_WriteDebugLog("%s(): Route table entry does not exist: Dest: %s, Subnet: %s, Gateway: %s, ", operation,
                            treeText(wanted.Destination).c_str(), treeText(wanted.SubnetMask).c_str(),
                            treeText(wanted.Gateway).c_str());
        return RM_STATUS_ERROR_NO_SUCH_ENTITY;
    });
}

RM_STATUS CRM_iSCSI_GetiSNSServers(HBA_NAME port, RM_ISNS_SERVER_LIST& list)
{
    return listTable(port, __func__, kServers, list, [](const MaliSNSServer& server, RM_IP_INFO& entry) {
        copyFromMal(server.IPAddress, server.PortNumber, entry);
    });
}

RM_STATUS CRM_iSCSI_AddiSNSServer(HBA_NAME port, const RM_IP_INFO& server)
{
    const char* const operation = __func__;
    return onTable(port, operation, kServers, [&](QunaTag function, const auto& servers) -> RM_STATUS {
        if (findServer(servers, server) != nullptr)
            return RM_STATUS_OK;
        return reported(MAL_AddiSNSServer(function, {copyToMal(server), server.port}), operation,
                        "MAL_AddiSNSServer() returned:  ");
    });
}

RM_STATUS CRM_iSCSI_RemoveiSNSServer(HBA_NAME port, const RM_IP_INFO& server)
{
    const char* const operation = __func__;
    return onTable(port, operation, kServers, [&](QunaTag function, const auto& servers) -> RM_STATUS {
        if (const MaliSNSServer* found = findServer(servers, server))
            return reported(MAL_DeleteiSNSServer(function, found->tag), operation, "MAL_DeleteiSNSServer() returned ");
        iSCSI_WriteDebugLog("%s(): iSNS server entry does not exist: IP %s, Port %d", operation,
                            treeText(copyToMal(server)).c_str(), server.port);
        return RM_STATUS_ERROR_NO_SUCH_ENTITY;
    });
}

RM_STATUS CRM_iSCSI_GetiSNSState(HBA_NAME port, uint8_t& enabled)
{
    return onFunction(port, [&, operation = __func__](QunaTag function) {
        MaliSNSProperties properties;
        const RM_STATUS status = MAL_GetiSNSProperties(function, properties);
        if (status == RM_STATUS_OK)
            enabled = properties.iSNSEnabled != kMalFalse;
        return reported(status, operation, kServers.readFailure);
    });
}

RM_STATUS CRM_iSCSI_SetiSNSState(HBA_NAME port, bool enable)
{
    return onFunction(port, [&, operation = __func__](QunaTag function) {
        return reported(MAL_SetiSNSState(function, enable ? kMalTrue : kMalFalse), operation,
                        "MAL_SetiSNSState() returned ");
    });
}

RM_STATUS CRM_iSCSI_DiscoveriSNSServersViaDHCP(HBA_NAME port)
{
    return onFunction(port, [operation = __func__](QunaTag function) {
        return reported(MAL_DiscoveriSNSServers(function), operation, "MAL_DiscoveriSNSServers returned error ");
    });
}

} // namespace rized
