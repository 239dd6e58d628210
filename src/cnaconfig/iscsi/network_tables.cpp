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
    RM_STATUS (*remove)(QunaTag function, QunaTag entry);
    const char* removeFailure;
};

RM_STATUS readServers(QunaTag function, std::vector<MaliSNSServer>& servers)
{
    MaliSNSProperties properties;
    const RM_STATUS status = MAL_GetiSNSProperties(function, properties);
    servers = std::move(properties.servers);
    return status;
}

constexpr Table<MalArpTableEntry> kArpTable{
    .read = MAL_GetArpTable,
    .limit = RM_ISCSI_MAX_ARP_ENTRIES,
    .readFailure = "MAL_GetArpTable() returned ",
    .roomLabel = "pARPTable->num_entries",
    .neededLabel = "arpTableEntries",
    .remove = MAL_DeleteArpTableEntry,
    .removeFailure = "MAL_DeleteArpTableEntry() returned ",
};
constexpr Table<MalRouteTableEntry> kRoutes{
    .read = MAL_GetRouteTable,
    .limit = RM_ISCSI_MAX_ROUTES,
    .readFailure = "MAL_GetRouteTable() returned ",
    .roomLabel = "pRouteTable->num_entries",
    .neededLabel = "routeTableEntries",
    .remove = MAL_DeleteRouteTableEntry,
    .removeFailure = "MAL_DeleteRouteTableEntry() returned ",
};
constexpr Table<MaliSNSServer> kServers{
    .read = readServers,
    .limit = RM_ISCSI_MAX_ISNS_SERVERS,
    .readFailure = "MAL_GetiSNSProperties() returned ",
    .roomLabel = "pisns_list->num_entries",
    .neededLabel = "numiSnsServers",
    .remove = MAL_DeleteiSNSServer,
    .removeFailure = "MAL_DeleteiSNSServer() returned ",
};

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
            return reportedByName(status, operation, table.readFailure);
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
            iSCSI_WriteDebugLog("%s: %s=%d, %s=%zu", operation, table.roomLabel, list.count, table.neededLabel,
                                entries.size());
        return fillList(list, entries, convert);
    });
}

/// Deletes the first entry that `matches`; when none does, `traceMissing()` says what was looked for.
template <typename Entry, typename Matches, typename TraceMissing>
RM_STATUS removeEntry(HBA_NAME port, const char* operation, const Table<Entry>& table, Matches matches,
                      TraceMissing traceMissing)
{
    return onTable(port, operation, table, [&](QunaTag function, const std::vector<Entry>& entries) -> RM_STATUS {
        const auto found = std::ranges::find_if(entries, matches);
        if (found != entries.end())
            return reportedByName(table.remove(function, found->tag), operation, table.removeFailure);
        traceMissing();
        return RM_STATUS_ERROR_NO_SUCH_ENTITY;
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
        return reportedByName(MAL_AddArpTableEntry(function, iSCSI_CopyToMal_ARPTableEntry(entry)), operation,
                              "MAL_AddArpTableEntry() returned ");
    });
}

RM_STATUS CRM_Ini_DeleteARPTableEntry(HBA_NAME port, const RM_ARP_TABLE_ENTRY& entry)
{
    const char* const operation = __func__;
    const MalArpTableEntry wanted = iSCSI_CopyToMal_ARPTableEntry(entry);
    return removeEntry(
        port, operation, kArpTable,
        [&](const MalArpTableEntry& each) {
            return each.IPAddress == wanted.IPAddress && each.MACAddress == wanted.MACAddress;
        },
        [&] {
            iSCSI_WriteDebugLog("%s: ARP table entry does not exist: IP %s, MAC %s", operation,
                                treeText(wanted.IPAddress).c_str(),
                                toHex(wanted.MACAddress, LetterCase::Lower, "-").c_str());
        });
}

RM_STATUS CRM_Ini_GetRouteTable(HBA_NAME port, RM_ROUTE_TABLE& list)
{
    return listTable(port, __func__, kRoutes, list, iSCSI_CopyFromMal_RouteTableEntry);
}

RM_STATUS CRM_Ini_AddRouteTableEntry(HBA_NAME port, const RM_ROUTE_TABLE_ENTRY& entry)
{
    return onFunction(port, [&, operation = __func__](QunaTag function) {
        return reportedByName(MAL_AddRouteTableEntry(function, iSCSI_CopyToMal_RouteTableEntry(entry)), operation,
                              "MAL_AddRouteTableEntry() returned ");
    });
}

RM_STATUS CRM_Ini_DeleteRouteTableEntry(HBA_NAME port, const RM_ROUTE_TABLE_ENTRY& entry)
{
    const char* const operation = __func__;
    const MalRouteTableEntry wanted = iSCSI_CopyToMal_RouteTableEntry(entry);
    return removeEntry(
        port, operation, kRoutes,
        [&](const MalRouteTableEntry& each) {
            return each.Destination == wanted.Destination && each.SubnetMask == wanted.SubnetMask &&
                   each.Gateway == wanted.Gateway;
        },
        [&] {
            iSCSI_WriteDebugLog("%s: Route table entry does not exist: Dest: %s, Subnet: %s, Gateway: %s, ", operation,
                                treeText(wanted.Destination).c_str(), treeText(wanted.SubnetMask).c_str(),
                                treeText(wanted.Gateway).c_str());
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
        return reportedByName(MAL_AddiSNSServer(function, {copyToMal(server), server.port}), operation,
                              "MAL_AddiSNSServer() returned:  ");
    });
}

RM_STATUS CRM_iSCSI_RemoveiSNSServer(HBA_NAME port, const RM_IP_INFO& server)
{
    const char* const operation = __func__;
    return removeEntry(
        port, operation, kServers, [&](const MaliSNSServer& each) { return sameAddress(each.IPAddress, server); },
        [&] {
            iSCSI_WriteDebugLog("%s: iSNS server entry does not exist: IP %s, Port %d", operation,
                                treeText(copyToMal(server)).c_str(), server.port);
        });
}

RM_STATUS CRM_iSCSI_GetiSNSState(HBA_NAME port, uint8_t& enabled)
{
    return onFunction(port, [&, operation = __func__](QunaTag function) {
        MaliSNSProperties properties;
        const RM_STATUS status = MAL_GetiSNSProperties(function, properties);
        if (status == RM_STATUS_OK)
            enabled = properties.iSNSEnabled != kMalFalse;
        return reportedByName(status, operation, kServers.readFailure);
    });
}

RM_STATUS CRM_iSCSI_SetiSNSState(HBA_NAME port, bool enable)
{
    return onFunction(port, [&, operation = __func__](QunaTag function) {
        return reportedByName(MAL_SetiSNSState(function, enable ? kMalTrue : kMalFalse), operation,
                              "MAL_SetiSNSState() returned ");
    });
}

RM_STATUS CRM_iSCSI_DiscoveriSNSServersViaDHCP(HBA_NAME port)
{
    return onFunction(port, [operation = __func__](QunaTag function) {
        return reportedByName(MAL_DiscoveriSNSServers(function), operation, "MAL_DiscoveriSNSServers returned error ");
    });
}

} // namespace rized
