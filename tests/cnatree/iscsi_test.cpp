// An iSCSI function: its network settings and tables, CHAP, targets and sessions.
#include "cnatree/enumerators.h"
#include "cnatree/iscsi/discovery.h"
#include "cnatree/iscsi/initiator.h"
#include "cnatree/iscsi/network_tables.h"
#include "cnatree/iscsi/sessions.h"
#include "cnatree/iscsi/targets.h"
#include "cnatree/iscsi/tcp_ip.h"
#include "cnatree/open_tree.h"

namespace rized::test {
namespace {

using testing::FieldsAre;

const std::string kTarget = kInitiator + "/Target0";

MalIpAddress ipv4(uint8_t last)
{
    return {.IPv4 = {192, 0, 2, last}};
}

MalIpAddress ipv6(const char* text)
{
    // The flag goes with the bytes: it tells the library which of the two addresses in the
    // structure counts.
    return {.IPv6 = {MAL_IPv6_StrToBin(text)}, .isIPv6 = true};
}

// A configuration that asks for nothing; sent as it is, it gets 215 and changes nothing. Zero
// cannot mean "keep" here, because it is a request of its own: an all-zero gateway deletes the
// present one. So the numbers hold kMalKeep and the gateways are filled with 0xFF, while the
// fields left at their defaults already count as not given.
MalTcpIpConfig keepingEverything()
{
    MalTcpIpConfig config{.VLANEnabled = kMalKeep, .VLANId = kMalKeep, .Priority = kMalKeep, .DHCPEnabled = kMalKeep};
    config.DefaultGateway.fill(0xFF);
    config.DefaultIPv6Gateway.address.fill(0xFF);
    return config;
}

class IscsiTree : public testing::Test {
protected:
    void SetUp() override
    {
        openTree();
        function = treeTag(kIscsi);
        initiator = treeTag(kInitiator);
    }

    QunaTag addTarget(const char* name) const
    {
        // The target is a variable because MAL_AddTarget writes the new target's tag into its
        // Instance.
        MalNewTarget target{name, ipv4(20), 3260};
        // This has to be EXPECT: ASSERT returns without a value and does not compile in a function
        // that returns one.
        EXPECT_EQ(MAL_AddTarget(initiator, target), 0U);
        return target.Instance;
    }

    QunaTag function = 0;
    QunaTag initiator = 0;
};

TEST_F(IscsiTree, TcpIpChangesAreSentInTheirOrder)
{
    using Config = MalTcpIpConfig;
    // The rows run in sequence on one tree and build on each other, so they cannot be reordered.
    // The row that sets only the priority, for example, sends VLAN 100 again because an earlier
    // row stored it, and it renews the DHCP lease because the row before it turned DHCP on.
    const struct {
        void (*change)(Config&);
        // 215 does not prove that nothing was sent: the second row gets it although
        // AutoAssignEnable went out.
        RM_STATUS status;
        // The changes that reached the tree, including those ahead of a failure. With VLANId 100
        // and DHCPEnabled 2 the VLAN is configured first, and only then is the 2 refused with 21.
        std::vector<std::string> sent;
    } cases[] = {
        {[](Config&) {}, 215, {}},
        {[](Config& c) { c.IPv6Enabled = c.IPv6AutoAssign = true; }, 215, {"AutoAssignEnable(Auto)"}},
        {[](Config& c) {
             c.InitiatorSubnetMask = {255, 255, 0, 0};
         },
         0,
         {"ConfigureIPAddress(192.0.2.10,255.255.0.0)"}},
        {[](Config& c) {
             // The gateway is sent before it is refused, so the write is in the list although the
             // call fails.
             c.DefaultGateway = {224, 0, 0, 1};
         },
         21,
         {"DefaultGateway=224.0.0.1"}},
        {[](Config& c) { c.VLANId = 100, c.DHCPEnabled = 2; }, 21, {"ConfigureVLAN(100,0)"}},
        {[](Config& c) { c.DHCPEnabled = 1; }, 0, {"DHCPEnable()"}},
        {[](Config& c) { c.Priority = 5; }, 0, {"ConfigureVLAN(100,5)", "DHCPDisable()", "DHCPEnable()"}},
        {[](Config& c) { c = {}; }, 0, {"VLANDisable()", "DHCPDisable()", "DeleteDefaultGateway()"}},
        {[](Config& c) { c.VLANEnabled = 0; }, 215, {}},
        {[](Config& c) {
             // Turning automatic assignment off sends all three addresses. The first two were not
             // given and keep what the tree holds; of the third only the first byte is set, so
             // 0x20 becomes 2000 followed by zeros.
             c.IPv6Enabled = true, c.DefaultIPv6Gateway = {}, c.InitiatorRoutableAddress2.address[0] = 0x20;
         },
         0,
         {"AutoAssignDisable(-)", "DeleteDefaultIpv6Gateway()", "ConfigureIPv6Address(0,fe80::10)",
          "ConfigureIPv6Address(1,2001:db8::10)", "ConfigureIPv6Address(2,2000:0000:0000:0000:0000:0000:0000:0000)"}},
    };
    for (const auto& row : cases) {
        Config config = keepingEverything();
        row.change(config);
        // The row is a reference into the array, so the subtraction gives its index for the
        // message.
        EXPECT_EQ(MAL_SetTcpIpConfig(function, config), row.status) << "case " << &row - cases;
        EXPECT_EQ(takeChanges(), row.sent);
    }

    Config read;
    ASSERT_EQ(MAL_GetTcpIpConfig(function, read), 0U);
    EXPECT_EQ(treeText(read.InitiatorIPAddress), "192.0.2.150");
    // The address was sent in its full form and is read back in the short one.
    EXPECT_EQ(read.InitiatorRoutableAddress2.text, "2000::");
    EXPECT_EQ(read.DefaultIPv6Gateway.text, "Not Available");
    // The number also survives the VLANDisable of a later row.
    EXPECT_EQ(read.VLANId, 100U);
    EXPECT_TRUE(read.IPv6Enabled && !read.IPv6AutoAssign);

    // A port without IPv6 is not a failure: the call succeeds with the state at N/A and the
    // gateway missing, and IPv6 reads as off.
    fillTree(kTcpIp + "/IPv6Configuration", {{"IPv6State", "N/A"}, {"DefaultIPv6Gateway", false}});
    EXPECT_EQ(MAL_GetTcpIpConfig(function, read), 0U);
    EXPECT_FALSE(read.IPv6Enabled);
}

TEST_F(IscsiTree, TheIPv6StateIsReadBeforeTheIPv4Addresses)
{
    MalTcpIpConfig read;
    ASSERT_EQ(MAL_GetTcpIpConfig(function, read), 0U);
    std::vector<std::string> names;
    for (const Json& call : sim::journal({"QUNA_get_property_val"}))
        names.push_back(call.at("name"));
    // The positions in the journal are compared. If IPv6State were never read, its search would
    // give the end and the check would fail.
    EXPECT_LT(std::ranges::find(names, "IPv6State"), std::ranges::find(names, "DefaultGateway"));

    refuseRead("IPv6State", 1);
    // The structure is cleared first, so the zero address shows that this call stored nothing,
    // rather than leaving the result of the one before.
    EXPECT_EQ(MAL_GetTcpIpConfig(function, read = {}), 114U);
    EXPECT_EQ(treeText(read.InitiatorIPAddress), "0.0.0.0");
}

TEST_F(IscsiTree, AnInitiatorsDefaultLimitsAreReadPastOneThatIsMissing)
{
    refuseRead("DataPDUInOrder", 1);
    MaliSCSILogicalProperties read;
    // The refused property decides the status, but the limits below are filled all the same, so a
    // caller gets 114 together with usable values.
    EXPECT_EQ(MAL_GetiSCSILogicalProperties(initiator, read), 114U);
    EXPECT_EQ(read.DefaultLoginOptions.MaxConnections, 1U);
    EXPECT_EQ(read.DefaultLoginOptions.MaxRecvDataSegmentLength, 65536U);
}

TEST_F(IscsiTree, APortLeftWithoutAnAddressIsReported)
{
    // With DHCP on, a new VLAN means a new lease: DHCPDisable, then DHCPEnable. The steps below
    // make one part of that fail at a time.
    MalTcpIpConfig newVlan = keepingEverything();
    newVlan.VLANId = 7;
    setTreeValue(kTcpIp + "/DHCPEnabled", "True");
    refuseAction("DHCPDisable", 1);
    // A refused DHCPDisable is passed over.
    EXPECT_EQ(MAL_SetTcpIpConfig(function, newVlan), 0U);
    refuseAction("DHCPEnable", 1);
    // One refused DHCPEnable does no harm either, since it is tried again.
    EXPECT_EQ(MAL_SetTcpIpConfig(function, newVlan), 0U);
    sim::patch("surroundings", {{"dhcp", nullptr}});
    // Here DHCPEnable is accepted but there is no server to answer it, and the port that is left
    // without an address is reported as 121.
    EXPECT_EQ(MAL_SetTcpIpConfig(function, newVlan), 121U);
    // Two refusals in a row use up the second try as well, and the call fails with 114.
    refuseAction("DHCPEnable", 1, 2);
    EXPECT_EQ(MAL_SetTcpIpConfig(function, newVlan), 114U);

    MalTcpIpConfig newMask = keepingEverything();
    newMask.InitiatorSubnetMask = {255, 255, 0, 0};
    EXPECT_EQ(MAL_SetTcpIpConfig(function, newMask), 0U);
    // Without a DHCP server the port has fallen back to a link-local 169.254 address. Changing the
    // mask alone sends that address back with the new mask.
    EXPECT_EQ(takeChanges().back(), "ConfigureIPAddress(169.254.1.109,255.255.0.0)");
}

TEST_F(IscsiTree, TableEntriesAreDeletedByTag)
{
    EXPECT_EQ(MAL_AddArpTableEntry(function, {{10, 0, 0, 1}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}), 4U);
    EXPECT_EQ(MAL_AddRouteTableEntry(function, {{10, 0, 0, 0}, {255, 0, 0, 0}, {}}), 4U);
    EXPECT_EQ(MAL_Ping(function, {}), 4U);
    // A broadcast MAC, a route without a gateway and a ping without a destination are refused
    // before they reach the tree; only the refresh of the ARP table gets through.
    EXPECT_THAT(takeChanges(), ElementsAre("RefreshARPTableEntry()"));

    std::vector<MalArpTableEntry> arp;
    addTreeInstance(kTcpIp + "/ARPTable", "ARPTableEntry", Json::object(), 2);
    EXPECT_EQ(MAL_AddArpTableEntry(function, {{10, 0, 0, 1}, {2, 0, 0, 0, 0, 0xA1}}), 0U);
    ASSERT_EQ(MAL_GetArpTable(function, arp), 0U);
    EXPECT_EQ(MAL_DeleteArpTableEntry(function, arp.at(1).tag), 0U);
    // The tag names one entry and not a position, so a second deletion finds nothing and gives 21.
    EXPECT_EQ(MAL_DeleteArpTableEntry(function, arp.at(1).tag), 21U);
    ASSERT_EQ(MAL_GetArpTable(function, arp), 0U);
    EXPECT_EQ(treeText(arp.at(1).MACAddress), "02-00-00-00-00-a1");
    EXPECT_EQ(MAL_DeleteArpTableEntry(function, arp.at(1).tag), 0U);
    // After the first deletion the added entry is second in the list, at index 1, yet the tree is
    // asked to delete number 2. The number belongs to the entry and does not follow its place.
    EXPECT_EQ(takeChanges().back(), "DeleteARPTableEntry(2)");

    std::vector<MalRouteTableEntry> routes;
    // An all-zero mask is accepted as long as there is a gateway; the zero gateway above was not.
    EXPECT_EQ(MAL_AddRouteTableEntry(function, {{10, 0, 0, 0}, {}, {192, 0, 2, 1}}), 0U);
    ASSERT_EQ(MAL_GetRouteTable(function, routes), 0U);
    ASSERT_THAT(routes, ElementsAre(FieldsAre(MalIPv4Bytes{10, 0, 0, 0}, MalIPv4Bytes{}, MalIPv4Bytes{192, 0, 2, 1},
                                              testing::_)));
    EXPECT_EQ(MAL_DeleteRouteTableEntry(function, routes[0].tag), 0U);
}

TEST_F(IscsiTree, AShortIPv6AddressOfAnIsnsServerIsRecognised)
{
    // kMalKeep is no port number for a server that does not exist yet.
    EXPECT_EQ(MAL_AddiSNSServer(function, {ipv4(5), kMalKeep}), 4U);
    EXPECT_EQ(MAL_AddiSNSServer(function, {ipv6("fe80::1"), 3205}), 0U);
    EXPECT_EQ(MAL_DiscoveriSNSServers(function), 0U);
    EXPECT_EQ(MAL_SetiSNSState(function, 1), 0U);

    MaliSNSProperties isns;
    ASSERT_EQ(MAL_GetiSNSProperties(function, isns), 0U);
    EXPECT_EQ(isns.iSNSEnabled, 1U);
    // The server was given as fe80::1 and is read back written out in full.
    EXPECT_EQ(treeText(isns.servers.at(0).IPAddress), "fe80:0000:0000:0000:0000:0000:0000:0001");
    // The call that gave this address was refused, and it stands behind the server added by hand,
    // so it came with the discovery.
    EXPECT_EQ(treeText(isns.servers.at(1).IPAddress), "192.0.2.5");
}

TEST_F(IscsiTree, ChapKeepsWhatIsNotGiven)
{
    // Four refusals: no method, a method that is not known, a secret of 11 characters and one of
    // 17. Together with the accepted secrets of 12 and 16 below they mark both ends of the allowed
    // length.
    for (const MalAuthentication& bad : {MalAuthentication{},
                                         {"CHAP"},
                                         {"Mutual CHAP", "", "eleven-long"},
                                         {"One-Way CHAP", "", "", "", "seventeen-is-long"}})
        EXPECT_EQ(MAL_SetiSCSIAuthOptions(initiator, bad), 21U) << bad.AuthenticationMethod;
    // The method is recognised in any case and passed on as it was written.
    EXPECT_EQ(MAL_SetiSCSIAuthOptions(initiator, {"one-way chap", "", "", "you", "twelve-chars"}), 0U);
    // The target's name and secret are left empty here, so those of the call before are sent
    // again.
    EXPECT_EQ(MAL_SetiSCSIAuthOptions(initiator, {"Mutual CHAP", "me", "sixteen-is-enuff"}), 0U);
    // NONE does not configure anything; it deletes the CHAP settings.
    EXPECT_EQ(MAL_SetiSCSIAuthOptions(initiator, {"NONE"}), 0U);
    EXPECT_THAT(takeChanges(),
                ElementsAre("ConfigureCHAP(one-way chap,-,-,you,twelve-chars)",
                            "ConfigureCHAP(Mutual CHAP,me,sixteen-is-enuff,you,twelve-chars)", "DeleteCHAP(-)"));
}

TEST_F(IscsiTree, OnlyARefusedInitialR2TIsPassedOver)
{
    refuseWrite("InitialR2T", 1);
    // An empty string leaves its option alone. The refused InitialR2T does not count, so the call
    // succeeds and CRC32C is stored.
    EXPECT_EQ(MAL_SetiSCSILoginOptions(initiator, {"No", "", "CRC32C", ""}), 0U);
    refuseWrite("DataDigest", 1);
    EXPECT_EQ(MAL_SetiSCSILoginOptions(initiator, {"No", "No", "None", "CRC32C"}), 114U);

    MalLoginOptions read;
    EXPECT_EQ(MAL_GetGroup_LoginOptions(initiator, MalLoginOwner::Initiator, read), 0U);
    // Nothing of the second request was kept, the third option still being CRC32C from the first.
    // The refused DataDigest therefore ended the call before the other options were written.
    EXPECT_THAT(read, FieldsAre("Yes", "Yes", "CRC32C", "None"));
}

TEST_F(IscsiTree, APortalLeadsToItsTargets)
{
    // The unspecified address is refused before the tree is asked, whereas a portal that exists
    // already gives 120.
    EXPECT_EQ(MAL_AddSendTargetPortal(initiator, {ipv6("::"), 3260}), 4U);
    EXPECT_EQ(MAL_AddSendTargetPortal(initiator, {ipv6("2001:db8::20"), 3260}), 0U);
    EXPECT_EQ(MAL_AddSendTargetPortal(initiator, {ipv6("2001:db8::20"), 3260}), 120U);
    std::vector<MalSendTargetPortal> portals;
    ASSERT_EQ(MAL_GetSendTargetPortals(initiator, portals), 0U);
    EXPECT_EQ(portals.at(0).IpAddress.IPv6.text, "2001:0db8:0000:0000:0000:0000:0000:0020");

    EXPECT_EQ(MAL_DiscoverTargets(initiator), 0U);
    addTreeInstance(kTarget, "TargetPortal", Json::object(), 62);
    // An alias is optional: the properties are still read with status 0.
    removeTreeNode(kTarget + "/TargetAlias");
    MalTargetProperties target;
    ASSERT_EQ(MAL_GetTargetProperties(treeTag(kTarget), target), 0U);
    EXPECT_EQ(target.TargetISCSIName, kArrayTarget);
    ASSERT_EQ(target.Portals.size(), 64U);
    EXPECT_EQ(treeText(target.Portals[1].TargetIPAddress), "192.0.2.21");
    EXPECT_TRUE(target.Portals[2].TargetIPAddress.isIPv6);
}

TEST_F(IscsiTree, AddingAndDeletingATargetAnswerWithTheLibrarysCodes)
{
    const QunaTag tag = addTarget(kArrayTarget);
    EXPECT_EQ(tag, treeTag(kTarget));
    // This portal came with the target itself, so adding it again is a duplicate.
    EXPECT_EQ(MAL_AddTargetPortalToTarget(tag, {ipv4(20), 3260}), 120U);
    EXPECT_EQ(MAL_AddTargetPortalToTarget(tag, {ipv4(21), 0}), 21U);

    MalNewTarget again{kArrayTarget, ipv4(21), 3260};
    // The name decides whether a target is known; another portal address does not make it a new
    // one.
    EXPECT_EQ(MAL_AddTarget(initiator, again), 120U);
    // The action's own status comes first: with 9 and code 1 prepared, the caller gets 9. Below,
    // the status is 0 and the code 33 is returned unchanged.
    answerAction("AddTarget", 9, 1);
    EXPECT_EQ(MAL_AddTarget(initiator, again), 9U);
    again.PortNumber = 0;
    EXPECT_EQ(MAL_AddTarget(initiator, again), 21U);

    answerAction("DeleteTarget", 0, 33);
    EXPECT_EQ(MAL_DelTarget(initiator, tag), 33U);
    // The refused deletion left the target in place, so the same tag still works here. After this
    // it is stale and gives 21.
    EXPECT_EQ(MAL_DelTarget(initiator, tag), 0U);
    EXPECT_EQ(MAL_DelTarget(initiator, tag), 21U);
}

TEST_F(IscsiTree, ASessionLivesFromLoginToLogout)
{
    const QunaTag target = addTarget(kArrayTarget);
    EXPECT_EQ(MAL_TargetLogin(target, {}), 0U);
    // A login without a portal sends no address or port and leaves the choice to the tree.
    EXPECT_EQ(takeChanges().back(), "Login(-,-,-,-,False)");
    EXPECT_EQ(MAL_TargetLogin(target, {}), 201U);
    // The target exists but has no portal at this address.
    EXPECT_EQ(MAL_TargetLogin(target, {ipv4(99), 3260}), 98U);
    EXPECT_EQ(MAL_TargetLogin(addTarget(kVaultTarget), {}), 206U);
    // A second session to the same target is possible because it names another initiator and its
    // own qualifier. It becomes the second entry in the list below.
    EXPECT_EQ(MAL_TargetLogin(target, {ipv6("2001:db8::20"), 3260, "iqn.other", 0x1F}), 0U);

    std::vector<QunaTag> sessions;
    ASSERT_EQ(MAL_EnumerateTargetSubGroup(target, MalTargetSubGroup::Sessions, sessions), 0U);
    MalSessionProperties read;
    ASSERT_EQ(MAL_GetSessionProperties(sessions.at(1), read), 0U);
    // The low byte is the 0x1F that was given at the login.
    EXPECT_EQ(read.ISID, 0x40000137001FU);
    EXPECT_EQ(read.SessionInitiatorName, "iqn.other");
    EXPECT_EQ(read.NegotiatedLoginOptions.MaxBurstLength, 262144U);
    EXPECT_THAT(read.Statistics, FieldsAre(201, 202, 203, 204, 205, 206, "2", "array0"));
    EXPECT_EQ(treeText(read.Connection.SourceIPAddress), "2001:0db8:0000:0000:0000:0000:0000:0010");
    EXPECT_EQ(read.Connection.TCPMSS, 1460U);

    EXPECT_EQ(MAL_SetSession_iSCSIBoot(sessions[0], 2), 21U);
    EXPECT_EQ(MAL_SetSession_iSCSIBoot(sessions[0], 1), 0U);
    // A session marked for boot cannot be logged out; the other one can.
    EXPECT_EQ(MAL_TargetLogout(target, sessions[0]), 125U);
    EXPECT_EQ(MAL_TargetLogout(target, sessions[1]), 0U);
    EXPECT_FALSE(treeHas(kTarget + "/Session1"));
}

TEST_F(IscsiTree, AConnectionsAddressesAreOfItsDestinationsFamily)
{
    addTarget(kArrayTarget);
    // Each call adds a session of its own and lays the given addresses over its connection, so the
    // cases do not affect each other.
    const auto connection = [](const Json& addresses, RM_STATUS expected) {
        const QunaTag session = treeTag(addTreeInstance(kTarget, "Session", {{"Connection0", addresses}}));
        MalSessionProperties read;
        EXPECT_EQ(MAL_GetSessionProperties(session, read), expected);
        return read.Connection;
    };
    const std::string zeros = "0000:0000:0000:0000:0000:0000:0000:0000";

    // IPv6 addresses are stored even when one of them cannot be read.
    MalConnection read = connection({{"DestinationIPAddress", "fe80::2"}, {"SourceIPAddress", false}}, 114);
    EXPECT_EQ(treeText(read.DestinationIPAddress), "fe80:0000:0000:0000:0000:0000:0000:0002");
    // The destination decides the family for all addresses, so a source that could not be read is
    // marked IPv6 too and holds zeros.
    EXPECT_TRUE(read.SourceIPAddress.isIPv6);
    EXPECT_EQ(read.SourceIPAddress.IPv6.text, zeros);

    // IPv4 ones only when all three were read.
    read = connection({{"SourceIPAddress", false}}, 114);
    EXPECT_EQ(treeText(read.DestinationIPAddress), "0.0.0.0");
    EXPECT_EQ(treeText(connection(Json::object(), 0).DestinationIPAddress), "192.0.2.20");

    // A destination that cannot be read counts as IPv6.
    sim::failCalls({"QUNA_get_property_val", {{"name", "DestinationIPAddress"}}}, {.times = 2, .reply = {{"code", 1}}});
    read = connection(Json::object(), 114);
    // Only the destination was made to fail, yet the redirected address is taken as IPv6 with it.
    EXPECT_TRUE(read.DestinationIPAddress.isIPv6 && read.RedirectedDestinationIPAddress.isIPv6);
    EXPECT_EQ(read.DestinationIPAddress.IPv6.text, zeros);
}

} // namespace
} // namespace rized::test
