// The TCP/IP settings, ARP and route tables and iSNS servers of an iSCSI function.
#include "support/host.h"
#include "support/lists.h"
#include "support/tree.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Runs the network calls of an iSCSI function against a simulated adapter whose configuration is a
// tree of values and actions. Tests change settings through the library, then read them back or
// look at treeChanges() to see what was really written. The constructor clears the journal after
// the library has started, so that treeChanges() begins with the test's own calls. settings()
// supplies the starting point for most changes, since a configuration is read, altered and passed
// back as a whole.
class IscsiNetwork : public testing::Test {
protected:
    IscsiNetwork()
    {
        sim::installHost({{"adapters", adapters({"nerith"})}, {"daemons", {"quna2d"}}});
        setLogMode(0x800);
        startLibrary();
        sim::clearJournal();
        port = functionName(kInitiator);
    }

    RM_NIC_CONFIG settings() const
    {
        RM_NIC_CONFIG config{};
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(LRM_Ini_GetNetworkProperties(port, &config), 0U);
        return config;
    }

    HBA_NAME port{};
};

TEST_F(IscsiNetwork, SettingsPassedBackChangeNothing)
{
    // Both states are tried, as the IPv6 addresses read must not be written back as new ones in
    // either. The check after the loop covers the two rounds together.
    for (const char* state : {"Manual", "Auto"}) {
        setTreeValue(kTcpIp + "/IPv6Configuration/IPv6State", state);
        const RM_NIC_CONFIG config = settings();
        EXPECT_EQ(addressText(config.InitiatorIPAddress), "192.0.2.10");
        EXPECT_EQ(addressText(config.RoutableAddress1), "2001:db8::10");
        EXPECT_EQ(config.LinkStatus, RM_NIC_LINK_UP);
        EXPECT_EQ(config.PortSpeed, RM_NIC_SPEED_10GB);
        EXPECT_EQ(LRM_Ini_SetNetworkProperties(port, &config), 0U);
    }
    EXPECT_THAT(treeChanges(), testing::IsEmpty());
}

TEST_F(IscsiNetwork, AnAddressOrMaskOfAllOnesKeepsTheCurrentOne)
{
    RM_NIC_CONFIG config = settings();
    // All ones stands for "leave as it is". With both fields set so, nothing is written.
    config.InitiatorIPAddress = ipAddress("255.255.255.255");
    config.InitiatorSubnetMask = ipAddress("255.255.255.255");
    EXPECT_EQ(LRM_Ini_SetNetworkProperties(port, &config), 0U);
    EXPECT_THAT(treeChanges(), testing::IsEmpty());

    config.InitiatorSubnetMask = ipAddress("255.255.0.0");
    EXPECT_EQ(LRM_Ini_SetNetworkProperties(port, &config), 0U);
    EXPECT_THAT(treeChanges(), testing::Contains("ConfigureIPAddress(192.0.2.10,255.255.0.0)"));
}

TEST_F(IscsiNetwork, SettingsReadBack)
{
    RM_NIC_CONFIG config = settings();
    config.InitiatorIPAddress = ipAddress("192.0.2.11");
    config.DefaultGateway = ipAddress("255.255.255.255");
    config.RoutableAddress2 = ipAddress("2001:db8::12");
    config.VLANEnabled = 1;
    // 4095 is reserved in 802.1Q. The other changes are valid, yet none may be made: all the
    // settings are checked before the first is written.
    config.VLANId = 4095;
    config.Priority = 4;
    EXPECT_EQ(LRM_Ini_SetNetworkProperties(port, &config), 21U);
    EXPECT_THAT(treeChanges(), testing::IsEmpty());

    config.VLANId = 100;
    ASSERT_EQ(LRM_Ini_SetNetworkProperties(port, &config), 0U);
    config = settings();
    EXPECT_EQ(addressText(config.InitiatorIPAddress), "192.0.2.11");
    // The gateway was given as all ones above, so the old one is still there.
    EXPECT_EQ(addressText(config.DefaultGateway), "192.0.2.1");
    EXPECT_EQ(addressText(config.RoutableAddress2), "2001:db8::12");
    EXPECT_EQ(std::tuple(config.VLANEnabled, config.VLANId, config.Priority), std::tuple(1, 100, 4));

    config.DHCPEnabled = 1;
    config.Priority = 5;
    ASSERT_EQ(LRM_Ini_SetNetworkProperties(port, &config), 0U);
    config = settings();
    EXPECT_EQ(addressText(config.InitiatorIPAddress), "192.0.2.150");
    EXPECT_EQ(std::tuple(config.VLANEnabled, config.VLANId, config.Priority), std::tuple(1, 100, 5));
}

TEST_F(IscsiNetwork, Ping)
{
    const RM_IP_INFO peer = ipAddress("2001:db8::20");
    // Starts at neither 0 nor 1, so that a value left unwritten shows. A failed ping must also set
    // it, to 0.
    uint8_t answered = 9;
    EXPECT_EQ(LRM_Ping(port, &peer, &answered), 0U);
    EXPECT_EQ(answered, 1);
    refuseAction("Ping", 1);
    EXPECT_NE(LRM_Ping(port, &peer, &answered), 0U);
    EXPECT_EQ(answered, 0);
}

TEST_F(IscsiNetwork, ArpEntriesAndRoutesAreDeletedOnlyByAllTheirFields)
{
    RM_ARP_TABLE_ENTRY entry{ipAddress("192.0.2.7"), {2, 0, 0, 0, 0, 7}};
    ASSERT_EQ(LRM_Ini_AddARPTableEntry(port, &entry), 0U);
    ListOf<RM_ARP_TABLE> arp{1};
    ASSERT_EQ(LRM_Ini_GetARPTable(port, arp), 0U);
    EXPECT_EQ(addressText(arp[0].Address), "192.0.2.7");
    // One differing byte of the MAC address is enough for 108, although the IP address matches.
    // The entry as read from the table then matches in full.
    entry.MACAddress[5] = 8;
    EXPECT_EQ(LRM_Ini_DeleteARPTableEntry(port, &entry), 108U);
    EXPECT_EQ(LRM_Ini_DeleteARPTableEntry(port, &arp[0]), 0U);

    RM_ROUTE_TABLE_ENTRY route{0, {198, 51, 100, 0}, {255, 255, 255, 0}, {192, 0, 2, 1}};
    ASSERT_EQ(LRM_Ini_AddRouteTableEntry(port, &route), 0U);
    ListOf<RM_ROUTE_TABLE> routes{1};
    ASSERT_EQ(LRM_Ini_GetRouteTable(port, routes), 0U);
    route.Gateway[3] = 2;
    EXPECT_EQ(LRM_Ini_DeleteRouteTableEntry(port, &route), 108U);
    EXPECT_EQ(LRM_Ini_DeleteRouteTableEntry(port, &routes[0]), 0U);
    EXPECT_EQ(LRM_Ini_GetRouteTable(port, routes), 0U);
    EXPECT_EQ(routes->count, 0U);
}

TEST_F(IscsiNetwork, AListNeverExceedsItsLimit)
{
    // Of more than 16 routes, the count reports 16, the limit, and not the true number. A caller
    // that makes room for the count can thus rely on the limit.
    addTreeInstance(kTcpIp + "/RouteTable", "RouteTableEntry", Json::object(), 20);
    ListOf<RM_ROUTE_TABLE> routes{2};
    EXPECT_EQ(LRM_Ini_GetRouteTable(port, routes), 7U);
    EXPECT_EQ(std::pair(routes->count, routes->limit), std::pair(16U, 16U));
}

TEST_F(IscsiNetwork, IsnsServersAreKnownByTheirAddress)
{
    const RM_IP_INFO server = ipAddress("fe80::1", 3205);
    const RM_IP_INFO otherPort = ipAddress("fe80::1", 3206);
    ASSERT_EQ(LRM_iSCSI_AddiSNSServer(port, &server), 0U);
    // Adding the address again with another port succeeds but changes nothing: there is still one
    // server, on 3205. Removal ignores the port too, so 3206 removes it.
    EXPECT_EQ(LRM_iSCSI_AddiSNSServer(port, &otherPort), 0U);
    ListOf<RM_ISNS_SERVER_LIST> servers{4};
    ASSERT_EQ(LRM_iSCSI_GetiSNSServers(port, servers), 0U);
    ASSERT_EQ(servers->count, 1U);
    EXPECT_EQ(addressText(servers[0]), "fe80::1 3205");
    EXPECT_EQ(LRM_iSCSI_RemoveiSNSServer(port, &otherPort), 0U);
    EXPECT_EQ(LRM_iSCSI_RemoveiSNSServer(port, &server), 108U);

    uint8_t enabled = 0;
    // Any such non-zero state is read back as 1.
    EXPECT_EQ(LRM_iSCSI_SetiSNSState(port, 7), 0U);
    EXPECT_EQ(LRM_iSCSI_GetiSNSState(port, &enabled), 0U);
    EXPECT_EQ(enabled, 1);
}

// Unlike those of targets and sessions, these traces name the operation without parentheses.
TEST_F(IscsiNetwork, FailuresAreTracedUnderTheOperationsName)
{
    const RM_ARP_TABLE_ENTRY entry{ipAddress("192.0.2.7"), {2, 0, 0, 0, 0, 7}};
    EXPECT_EQ(LRM_Ini_DeleteARPTableEntry(port, &entry), 108U);
    // Room for no entry at all, so the three routes give 7 and a trace with both numbers.
    ListOf<RM_ROUTE_TABLE> routes{0};
    addTreeInstance(kTcpIp + "/RouteTable", "RouteTableEntry", Json::object(), 3);
    EXPECT_EQ(LRM_Ini_GetRouteTable(port, routes), 7U);
    const RM_IP_INFO server = ipAddress("192.0.2.9", 3205);
    refuseAction("ConfigureiSNSServer", 1);
    EXPECT_EQ(LRM_iSCSI_AddiSNSServer(port, &server), 114U);
    refuseRead("LastFailureType", 1);
    RM_PORT_STATISTICS statistics{};
    // This call comes last because its trace is expected at the very end of the log.
    EXPECT_EQ(LRM_iSCSI_GetPortStatistics(port, &statistics), 114U);

    const std::string log = logText();
    for (const char* line : {
             "\nCRM_Ini_DeleteARPTableEntry: ARP table entry does not exist: IP 192.0.2.7, MAC 02-00-00-00-00-07",
             "\nCRM_Ini_GetRouteTable: pRouteTable->num_entries=0, routeTableEntries=3",
             "\nCRM_iSCSI_AddiSNSServer: MAL_AddiSNSServer() returned:  114",
         })
        EXPECT_THAT(log, HasSubstr(line));
    EXPECT_THAT(log, testing::EndsWith("\nCould not get PortStatistics."));
    EXPECT_THAT(log, Not(HasSubstr("():")));
}

TEST_F(IscsiNetwork, OnlyANicFunctionHasABandwidthToSet)
{
    RM_QOS_INFO qos{.Version = 1, .FunctionKind = RM_QOS_KIND_ISCSI};
    EXPECT_EQ(LRM_GetQoS(port, &qos), 251U);
    EXPECT_EQ(LRM_SetQoS(port, &qos), 251U);
    // The function is right here, but the information names the iSCSI kind, and that gives 106
    // instead of 251.
    EXPECT_EQ(LRM_SetQoS(functionName(kNic), &qos), 106U);
    EXPECT_EQ(LRM_GetQoS(portName(0), &qos), 106U);
}

} // namespace
} // namespace rized::test
