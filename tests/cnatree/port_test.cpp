// A physical port with its PHY, DCB settings and channels, and the NIC function on it.
#include "cnatree/base_t.h"
#include "cnatree/channels.h"
#include "cnatree/dcb.h"
#include "cnatree/nic.h"
#include "cnatree/open_tree.h"
#include "cnatree/port.h"
#include "support/files.h"
#include "support/private_names.h"

namespace rized::test {
namespace {

using testing::FieldsAre;

const std::string kGroups = kTreePort + "/DCBX/PriorityGroups";

class Port : public testing::Test {
protected:
    void SetUp() override
    {
        // One adapter serves all tests: baseT gives the port the PHY group that the cable tests
        // read, and virtualFunctions the two addresses that the last test looks for.
        openTree({{"baseT", true}, {"virtualFunctions", 2}});
        port = treeTag(kTreePort);
        nic = treeTag(kNic);
    }

    QunaTag port = 0;
    QunaTag nic = 0;
};

TEST_F(Port, PropertiesAndTransceiverPagesAreRead)
{
    MalPortPhysicalProperties read;
    ASSERT_EQ(MAL_GetPortPhysicalProperties(treeTag(kController + "/PortDiscoveryAndConfiguration1"), read), 0U);
    // Ports are counted from zero, so this is the second one.
    EXPECT_EQ(read.PortNumber, 1U);
    EXPECT_EQ(read.PhysicalLinkStatus, "Up");
    EXPECT_EQ(nameFrom(read.FCoEWWPN), portName(1));
    // Word 5 holds bytes 20 to 23 of the page, lowest byte first: 0x4C, 0x55, 0x4D and 0x45 are L,
    // U, M and E.
    EXPECT_EQ(read.TransceiverPageA0[5], 0x454D554CU) << "LUME, the start of the vendor's name";

    MalTransceiverPage page;
    // The filler shows which words were written. Reading stops at the first text that is not
    // hexadecimal, so "oops" ends it and the 1 behind it is not stored.
    page.fill(7);
    answerAction("DumpTransceiverData", 0, 0, "000000aa 0000bb00 oops 00000001");
    EXPECT_EQ(MAL_Dump_Transceiver(port, "A2", page), 0U);
    EXPECT_THAT(std::vector(page.begin(), page.begin() + 4), ElementsAre(0xAA, 0xBB00, 7, 7));
}

TEST_F(Port, StateHasThreeReadings)
{
    // The text is compared in any case, and an empty one counts as not supported. A text that is
    // not known gives 114 and leaves the 9 in place.
    const std::tuple<const char*, RM_STATUS, MalBool> cases[] = {
        {"DISABLED", 0, 0}, {"Enabled", 0, 1}, {"Not Supported", 0, 2}, {"", 0, 2}, {"Testing", 114, 9}};
    for (const auto& [text, status, expected] : cases) {
        setTreeValue(kTreePort + "/PortState", text);
        std::string link;
        MalBool state = 9;
        EXPECT_EQ(MAL_GetPhysicalLinkStatus(port, link, state), status) << text;
        EXPECT_EQ(state, expected) << text;
    }
}

TEST_F(Port, OnlyOneBeaconShinesAtATime)
{
    const QunaTag other = treeTag(kController + "/PortDiscoveryAndConfiguration1");
    EXPECT_EQ(MAL_SetPortPhysicalProperties(port, {.Beacon = 1, .PortState = 0}), 0U);
    // A 5 is neither on nor off; such values are skipped without an error, and nothing is sent for
    // this port.
    EXPECT_EQ(MAL_SetPortPhysicalProperties(other, {.Beacon = 5, .PortState = 5}), 0U);
    // The port's state goes out before its beacon, and both come from the first call.
    EXPECT_THAT(takeChanges(), ElementsAre("PortState=Disabled", "Beacon(60,0,Enabled)"));
    // The other port's beacon is still on, so this one is refused until that has been turned off.
    EXPECT_EQ(MAL_SetPortPhysicalProperties(other, {.Beacon = 1}), 147U);
    EXPECT_EQ(MAL_SetPortPhysicalProperties(port, {.Beacon = 0}), 0U);
    EXPECT_EQ(MAL_SetPortPhysicalProperties(other, {.Beacon = 1}), 0U);
}

TEST_F(Port, SpeedReadsBackAndRefusalsAreTranslated)
{
    ASSERT_EQ(MAL_SetPhyPortSpeedSettings(port, "1Gb", kMalSpeedForce, 5), 0U);
    MalPhyPortSpeedSettings read;
    ASSERT_EQ(MAL_GetPhyPortSpeedSettings(port, read), 0U);
    // The cable length 5 given above comes back as the last field.
    EXPECT_THAT(read, FieldsAre("1Gb,10Gb,1Gb/10Gb", "1Gb,10Gb", "1Gb", 3U, 5U));

    EXPECT_EQ(MAL_SetPhyPortSpeedSettings(port, "1Gb", 4, 0), 4U);
    // The request is sent with an empty speed before it fails; 430 is the answer for a missing
    // speed.
    EXPECT_EQ(MAL_SetPhyPortSpeedSettings(port, "", kMalSpeedAutoNegotiate, 0), 430U);
    EXPECT_EQ(takeChanges().back(), "SetPortSpeed(-,Auto-Negotiate,0)");
    // Several codes of the tree share one status: 6, 7 and 222 all become 432. Code 239 counts as
    // success although the action was refused, and a refusal without a code falls back to the
    // general 114. Only the first pair names its type, which is enough for the type of the list to
    // be deduced.
    for (const auto& [code, status] : {std::pair{6, 432U},
                                       {7, 432U},
                                       {222, 432U},
                                       {221, 433U},
                                       {223, 431U},
                                       {225, 248U},
                                       {228, 248U},
                                       {239, 0U},
                                       {259, 434U},
                                       {0, 114U}}) {
        refuseAction("SetPortSpeed", code);
        EXPECT_EQ(MAL_SetPhyPortSpeedSettings(port, "10Gb", kMalSpeedForce, 1), status) << code;
    }

    setTreeValue(kTreePort + "/ConfiguredSpeed", "N/A");
    // A port that has no configured speed is told apart from a failed read by 251.
    EXPECT_EQ(MAL_GetPhyPortSpeedSettings(port, read), 251U);
}

TEST_F(Port, VnTagAndThrottle)
{
    EXPECT_EQ(MAL_SetVNTagState(port, 0), 0U);
    // The calls depend on each other: the same request gives 247 here and 0 when it is repeated,
    // so their order must stay.
    EXPECT_EQ(MAL_SetVNTagState(port, 1), 247U);
    EXPECT_EQ(MAL_SetVNTagState(port, 1), 0U);
    EXPECT_EQ(MAL_SetVNTagState(port, 2), 247U);
    // The tag of the NIC function is valid but has no VN-Tag settings, hence 251 and not a general
    // failure.
    EXPECT_EQ(MAL_SetVNTagState(nic, 1), 251U);

    putFile("tags", "tags");
    EXPECT_EQ(MAL_VNTagConfigProvisionInfo(port, 0, {"tags", 200}), 0U);
    // The tree gets a private copy whose name is not fixed, so that name is replaced by a constant
    // text before it is compared.
    EXPECT_EQ(withPrivateNamesShown(takeChanges().back()), "ConfigureProvisionInfo((private copy))");
    EXPECT_EQ(MAL_VNTagConfigProvisionInfo(port, 1, {"tags", 200}), 114U);
    // The caller's own status for a file failure, 200, is returned.
    EXPECT_EQ(MAL_VNTagConfigProvisionInfo(port, 0, {"missing", 200}), 200U);
    // Without the profile the file does not matter: the call gives 251 though the file is there.
    removeTreeNode(kTreePort + "/VNTagProfile0");
    EXPECT_EQ(MAL_VNTagConfigProvisionInfo(port, 0, {"tags", 200}), 251U);

    uint32_t throttle = 0;
    EXPECT_EQ(MAL_SetTxThrottle(port, 40), 0U);
    EXPECT_EQ(MAL_GetTxThrottle(port, throttle), 0U);
    EXPECT_EQ(throttle, 40U);
}

TEST_F(Port, PhyAttributesAndTests)
{
    Mal10GBaseTTDRResult cable;
    EXPECT_EQ(MAL_10GBaseT_SetCableNVP(port, 65), 0U);
    // The cable test has to run before its result is asked for.
    EXPECT_EQ(MAL_10GBaseT_RunTDR(port), 0U);
    EXPECT_EQ(MAL_10GBaseT_GetTDRResult(port, cable), 0U);
    // The last field is the value set through MAL_10GBaseT_SetCableNVP above.
    EXPECT_THAT(cable, FieldsAre(1, 1, 1, 1, 30, 31, 32, 33, 65));

    Mal10GBaseTStatistics counters;
    EXPECT_EQ(MAL_10GBaseT_GetStatistics(port, counters), 0U);
    EXPECT_THAT(counters, FieldsAre(21, 22, 23, 24, 25));

    // The attributes can do without this value, but not without the temperature, whose absence
    // further down fails the call.
    removeTreeNode(kTreePort + "/BaseT10G/NVPValue");
    Mal10GBaseTAttributes read;
    EXPECT_EQ(MAL_10GBaseT_GetAttributes(port, read), 0U);
    // The length is one field of the packed status word and has to be taken out of it.
    EXPECT_EQ(diag_status::EstimatedLength.of(read.DiagStatus), 30U);
    EXPECT_EQ(read.PairDSNR, 0x84U);
    EXPECT_EQ(read.PhyLinkDownReason, 5U);
    removeTreeNode(kTreePort + "/BaseT10G/Temperature");
    EXPECT_EQ(MAL_10GBaseT_GetAttributes(port, read), 114U);
}

TEST_F(Port, DcbFlagsAreWrittenInOrderUpToABadOne)
{
    EXPECT_EQ(MAL_SetLldpProperties(port, {0, kMalKeep, 1, kMalKeep, kMalKeep, kMalKeep}), 0U);
    // The mode is written before the bad state is found, so the call fails with 21 and
    // DCBXMode=CIN stays in force.
    EXPECT_EQ(MAL_SetDcbxPortVars(port, {.DCBXMode = 0, .DCBXState = 3}), 21U);
    MalPfcProperties pfc;
    // In the bitmap 0x28 bits 3 and 5 are set, one for each priority with flow control.
    pfc.administrator = {{.Willing = 0, .Advertise = kMalKeep, .Enabled = 1}, {0x28}};
    EXPECT_EQ(MAL_SetPfcProperties(port, pfc), 0U);
    // The writes do not follow the order of the fields: the third LLDP field goes out before the
    // first, and for flow control the bitmap comes first and Willing last. A field at kMalKeep is
    // not written.
    EXPECT_THAT(takeChanges(), ElementsAre("PortDescriptionTLV=enabled", "TxState=disabled", "DCBXMode=CIN",
                                           "PriorityBitMap=0x28", "Enabled=yes", "Willing=no"));

    MalLldpProperties lldp;
    MalDcbxPortVars vars;
    EXPECT_EQ(MAL_GetLldpProperties(port, lldp), 0U);
    EXPECT_EQ(MAL_GetDcbxPortVars(port, vars), 0U);
    EXPECT_THAT(lldp, FieldsAre(0, 1, 1, 1, 0, 0));
    EXPECT_THAT(vars, FieldsAre(1, 2, 0, 1));
}

TEST_F(Port, PriorityGroupsKeepWhatIsNotGiven)
{
    MalPGProperties groups;
    // First everything is marked as kept, then single values are set; otherwise the untouched
    // groups would be sent as zeros.
    groups.administrator.PG.fill({kMalKeep, kMalKeep});
    // The memberships are meant to cover each priority once: 0xE7 holds all but 3 and 4, group 1
    // keeps 3 as 0x08, and group 15 takes 4 as 0x10. Together they make 0xFF.
    groups.administrator.PG[0].PriorityMembership = 0xE7;
    groups.administrator.PG[1].Bandwidth = 20;
    groups.administrator.PG15PriorityMembership = 0x10;
    ASSERT_EQ(MAL_SetPGPriorities(port, groups), 0U);
    EXPECT_EQ(takeChanges().size(), 9U);

    fillTree(kGroups, {{"AdministratorPGSetting", {{"NumPGSupported", false}}},
                       {"OperationalPGSettings", {{"NumPGSupported", false}}}});
    MalPGProperties read;
    ASSERT_EQ(MAL_GetPGProperties(port, read), 0U);
    // Only the membership of this group was given, so its 50 is the old bandwidth. In the next
    // group it is the other way round: 20 is new and 0x08 was kept.
    EXPECT_THAT(read.administrator.PG[0], FieldsAre(0xE7, 50));
    EXPECT_THAT(read.administrator.PG[1], FieldsAre(0x08, 20));
    EXPECT_THAT(read.operational.PG[2], FieldsAre(0x10, 25));
    EXPECT_EQ(read.administrator.PG15PriorityMembership, 0x10U);
    // A missing count reads as 8 on the administrator's side but as 0 on the operational one.
    EXPECT_EQ(read.administrator.NumPGSupported, 8U);
    EXPECT_EQ(read.operational.NumPGSupported, 0U);

    // Group 15 is optional: without its node, writing still succeeds and reading gives 0.
    removeTreeNode(kGroups + "/AdministratorPGSetting/PG15PriorityMembership");
    EXPECT_EQ(MAL_SetPGPriorities(port, groups), 0U);
    EXPECT_EQ(MAL_GetPGProperties(port, read), 0U);
    EXPECT_EQ(read.administrator.PG15PriorityMembership, 0U);
}

TEST_F(Port, ApplicationTlvsAreReplaced)
{
    EXPECT_EQ(MAL_DelAppTlv(port), 0U);
    EXPECT_EQ(MAL_AddAppTlv(port, {1, 3260, 0x10, 0xABCDEF}), 0U);
    // The priority map 0x10 is sent as decimal 16. The OUI is not sent at all, so the entry read
    // back below carries the tree's value and not 0xABCDEF.
    EXPECT_EQ(takeChanges().back(), "AddApplicationTLV(1,3260,16,-)");

    MalAppTlvProperties read;
    // A mark in an entry that the tree does not fill: reading clears the other three fields there
    // but leaves the OUI as it was, so a caller should start with an empty structure.
    read.administrator.entries[1].OUI = 7;
    ASSERT_EQ(MAL_GetAppTlvProperties(port, read), 0U);
    EXPECT_THAT(read.administrator.entries[0], FieldsAre(1, 3260, 0x10, 0x1B21));
    EXPECT_THAT(read.administrator.entries[1], FieldsAre(0, 0, 0, 7));
    // 0x8906 is the Ethernet type of FCoE.
    EXPECT_EQ(read.operational.entries[0].ProtocolID, 0x8906U);
}

TEST_F(Port, ChannelsReadBack)
{
    const QunaTag channel = treeTag(kTreePort + "/ChannelManagement/Channel3");
    // Only 0 and 1 are states; anything else is refused with 21.
    EXPECT_EQ(MAL_SetChannelMgmtLogicalLinkState(channel, 2), 21U);
    EXPECT_EQ(MAL_SetChannelMgmtLogicalLinkState(channel, 0), 0U);
    EXPECT_EQ(MAL_SetChannelMgmtLPVID(channel, 12), 0U);
    EXPECT_EQ(MAL_SetChannelMgmtPortType(channel, "iSCSI"), 0U);
    EXPECT_EQ(MAL_SetChannelMgmtBandwidth(channel, 5, 60), 0U);

    std::vector<MalChannelMgmtChannelInfo> channels;
    ASSERT_EQ(MAL_GetChannelMgmtPortInfo(port, channels), 0U);
    ASSERT_EQ(channels.size(), 4U);
    // The channel's tag was taken by name, and its values are found at index 3, so the list keeps
    // the order of the channels.
    EXPECT_THAT(channels[3], FieldsAre("iSCSI", 6, 0, MalMacBytes{0, 0, 0x7E, 1, 0, 6}, 12, 0, "", 5, 60));

    fillTree(kTreePort + "/ChannelManagement",
             {{"Channel0", false}, {"Channel1", false}, {"Channel2", false}, {"Channel3", false}});
    // No channel at all is answered with 1 and not with an empty list and success.
    EXPECT_EQ(MAL_GetChannelMgmtPortInfo(port, channels), 1U);
}

TEST(Channels, TypeIsSetAndARefusalIsAlwaysLogged)
{
    startOn(adapters({"osvanda"}));
    const QunaTag controller = treeTag(kController);
    // The type must be written exactly as in the supported list, where it is vNIC1.
    EXPECT_EQ(MAL_SetChannelMgmtCnaInfo(controller, {"", "vnic1"}), 21U);
    // N/A is no type to configure; it turns channel management off and sends no type.
    EXPECT_EQ(MAL_SetChannelMgmtCnaInfo(controller, {"", "N/A"}), 0U);
    EXPECT_EQ(MAL_SetChannelMgmtCnaInfo(controller, {"", "UFP"}), 0U);
    EXPECT_THAT(takeChanges(),
                ElementsAre("ConfigureChannelManagement(Disabled,-)", "ConfigureChannelManagement(Enabled,UFP)"));

    MalChannelMgmtCnaInfo info;
    EXPECT_EQ(MAL_GetChannelMgmtCnaInfo(controller, info), 0U);
    EXPECT_THAT(info, FieldsAre("N/A", "UFP", "KVX,vNIC1,vNIC2,UFP,NPAR"));
    // The two readers differ in the first field only, where the one says N/A and the other none.
    EXPECT_EQ(MAL_GetChannelMgmtCnaInfoZev(controller, info), 0U);
    EXPECT_THAT(info, FieldsAre("none", "UFP", "KVX,vNIC1,vNIC2,UFP,NPAR"));

    answerAction("ConfigureChannelManagement", 7, 1, "SR-IOV is on");
    // The action's status 7 is not passed on; the caller gets 114 and the reason is found in the
    // log.
    EXPECT_EQ(MAL_SetChannelMgmtCnaInfo(controller, {"", "KVX"}), 114U);
    // This test never sets a log mode, unlike the tracing tests, so the text must be written
    // without one.
    EXPECT_THAT(logText(), testing::EndsWith("\nMAL_SetChannelMgmtCnaInfo: \nSR-IOV is on"));
}

TEST_F(Port, NicSettingsReadBack)
{
    EXPECT_EQ(MAL_SetNicPhysicalProperties(nic, {2500, {2, 0, 0, 0, 0, 0xAB}, 0, kMalKeep}), 0U);
    // The 2 at the end spoils the whole call: the address given here is not stored, and the one
    // ending in ab is read back below.
    EXPECT_EQ(MAL_SetNicPhysicalProperties(nic, {kMalKeep, {2, 0, 0, 0, 0, 1}, kMalKeep, 2}), 21U);
    EXPECT_EQ(MAL_SetNetbootParams(nic, "iBFT", true), 0U);
    setTreeValue(kNic + "/vNIC/vNICEnabled", "Enabled");

    MalNicPhysicalProperties read;
    // The count of calls below must cover this one reading and not the changes before it.
    sim::clearJournal();
    ASSERT_EQ(MAL_GetNicPhysicalProperties(nic, read), 0U);
    // Setting an address changes the current one only; the permanent one stays.
    EXPECT_EQ(treeText(read.MACAddress) + " " + treeText(read.PermanentMACAddress),
              "02-00-00-00-00-ab 00-00-7e-01-00-00");
    EXPECT_EQ(read.MaxBitsPerSecond, 2500U);
    EXPECT_EQ(read.SRIOVState, 0U);
    EXPECT_THAT(read.PCI, FieldsAre(0x7A5E, 0x06B0, 0x06B0, 0x7A5E, 3, 0, 0));
    EXPECT_THAT(read.vNIC, FieldsAre(1, "vnic0", 100, 10, 90));
    EXPECT_THAT(read.NetworkBootConfiguration, FieldsAre("PXE,iBFT", "iBFT", 1));
    EXPECT_EQ(read.CIM.IPV6Gateway.text, "2001:db8:100::1");
    // The same identifiers as in the PCI fields above, here as raw bytes with the low byte first:
    // 5E 7A is 0x7A5E and B0 06 is 0x06B0.
    EXPECT_THAT(std::vector(read.PciConfigRegion.begin(), read.PciConfigRegion.begin() + 4),
                ElementsAre(0x5E, 0x7A, 0xB0, 0x06));
    // The last status is to be fetched for the actions only; one more for each property would slow
    // every read down.
    EXPECT_EQ(sim::countCalls({"QUNA_get_last_status"}), 4U) << "only the blocks of the PCI dump";

    // A refusal without a code is taken as success here, unlike for the port speed, where it gives
    // 114.
    refuseAction("SetNetworkBoot", 0);
    EXPECT_EQ(MAL_SetNetbootParams(nic, std::nullopt, false), 0U);
    // Without a protocol the second argument is left out.
    EXPECT_EQ(takeChanges().back(), "SetNetworkBoot(Disabled,-)");
    EXPECT_EQ(MAL_SetNetbootParams(nic, "floppy", true), 114U);
}

TEST_F(Port, ASparseNicIsStillRead)
{
    fillTree(kNic,
             {{"PermanentMACAddress", false}, {"NetworkBootConfiguration", false}, {"CIM", false}, {"PCI", false}});
    MalNicPhysicalProperties read;
    EXPECT_EQ(MAL_GetNicPhysicalProperties(nic, read), 0U);
    // The node of the permanent address is gone, yet the field is filled.
    EXPECT_EQ(treeText(read.PermanentMACAddress), "00-00-7e-01-00-00");
    // 2 stands for a boot state that could not be found out, apart from 0 and 1.
    EXPECT_EQ(read.NetworkBootConfiguration.NetworkBootState, 2U);
    EXPECT_THAT(read.vNIC, FieldsAre(0, "", 0, 0, 0));
    // The reading for discovery is stricter and fails on the same sparse function.
    EXPECT_EQ(MAL_GetNicPhysicalPropertiesForDiscovery(nic, read), 114U);

    std::string link;
    refuseRead("LogicalLinkStatus", 1);
    EXPECT_EQ(MAL_GetLogicalLinkStatus(nic, link), 114U);
    // The text is set even though the call fails, so a caller can show it as it is.
    EXPECT_EQ(link, "n/a");
}

TEST_F(Port, VirtualFunctionsAreFoundByAddress)
{
    std::vector<MalMacBytes> addresses;
    ASSERT_EQ(MAL_EnumNIC_SRIOV_VFs(nic, addresses), 0U);
    ASSERT_THAT(addresses, ElementsAre(MalMacBytes{2, 0, 0, 0, 0, 1}, MalMacBytes{2, 0, 0, 0, 0, 2}));

    MalNicSriovVfProps read;
    // A well-formed address that belongs to no virtual function has a status of its own, 260.
    EXPECT_EQ(MAL_GetNIC_SRIOV_VFProps(nic, {2, 0, 0, 0, 0, 3}, read), 260U);
    EXPECT_EQ(MAL_GetNIC_SRIOV_VFProps(nic, addresses[0], read), 0U);
    EXPECT_THAT(read, FieldsAre(40, "up", 2500));
    fillTree(kNic + "/NICLogicalHBA1", {{"LinkStatus", false}, {"TxRate", false}});
    EXPECT_EQ(MAL_GetNIC_SRIOV_VFProps(nic, addresses[1], read), 114U);
    // The structure still held the values of the first function, so these defaults were written by
    // the failing call itself.
    EXPECT_THAT(read, FieldsAre(0xFFFFFFFF, "Unknown", 0));
}

} // namespace
} // namespace rized::test
