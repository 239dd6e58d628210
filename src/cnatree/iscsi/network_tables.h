// The ARP table, the routes and the iSNS servers of an iSCSI function. The readers give every entry, however many
// there are, each with the tag by which it is deleted.
#pragma once

#include "cnatree/values.h"

#include <vector>

namespace rized {

struct MalArpTableEntry {
    MalIPv4Bytes IPAddress{};
    MalMacBytes MACAddress{};
    QunaTag tag = 0;
};

struct MalRouteTableEntry {
    MalIPv4Bytes Destination{};
    MalIPv4Bytes SubnetMask{};
    MalIPv4Bytes Gateway{};
    QunaTag tag = 0;
};

struct MaliSNSServer {
    MalIpAddress IPAddress;
    uint32_t PortNumber = 0;
    QunaTag tag = 0;
};

struct MaliSNSProperties {
    MalBool iSNSEnabled = kMalFalse;
    std::vector<MaliSNSServer> servers;
};

RM_STATUS MAL_GetArpTable(QunaTag function, std::vector<MalArpTableEntry>& table);
RM_STATUS MAL_AddArpTableEntry(QunaTag function, const MalArpTableEntry& entry);
RM_STATUS MAL_DeleteArpTableEntry(QunaTag function, QunaTag entry);

RM_STATUS MAL_GetRouteTable(QunaTag function, std::vector<MalRouteTableEntry>& table);
RM_STATUS MAL_AddRouteTableEntry(QunaTag function, const MalRouteTableEntry& entry);
RM_STATUS MAL_DeleteRouteTableEntry(QunaTag function, QunaTag entry);

RM_STATUS MAL_GetiSNSProperties(QunaTag function, MaliSNSProperties& properties);
RM_STATUS MAL_SetiSNSState(QunaTag function, MalBool enabled);
RM_STATUS MAL_AddiSNSServer(QunaTag function, const MaliSNSServer& server);
RM_STATUS MAL_DeleteiSNSServer(QunaTag function, QunaTag server);
/// Asks the DHCP server for them.
RM_STATUS MAL_DiscoveriSNSServers(QunaTag function);

} // namespace rized
