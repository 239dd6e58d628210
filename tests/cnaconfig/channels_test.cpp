// The multichannel mode of an adapter and the channels of its ports.
#include "model/driver.h"
#include "support/files.h"
#include "support/host.h"
#include "support/tree.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// The mode belongs to the controller and the channels to a port, so a test that needs both fills
// two separate nodes.
const std::string kModes = kController + "/ChannelManagement";
const std::string kChannels = kTreePort + "/ChannelManagement";

// The port's channels are NIC (the function kNic), FCoE, iSCSI and NIC.
std::string channel(int number)
{
    return kChannels + "/Channel" + std::to_string(number);
}

// The helpers pass the port name on to the library, so start, or the same steps done by hand, must
// come before them.
class Channels : public testing::Test {
protected:
    void start(const Json& adapter = "nerith")
    {
        startOn({{"adapters", adapters({adapter})}, {"daemons", {"quna2d"}}});
        port = functionName(kNic);
    }

    // Writes the mode as current and configured alike, so it is in force at once. A mode set
    // through configure changes the configured side and leaves the current one alone.
    static void runIn(const char* mode)
    {
        fillTree(kModes, {{"CurrentManagementType", mode}, {"ConfiguredManagementType", mode}});
    }

    RM_CHANNEL_MGMT_CNA_INFO modes() const
    {
        RM_CHANNEL_MGMT_CNA_INFO info{};
        EXPECT_EQ(LRM_GetChannelMgmtCNAInfo(port, &info), 0U);
        return info;
    }

    RM_STATUS configure(uint32_t enabled, uint32_t mode) const
    {
        const RM_CHANNEL_MGMT_CNA_INFO info{.configuredEnabled = enabled, .configuredMode = mode};
        return LRM_SetChannelMgmtCNAInfo(port, &info);
    }

    // Expects success, so tests of a refused read call the library themselves.
    RM_CHANNEL_MGMT_PORT_INFO channels() const
    {
        RM_CHANNEL_MGMT_PORT_INFO info{};
        EXPECT_EQ(LRM_GetChannelMgmtPortInfo(port, &info), 0U);
        return info;
    }

    // Clearing the journal first makes treeChanges show the writes of this request alone. The
    // record is taken by value, so the mask never reaches the caller's copy.
    RM_STATUS change(RM_CHANNEL_MGMT_PORT_INFO info, uint32_t mask) const
    {
        sim::clearJournal();
        info.changeMask = mask;
        return LRM_SetChannelMgmtPortInfo(port, &info);
    }

    HBA_NAME port{};
};

TEST_F(Channels, EachModeReadsBackAndDecidesWhatAPortShows)
{
    start();
    fillTree(channel(0), {{"LPVID", "10"}, {"OuterVLANID", "20"}});
    // With LPVID 10 and OuterVLANID 20 the numbers tell their source: modes 1, 3 and 5 show the
    // LPVID as the VLAN, modes 4 and 0 show the outer VLAN, and mode 2 shows both, each in its own
    // field. The mask tells what may be changed in that mode.
    const struct {
        uint32_t mode, changeMask, vlanId, lpvid;
    } cases[] = {{1, 0x0C, 10, 0}, {2, 0x20, 20, 10}, {3, 0x0C, 10, 0}, {4, 0, 20, 0}, {5, 0x18, 10, 0}, {0, 0, 20, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.mode);
        ASSERT_EQ(configure(each.mode != 0, each.mode), 0U);
        EXPECT_EQ(modes().configuredMode, each.mode);
        EXPECT_EQ(modes().configuredEnabled, each.mode != 0);
        // The current mode stays off throughout, yet what the port shows below changes with the
        // configured one.
        EXPECT_EQ(modes().currentEnabled, 0U);
        const auto info = channels();
        EXPECT_EQ(info.changeMask, each.changeMask);
        EXPECT_EQ(info.channels[0].vlanId, each.vlanId);
        EXPECT_EQ(info.channels[0].lpvid, each.lpvid);
    }
}

TEST_F(Channels, ModeTextsMatchByPrefixAndBadRequestsRunNothing)
{
    start();
    // Three entries give two bits: case is ignored, so "vnic1" counts, but " NPAR" with its
    // leading space matches nothing. "nPar-EP" begins with a known text and so reads as mode 5.
    fillTree(kModes, {{"SupportedMCTypes", "vnic1,UFP, NPAR"}, {"CurrentManagementType", "nPar-EP"}});
    EXPECT_EQ(modes().supportedModes, 0x0AU);
    EXPECT_EQ(modes().currentMode, 5U);

    // Enabled must be 0 or 1, an enabled request needs a mode, and 6 is above the highest one.
    // These are turned down with 21 before anything is written.
    EXPECT_EQ(configure(2, 1), 21U);
    EXPECT_EQ(configure(1, 0), 21U);
    EXPECT_EQ(configure(1, 6), 21U);
    EXPECT_EQ(LRM_SetChannelMgmtCNAInfo(port, nullptr), 4U);
    EXPECT_THAT(treeChanges(), IsEmpty());
    // This mode is valid but not in the supported list set above, hence 114 rather than 21. It
    // comes after the check for no changes, which covers the malformed requests.
    EXPECT_EQ(configure(1, RM_MC_MODE_KVX), 114U);
}

// The service writes its own entry line before it looks at the record.
TEST_F(Channels, NullRecordsAreRefusedAfterBothEntryLines)
{
    // The steps of start are done by hand because the log mode has to be set between installing
    // the host and starting the library.
    sim::installHost({{"adapters", adapters({"nerith"})}, {"daemons", {"quna2d"}}});
    setLogMode(0x1);
    startLibrary();
    port = functionName(kNic);
    sim::clearJournal();

    EXPECT_EQ(LRM_GetChannelMgmtCNAInfo(port, nullptr), 4U);
    EXPECT_EQ(LRM_SetChannelMgmtPortInfo(port, nullptr), 4U);
    EXPECT_THAT(logText(), testing::HasSubstr("\nLRM_GetChannelMgmtCNAInfo:\nCRM_GetChannelMgmtCNAInfo:"));
    EXPECT_THAT(logText(), testing::HasSubstr("\nLRM_SetChannelMgmtPortInfo:\nCRM_SetChannelMgmtPortInfo:"));
    EXPECT_THAT(sim::journal(), IsEmpty());
}

TEST_F(Channels, OsvandaKeepsItsModesInTheProfiles)
{
    start("osvanda");
    // The current mode comes from the active profile and the configured one from the configured
    // profile. Two different texts show that they are not mixed up.
    setTreeValue(kController + "/ProfileManagement/ActiveProfile/Port0/MCType", "UFP");
    setTreeValue(kController + "/ProfileManagement/ConfiguredProfile/Port0/MCType", "NPAR");
    EXPECT_EQ(modes().currentMode, 4U);
    EXPECT_EQ(modes().configuredMode, 5U);
}

TEST_F(Channels, AnOlderAdapterIsRefused)
{
    start("istrelmoor");
    EXPECT_EQ(configure(0, 0), 248U);
    EXPECT_EQ(change({}, 0), 248U);
}

TEST_F(Channels, APortIsDescribed)
{
    start();
    fillTree(channel(0), {{"Type", ""}, {"vNICName", " blank"}});
    fillTree(channel(3), {{"Type", "nic+roce"}, {"vNICName", "backup"}, {"LogicalLinkState", "Disabled"}});
    const auto info = channels();
    ASSERT_EQ(info.channelCount, 4U);
    // The types are bits: 1 is NIC, 2 FCoE, 4 iSCSI and 8 NIC with RoCE. The empty text of channel
    // 0 still reads as 1, and its name with a leading blank becomes "N/A".
    for (size_t index = 0; const uint32_t type : {1U, 2U, 4U, 8U})
        EXPECT_EQ(info.channels[index++].type, type);
    EXPECT_EQ(toName(info.channels[0].macAddress), port);
    EXPECT_STREQ(info.channels[0].name, "N/A");
    EXPECT_STREQ(info.channels[3].name, "backup");
    EXPECT_EQ(info.channels[3].functionNumber, 6U);
    EXPECT_EQ(info.channels[3].logicalLinkState, 0U);

    RM_CHANNEL_MGMT_PORT_INFO refused{};
    setTreeValue(kTreePort + "/InterfaceType", "SGMII_TYPE");
    EXPECT_EQ(LRM_GetChannelMgmtPortInfo(port, &refused), 251U);
}

TEST_F(Channels, MoreChannelsThanTheRecordHoldsAreRefused)
{
    start();
    // Four more channels beside the port's own four fill the record exactly. The ninth, added
    // below, makes reading and changing fail with 191, and the record passed in keeps its count of
    // 8.
    addTreeInstance(kChannels, "Channel", {{"FunctionNumber", "0x8"}}, 4);
    auto info = channels();
    EXPECT_EQ(info.channelCount, 8U);

    addTreeInstance(kChannels, "Channel", {{"FunctionNumber", "0x9"}});
    EXPECT_EQ(LRM_GetChannelMgmtPortInfo(port, &info), 191U);
    EXPECT_EQ(info.channelCount, 8U);
    EXPECT_EQ(change(info, RM_CHANNEL_CHANGE_BANDWIDTH), 191U);
    EXPECT_THAT(treeChanges(), IsEmpty());
}

TEST_F(Channels, NparFixesTheFirstAndFourthTypeAndIsFoundInTheProfiles)
{
    start();
    auto info = channels();
    for (auto& entry : info.channels)
        entry.type = RM_CHANNEL_TYPE_ISCSI;
    info.channels[2].type = RM_CHANNEL_TYPE_NIC_ROCE;
    const std::string configured = kController + "/ProfileManagement/ConfiguredProfile";
    // The controller's own mode nodes are left alone here; the mode is found in the configured
    // profile.
    setTreeValue(configured + "/Port0/MCType", "NPAR");
    EXPECT_EQ(change(info, RM_CHANNEL_CHANGE_TYPE), 0U);
    // Channels 0 and 3 keep their fixed types, and the RoCE type asked for channel 2 leads to no
    // write and no error. What remains is channel 1, going from FCoE to iSCSI.
    EXPECT_THAT(treeChanges(), ElementsAre("Type=iSCSI"));
    EXPECT_EQ(channels().channels[1].type, 4U);

    fillTree(configured, {{"Port0", false}, {"Port1", false}});
    EXPECT_EQ(change(info, RM_CHANNEL_CHANGE_TYPE), 114U);
}

TEST_F(Channels, BandwidthMovesBetweenChannelsAndTheLinksFollow)
{
    start();
    for (const char* mode : {"NPAR", "KVX"}) {
        SCOPED_TRACE(mode);
        runIn(mode);
        // The minimums start at 4 times 25. Raising channel 0 to 70 before the others fall would
        // make 145, so the order of the writes matters. Links 0 and 2 start enabled, 1 and 3
        // disabled.
        for (int number = 0; number < 4; ++number)
            fillTree(channel(number),
                     {{"MinBandwidth", "25"}, {"LogicalLinkState", number % 2 ? "Disabled" : "Enabled"}});
        auto info = channels();
        for (size_t index = 0; const uint32_t minimum : {70U, 30U, 0U, 0U})
            info.channels[index++].minBandwidth = minimum;
        info.channels[0].maxBandwidth = 80;
        ASSERT_EQ(change(info, RM_CHANNEL_CHANGE_BANDWIDTH), 0U);

        info = channels();
        EXPECT_EQ(info.channels[0].minBandwidth, 70U);
        EXPECT_EQ(info.channels[0].maxBandwidth, 80U);
        // Channel 1 now has a share, so its link comes up. Channel 2 has lost its share: KVX takes
        // its link down, NPAR leaves it up. Channel 3 was down and stays down.
        EXPECT_EQ(info.channels[1].logicalLinkState, 1U);
        EXPECT_EQ(info.channels[2].logicalLinkState, mode == std::string{"NPAR"});
        EXPECT_EQ(info.channels[3].logicalLinkState, 0U);
    }
}

TEST_F(Channels, ANewLpvidRestartsTheInterfaceOnlyWhereItIsInForce)
{
    start();
    setTreeValue(channel(3) + "/MinBandwidth", "0");
    // The rows build on each other. The second repeats the first's value, which is written again
    // but restarts nothing. vNIC1 restarts the interface for its new value, while NPAR just stores
    // it.
    const struct {
        const char* mode;
        uint32_t mask, value;
        const char *written, *scripts;
    } cases[] = {
        {"KVX", 0x04, 7, "LPVID=7", "ifdown ens0f0\nifup ens0f0\n"},
        {"KVX", 0x04, 7, "LPVID=7", ""},
        {"vNIC1", 0x20, 8, "LPVID=108", "ifdown ens0f0\nifup ens0f0\n"},
        {"NPAR", 0x04, 9, "LPVID=9", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.mode);
        runIn(each.mode);
        putFile(sim::kScriptLog, "");
        auto info = channels();
        for (auto& entry : info.channels) {
            // The two fields differ by 100, so the number written tells which one was used: 7 is
            // the VLAN field, 108 the LPVID field.
            entry.vlanId = each.value;
            entry.lpvid = 100 + each.value;
        }
        EXPECT_EQ(change(info, each.mask), 0U);
        EXPECT_THAT(treeChanges(), Contains(each.written).Times(2));
        EXPECT_EQ(fileText(sim::kScriptLog), each.scripts);
    }
}

struct InterfaceCase {
    const char* name;
    bool restarted;
};

class InterfaceNames : public Channels, public testing::WithParamInterface<InterfaceCase> {};

// A name of 15 characters is the longest Linux allows for an interface; one of 16 is dropped
// rather than cut, since a cut name could be another interface. A leading dash would read as an
// option. The name with a semicolon arrives as one argument, so no second command runs.
TEST_P(InterfaceNames, ReachTheScriptsWholeOrNotAtAll)
{
    const std::string name = GetParam().name;
    sim::installHost({{"adapters", adapters({"nerith"})}, {"daemons", {"quna2d"}}});
    setTreeValue(kNic + "/IfName", name);
    runIn("KVX");
    startLibrary();
    port = functionName(kNic);

    auto info = channels();
    info.channels[0].vlanId = 5;
    // The change itself succeeds even where the interface is not restarted.
    EXPECT_EQ(change(info, RM_CHANNEL_CHANGE_VLAN_ID), 0U);
    EXPECT_EQ(fileText(sim::kScriptLog), GetParam().restarted ? "ifdown " + name + "\nifup " + name + "\n" : "");
}

// Cases are named by index because test names may not hold characters such as the semicolon or the
// dash.
INSTANTIATE_TEST_SUITE_P(Channels, InterfaceNames,
                         testing::Values(InterfaceCase{"enp129s0f0np0d1", true}, InterfaceCase{"a;ifup b", true},
                                         InterfaceCase{"enp129s0f0np0d12", false}, InterfaceCase{"-a", false}),
                         [](const auto& each) { return std::to_string(each.index); });

} // namespace
} // namespace rized::test
