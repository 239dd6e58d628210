// Profiles, port protocols and the port configuration.
#include "support/host.h"
#include "support/tree.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// The adapter has two ports and the profiles 16 (NIC), 17 (with iSCSI), 18 (with FCoE), 19 (both) and 20 (RoCE).
const std::string kProfiles = kController + "/ProfileManagement";
// An extra function for filling a port beyond what a record can hold.
const Json kNicFunction{{"FunctionNumber", "0xa"}, {"Protocol", "NIC"}, {"State", "Enabled"}};

class Profiles : public testing::Test {
protected:
    Profiles()
    {
        startOn({{"adapters", adapters({"osvanda"})}, {"daemons", {"quna2d"}}});
        port = functionName(kNic);
    }

    // Asks for a profile by protocols, one inner list for each port; the 0 passed at the end names
    // no profile, so the library has to find one that fits.
    RM_STATUS want(const std::vector<std::vector<uint32_t>>& ports) const
    {
        RM_PORT_PROTOCOLS record{};
        for (const auto& protocols : ports) {
            auto& entry = record.ports[record.portCount++];
            entry.protocolCount = static_cast<uint32_t>(protocols.size());
            // The count above keeps the full size while at most 16 protocols are copied, so a test
            // can announce 17 without writing past the entry.
            std::copy_n(protocols.begin(), std::min<size_t>(protocols.size(), 16), entry.protocols);
        }
        return LRM_SetPortProtocols(port, &record, 0);
    }

    // Starts from a zeroed record, so after a failed read, which is reported, the caller compares
    // against zeros.
    RM_ADAPTER_PORT_CONFIG config() const
    {
        RM_ADAPTER_PORT_CONFIG record{};
        EXPECT_EQ(LRM_GetAdapterPortConfig(port, &record), 0U);
        return record;
    }

    HBA_NAME port{};
};

TEST_F(Profiles, AreListedWithinTheRoomAndTheRangeOfIds)
{
    // Two of the five profiles get ids outside the accepted range, 15 just below the lowest real
    // one. That leaves 16, 19 and 20 to be listed.
    setTreeValue(kProfiles + "/Profile1/ProfileId", "15");
    setTreeValue(kProfiles + "/Profile2/ProfileId", "100");
    // Three words of header and five entries of 18 words. The filling makes it visible whether an
    // entry has been written.
    std::vector<uint32_t> words(3 + 5 * 18, 0x80000001);
    auto* list = reinterpret_cast<RM_PROFILE_LIST*>(words.data());
    // Room is measured against all five profiles, including the two that will be dropped, so 4 is
    // too few. The call sets count to 5 and leaves the entries alone; the next call uses that 5 as
    // its room and lowers it to 3.
    list->count = 4;
    EXPECT_EQ(LRM_ListProfiles(port, list), 7U);
    EXPECT_EQ(list->count, 5U);
    EXPECT_EQ(list->entries[0].profileId, 0x80000001);

    ASSERT_EQ(LRM_ListProfiles(port, list), 0U);
    ASSERT_EQ(list->count, 3U);
    EXPECT_EQ(list->activeProfileId, 19U);
    const std::span entries{&list->entries[0], 3};
    EXPECT_STREQ(entries[0].description, "NIC only");
    EXPECT_EQ(entries[0].flags, 0x40000001U);
    EXPECT_EQ(entries[1].flags, 1U);
    EXPECT_EQ(entries[2].profileId, 20U);
    EXPECT_EQ(entries[2].flags, 0x80000001U);

    EXPECT_EQ(LRM_ListProfiles(port, nullptr), 8U);
    EXPECT_EQ(LRM_ListProfiles(kUnknownPort, list), 2U);
}

// A null record is refused after the trace of the protocols' reader, and before that of the profiles' lister.
TEST(ProfileTraces, ComeBeforeANullRecordIsRefusedOnlyForTheProtocols)
{
    // Set up by hand, not by the fixture, because the log mode is set between installing the host
    // and starting the library.
    sim::installHost({{"adapters", adapters({"osvanda"})}, {"daemons", {"quna2d"}}});
    setLogMode(0x1);
    startLibrary();
    const HBA_NAME port = functionName(kNic);
    // Drops the calls made during start-up, so the count at the end shows that neither refusal
    // reached the daemon.
    sim::clearJournal();
    EXPECT_EQ(LRM_GetProtocolInfo(port, nullptr), 4U);
    EXPECT_EQ(LRM_ListProfiles(port, nullptr), 8U);
    EXPECT_THAT(logText(), testing::HasSubstr("CRM_GetProtocolInfo:"));
    EXPECT_THAT(logText(), Not(testing::HasSubstr("CRM_ListProfiles:")));
    EXPECT_EQ(sim::countCalls({"QUNA_*"}), 0U);
}

TEST_F(Profiles, WantedProtocolsChooseTheProfileAndReadBack)
{
    // Protocol 3 on both ports leads to 18, the profile with FCoE. Just the configured side
    // changes: the active one still has the three protocols of profile 19 on its second port.
    ASSERT_EQ(want({{1, 3}, {3}}), 0U);
    RM_PROTOCOL_INFO info{};
    ASSERT_EQ(LRM_GetProtocolInfo(port, &info), 0U);
    EXPECT_EQ(config().configured.profileId, 18U);
    EXPECT_EQ(info.flags, 0x80000000U);
    EXPECT_EQ(info.configured.portCount, 2U);
    EXPECT_EQ(info.configured.ports[0].protocols[1], 3U);
    EXPECT_EQ(info.configured.ports[1].protocols[0], 3U);
    EXPECT_EQ(info.active.ports[1].protocolCount, 3U);
    EXPECT_EQ(info.protocolLimits[2].protocol, 2U);
    EXPECT_EQ(info.protocolLimits[2].maxFunctions, 2U);
    EXPECT_EQ(info.protocolLimits[4].maxFunctions, 0U);

    EXPECT_EQ(want({{1}, {1}}), 0U);
    EXPECT_EQ(config().configured.profileId, 16U);
    // Without a record the profile is taken directly by its id.
    EXPECT_EQ(LRM_SetPortProtocols(port, nullptr, 17), 0U);
    EXPECT_EQ(config().configured.profileId, 17U);
}

// The first two requests are well formed but match no profile (251), one for want of a 3 on the
// second port, one for asking for 1 twice. Seven ports or 17 protocols are too many (21), and
// profile 21 does not exist (1). None of them leaves a trace in the tree.
TEST_F(Profiles, RequestsThatFitNothingChangeNothing)
{
    EXPECT_EQ(want({{1, 3}, {1}}), 251U);
    EXPECT_EQ(want({{1, 1}, {1}}), 251U);
    EXPECT_EQ(want(std::vector<std::vector<uint32_t>>(7)), 21U);
    EXPECT_EQ(want({std::vector<uint32_t>(17)}), 21U);
    EXPECT_EQ(LRM_SetPortProtocols(port, nullptr, 21), 1U);
    EXPECT_THAT(treeChanges(), IsEmpty());
}

TEST_F(Profiles, ThePortConfigurationReadsBackAndReturnsToItsDefaults)
{
    auto record = config();
    EXPECT_EQ(record.portCount, 2U);
    EXPECT_EQ(record.maxFcoeFunctions, 2U);
    EXPECT_EQ(record.flags, 0x42000000U);
    EXPECT_EQ(toName(record.active.ports[0].functions[0].macAddress), port);
    EXPECT_EQ(record.active.ports[1].functions[2].functionNumber, 5U);
    EXPECT_EQ(record.configured.ports[0].functions[3].protocol, 0U);

    record.configured.profileId = 17;
    // Keeping the mode on one port while changing it on the other still changes both, because the
    // mode belongs to the whole adapter.
    record.configured.ports[0].mcType = RM_PM_KEEP;
    record.configured.ports[1].mcType = RM_MC_MODE_VNIC2;
    // Goes to functions 0 to 3 in this order. The 0 in the middle is a gap that must read back in
    // its place and not be closed up.
    for (size_t index = 0; const uint32_t protocol : {4U, 0U, 3U, 2U})
        record.configured.ports[0].functions[index++].protocol = protocol;
    ASSERT_EQ(LRM_SetAdapterPortConfig(port, &record), 0U);
    // Saving has to come after all other writes, since it is what stores them.
    EXPECT_THAT(treeChanges().back(), StartsWith("SaveProfile"));

    record = config();
    // The new settings wait for a restart: the configured side shows them, while the active mode
    // is still 0.
    EXPECT_EQ(record.rebootRequired, 1U);
    EXPECT_EQ(record.configured.profileId, 17U);
    EXPECT_EQ(record.configured.ports[0].mcType, 3U) << "one port's mode is the adapter's";
    EXPECT_EQ(record.active.ports[0].mcType, 0U);
    for (size_t index = 0; const uint32_t protocol : {4U, 0U, 3U, 2U})
        EXPECT_EQ(record.configured.ports[0].functions[index++].protocol, protocol);

    ASSERT_EQ(LRM_SetAdapterPortConfigDefaults(port), 0U);
    EXPECT_EQ(config().configured.profileId, 19U);
    EXPECT_EQ(config().configured.ports[1].mcType, 0U);
}

TEST_F(Profiles, ARefusedWriteLeavesTheProfileUnsaved)
{
    const auto good = config();
    // Each attempt spoils a fresh copy of the good record, so one mistake at a time decides the
    // status.
    const auto refused = [&](auto spoil) {
        auto record = good;
        spoil(record.configured);
        return LRM_SetAdapterPortConfig(port, &record);
    };
    // Leaves UFP out of the supported modes, so asking for it gives 251 where a bad id or protocol
    // gives 114.
    setTreeValue(kController + "/ChannelManagement/SupportedMCTypes", "KVX");
    EXPECT_EQ(refused([](auto& profile) { profile.profileId = 77; }), 114U);
    EXPECT_EQ(refused([](auto& profile) { profile.ports[1].functions[0].protocol = 5; }), 114U);
    EXPECT_EQ(refused([](auto& profile) { profile.ports[0].mcType = RM_MC_MODE_UFP; }), 251U);
    refuseWrite("MCType", 7);
    // Nothing is wrong with this record; the refused write to the tree makes it fail. Some values
    // may be written by then, so what counts is that the profile is not saved.
    EXPECT_EQ(refused([](auto&) {}), 114U);
    EXPECT_THAT(treeChanges(), Not(Contains(StartsWith("SaveProfile"))));
}

TEST_F(Profiles, PortsAndFunctionsBeyondTheRecordAreLeftAlone)
{
    for (const char* profile : {"/ActiveProfile", "/ConfiguredProfile"}) {
        // Both profiles have two ports, so 15 more make 17, one beyond the 16 a record holds. The
        // 14 extra functions likewise push port 0 past 16 on the active side, while the configured
        // side takes 4.
        addTreeInstance(kProfiles + profile + "/Port0", "Function", kNicFunction, 14);
        addTreeInstance(kProfiles + profile, "Port", {{"MCType", "none"}}, 15);
    }
    auto record = config();
    EXPECT_EQ(record.active.portCount, 16U);
    EXPECT_EQ(record.active.ports[0].functionCount, 16U);
    EXPECT_EQ(record.configured.ports[0].functionCount, 4U);

    record.configured.profileId = RM_PM_KEEP;
    ASSERT_EQ(LRM_SetAdapterPortConfig(port, &record), 0U);
    // One write for each port in the record, so the 17th is not touched.
    EXPECT_THAT(treeChanges(), Contains("MCType=none").Times(16));
    // Four functions on each of the two original ports; the added ports have none, and the extra
    // functions of port 0 are not written.
    EXPECT_THAT(treeChanges(), Contains(StartsWith("Protocol=")).Times(8));
}

} // namespace
} // namespace rized::test
