// LLDP, DCBX, priority flow control, priority groups and application TLVs of a converged port.
#include "support/host.h"
#include "support/tree.h"

#include <rized/rized.h>

#include <cstring>

namespace rized::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Words = std::vector<uint32_t>;

const std::string kDcbx = kTreePort + "/DCBX";
// The administrator's nodes are the configured view, which the setters write; the operational ones
// are what is in force on the port. Mind the endings: "Setting" for the first, "Settings" for the
// second.
const std::string kOwnGroups = kDcbx + "/PriorityGroups/AdministratorPGSetting";
const std::string kImposedGroups = kDcbx + "/PriorityGroups/OperationalPGSettings";
const std::string kOwnTlvs = kDcbx + "/ApplicationTLVGroups/AdministratorTLVSetting";
const std::string kImposedTlvs = kDcbx + "/ApplicationTLVGroups/OperationalTLVSettings";

constexpr uint8_t kOperational = 0;
constexpr uint8_t kConfigured = 1;
// In a record to be written, this value leaves the setting as it is.
constexpr uint32_t kKeep = 0xFFFFFFFF;
// What a word filled by untouched still holds if the library has not written it.
constexpr uint32_t kUntouched = 0xAAAAAAAA;

// The fields used are the kind of protocol number (0 for an Ethernet type, 1 for a port), the
// number itself and, last, the priorities as a bitmap.
constexpr RM_CEE_TLV_ENTRY kFcoe{0, 0x8906, 0, 0x01};
constexpr RM_CEE_TLV_ENTRY kFip{0, 0x8914, 0, 0x01};
constexpr RM_CEE_TLV_ENTRY kRoce{0, 0x8915, 0, 0x02};
constexpr RM_CEE_TLV_ENTRY kIscsiPort{1, 3260, 0, 0x04};
constexpr RM_CEE_TLV_ENTRY kIpv4{0, 0x0800, 0, 0x80};

// Turns a record or an array into words, so one comparison covers all its fields. The size must be
// a multiple of four, as the word count rounds down while the copy takes all bytes.
template <typename Record>
Words wordsOf(const Record& record)
{
    Words words(sizeof record / sizeof(uint32_t));
    std::memcpy(words.data(), &record, sizeof record);
    return words;
}

// Starts a record with a pattern instead of zeros, so that a field set to zero can be told from
// one left alone.
template <typename Record>
Record untouched()
{
    Record record;
    std::memset(&record, 0xAA, sizeof record);
    return record;
}

class Dcb : public testing::Test {
protected:
    void start(const Json& adapter = "nerith")
    {
        // The second adapter supplies a port that exists but has no DCB, which the entry points
        // answer with 2.
        startOn({{"adapters", adapters({adapter, "orvela"})}, {"daemons", {"quna2d"}}});
        port = functionName(kNic);
    }

    RM_CEE_PG_SETTINGS groups(uint8_t view) const
    {
        auto settings = untouched<RM_CEE_PG_SETTINGS>();
        EXPECT_EQ(LRM_CNA_GetPGSetting(port, &settings, view), 0U);
        return settings;
    }

    // The entries go to the front and the rest stay zero, which the library takes as the end of
    // the list. There must be no more of them than the record holds.
    RM_STATUS setTlvs(const std::vector<RM_CEE_TLV_ENTRY>& entries) const
    {
        RM_CEE_TLV tlvs{};
        std::ranges::copy(entries, tlvs.entries);
        return LRM_CNA_SetTLV(port, &tlvs);
    }

    // Unused entries are skipped and the order is kept, so the result does not show where a gap
    // was.
    Words configuredProtocols() const
    {
        RM_CEE_TLV tlvs{};
        EXPECT_EQ(LRM_CNA_GetTLV(port, &tlvs, kConfigured), 0U);
        Words ids;
        for (const RM_CEE_TLV_ENTRY& entry : tlvs.entries) {
            if (entry.protocolId != 0)
                ids.push_back(entry.protocolId);
        }
        return ids;
    }

    // With useDefaults set, the call works out default settings instead of reading the present
    // ones. They depend on the applications configured at that moment.
    CEEParams defaults() const
    {
        auto params = untouched<CEEParams>();
        params.useDefaults = 1;
        EXPECT_EQ(LRM_CNA_GetCEE_Params(port, &params), 0U);
        return params;
    }

    HBA_NAME port{};
};

TEST_F(Dcb, EveryEntryPointChecksThePortAndTheRecord)
{
    start();
    // Gives the getters that take a view the same two arguments as the setters, so that check can
    // call both.
    const auto getter = [](auto call) {
        return [call](HBA_NAME name, auto* record) { return call(name, record, kConfigured); };
    };
    // DCBX is switched on again first, because the previous check left the state at N/A. A missing
    // record gives 186, an unknown port 5, a port without DCB 2 and an unavailable DCBX 222.
    const auto check = [&](auto record, auto call) {
        setTreeValue(kDcbx + "/DCBXPortVars/DCBXState", "enabled");
        EXPECT_EQ(call(port, static_cast<decltype(record)>(nullptr)), 186U);
        EXPECT_EQ(call(kUnknownPort, record), 5U);
        EXPECT_EQ(call(portName(2), record), 2U);
        setTreeValue(kDcbx + "/DCBXPortVars/DCBXState", "N/A");
        EXPECT_EQ(call(port, record), 222U);
    };
    CEEParams all{};
    uint32_t values[9] = {};
    check(&all.lldp, LRM_CNA_GetLldp);
    check(&all.lldp, LRM_CNA_SetLldp);
    check(&all.dcbx, LRM_CNA_SetDcbxPortVars);
    check(&all.pfcConfigured, getter(LRM_CNA_GetPFC));
    check(&all.pfcConfigured, LRM_CNA_SetPFC);
    check(values, getter(LRM_CNA_GetPGPriorityBitmaps));
    check(values, LRM_CNA_SetPGPriorityBitmaps);
    check(values, LRM_CNA_SetPGPriorityBitmapsExt);
    check(values, getter(LRM_CNA_GetPGBandwidth));
    check(values, LRM_CNA_SetPGBandwidth);
    check(&all.pgConfigured, getter(LRM_CNA_GetPGSetting));
    check(&all.pgConfigured, LRM_CNA_SetPGSetting);
    check(&all.tlvConfigured, getter(LRM_CNA_GetTLV));
    check(&all.tlvConfigured, LRM_CNA_SetTLV);
    check(&all, LRM_CNA_GetCEE_Params);
    check(&all, LRM_CNA_SetCEE_Params);
    // The refused getters so far have left the record all zeros. The one for the DCBX variables is
    // checked after this because it does fill its record along with the 222.
    EXPECT_THAT(wordsOf(all), Each(0U));
    EXPECT_THAT(treeChanges(), IsEmpty());

    check(&all.dcbx, LRM_CNA_GetDcbxPortVars);
    EXPECT_THAT(wordsOf(all.dcbx), ElementsAre(0xFFFFFFFF, 1, 2, 1, 0, 0));
    EXPECT_TRUE(nothingIsHeld());
}

TEST_F(Dcb, UnknownViews)
{
    start();
    auto all = untouched<CEEParams>();
    // The values lie inside the large record, so the check below also notices a write next to
    // them.
    auto& values = all.pgReserved.bandwidth;
    EXPECT_EQ(LRM_CNA_GetPGPriorityBitmaps(port, values, 3), 4U);
    EXPECT_EQ(LRM_CNA_GetPGBandwidth(port, values, 3), 21U);
    EXPECT_EQ(LRM_CNA_GetPGSetting(port, &all.pgConfigured, 2), 21U);
    EXPECT_EQ(LRM_CNA_GetTLV(port, &all.tlvConfigured, 2), 21U);
    EXPECT_THAT(wordsOf(all), Each(kUntouched));

    // A view can be refused in two ways: above, the record keeps its pattern, while here view 2,
    // and view 7 for flow control, return 4 with the record cleared.
    EXPECT_EQ(LRM_CNA_GetPGBandwidth(port, values, 2), 4U);
    EXPECT_THAT(values, Each(0U));
    EXPECT_EQ(LRM_CNA_GetPFC(port, &all.pfcConfigured, 7), 4U);
    EXPECT_THAT(wordsOf(all.pfcConfigured), Each(0U));
}

TEST_F(Dcb, TheWholeRecordShowsBothViews)
{
    start();
    setTreeValue(kOwnTlvs + "/Willing", "no");
    auto all = untouched<CEEParams>();
    ASSERT_EQ(LRM_CNA_GetCEE_Params(port, &all), 0U);

    EXPECT_THAT(wordsOf(all.lldp), ElementsAre(1, 1, 0, 1, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(wordsOf(all.dcbx), ElementsAre(1, 1, 2, 1, 0, 0));
    EXPECT_EQ(all.pfcConfigured.priorityBitmap, 0x08U);
    // The six words are the feature (0 flow control, 1 groups, 2 applications), then enabled,
    // willing, advertise, error and synced.
    EXPECT_THAT(wordsOf(all.pfcConfigured.feature), ElementsAre(0, 1, 1, 1, 0, 0));
    EXPECT_EQ(all.pfcOperational.priorityBitmap, 0x18U);
    EXPECT_THAT(wordsOf(all.pfcOperational.feature), ElementsAre(0, 1, 0, 0, 0, 1));

    EXPECT_THAT(wordsOf(all.pgConfigured.feature), ElementsAre(1, 1, 1, 1, 0, 1));
    // 0xF7 and 0x08 together make 0xFF, so all eight priorities have a group. The operational
    // shares below add up to 100.
    EXPECT_THAT(all.pgConfigured.priorityBitmap, ElementsAre(0xF7, 0x08, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(all.pgOperational.bandwidth, ElementsAre(30, 45, 25, 0, 0, 0, 0, 0));
    EXPECT_EQ(all.pgOperational.numPGSupported, 8U);
    EXPECT_EQ(all.pgOperational.pg15Bitmap, 0x80U);

    // For the configured applications, error and synced are not written at all and keep the
    // pattern. Unused entries, in contrast, are cleared.
    EXPECT_THAT(wordsOf(all.tlvConfigured.feature), ElementsAre(2, 1, 0, 1, kUntouched, kUntouched));
    EXPECT_THAT(wordsOf(all.tlvConfigured.entries[1]), Each(0U));
    EXPECT_THAT(wordsOf(all.tlvOperational.entries[1]), ElementsAre(1, 3260, 0x1B21, 0x10));
    EXPECT_THAT(wordsOf(all.tlvReserved), Each(kUntouched));
}

TEST_F(Dcb, LldpIsWrittenUpToTheFirstBadValue)
{
    start();
    // The 5 is out of range and gives 21, but the other values sent with it take effect: the
    // second word goes from 1 to 0, the third and the sixth from 0 to 1. The two kKeep words stay
    // 1 and 0.
    RM_CEE_LLDP lldp{5, 0, 1, kKeep, kKeep, 1};
    EXPECT_EQ(LRM_CNA_SetLldp(port, &lldp), 21U);
    ASSERT_EQ(LRM_CNA_GetLldp(port, &lldp), 0U);
    EXPECT_THAT(wordsOf(lldp), ElementsAre(1, 0, 1, 1, 0, 1, 0, 0, 0, 0));
}

TEST_F(Dcb, EnablingDcbxSwitchesItsFeaturesOn)
{
    start();
    RM_CEE_DCBX dcbx{.state = 0, .operatingVersion = 9, .maxVersion = 9, .mode = 0};
    EXPECT_EQ(LRM_CNA_SetDcbxPortVars(port, &dcbx), 0U);
    // The mode is written before the state, and the version numbers of the record are not written.
    EXPECT_THAT(treeChanges(), ElementsAre("DCBXMode=CIN", "DCBXState=disabled"));

    // Both flags are off beforehand, so the yes read back can only come from enabling DCBX.
    setTreeValue(kOwnGroups + "/Enabled", "no");
    setTreeValue(kOwnTlvs + "/Willing", "no");
    dcbx.state = 1;
    EXPECT_EQ(LRM_CNA_SetDcbxPortVars(port, &dcbx), 0U);
    EXPECT_EQ(treeValue(kOwnGroups + "/Enabled"), "yes");
    EXPECT_EQ(treeValue(kOwnTlvs + "/Willing"), "yes");
}

TEST_F(Dcb, PfcFlagsFollowEnabled)
{
    start();
    const RM_CEE_PFC pfc{.priorityBitmap = 0x28, .feature = {.enabled = 0, .willing = 1, .advertise = 1}};
    EXPECT_EQ(LRM_CNA_SetPFC(port, &pfc), 0U);
    // With the feature disabled, willing and advertise are written as no although the record asks
    // for both.
    EXPECT_THAT(treeChanges(), ElementsAre("PriorityBitMap=0x28", "Enabled=no", "Advertise=no", "Willing=no"));
}

// Group 0 grows at the cost of group 1, which the adapter would refuse in a single pass.
TEST_F(Dcb, MembersAndSharesChangeIndependently)
{
    start();
    // The plain setters carry eight groups and no group 15, so its 0x20 has to survive them. With
    // it, the members below cover all priorities: 0x0F, 0xC0, 0x10 and 0x20 make 0xFF.
    setTreeValue(kOwnGroups + "/PG15PriorityMembership", "0x20");
    const uint32_t members[8] = {0x0F, 0xC0, 0x10};
    const uint32_t shares[8] = {60, 30, 10};
    uint32_t read[8] = {};

    ASSERT_EQ(LRM_CNA_SetPGPriorityBitmaps(port, members), 0U);
    ASSERT_EQ(LRM_CNA_GetPGBandwidth(port, read, kConfigured), 0U);
    // New members leave the shares at 50 and 50, and new shares below leave the members alone.
    EXPECT_THAT(read, ElementsAre(50, 50, 0, 0, 0, 0, 0, 0));

    ASSERT_EQ(LRM_CNA_SetPGBandwidth(port, shares), 0U);
    ASSERT_EQ(LRM_CNA_GetPGPriorityBitmaps(port, read, kConfigured), 0U);
    EXPECT_EQ(wordsOf(read), wordsOf(members));
    EXPECT_EQ(wordsOf(groups(kConfigured).bandwidth), wordsOf(shares));
    EXPECT_EQ(groups(kConfigured).pg15Bitmap, 0x20U);

    const uint32_t tooMuch[8] = {70, 70};
    EXPECT_EQ(LRM_CNA_SetPGBandwidth(port, tooMuch), 114U);
    // The old shares were 60, 30 and 10. That group 1 ends at 0 and not at 30 shows that all are
    // cleared before the new ones go in. Then 70 is accepted, a further 70 would make 140 and is
    // refused, and nothing is rolled back.
    EXPECT_THAT(groups(kConfigured).bandwidth, ElementsAre(70, 0, 0, 0, 0, 0, 0, 0));
}

class DcbGroup15 : public Dcb, public testing::WithParamInterface<bool> {};

TEST_P(DcbGroup15, IsFilledOnlyThroughARoceFunction)
{
    const bool roce = GetParam();
    start({{"kind", "osvanda"}, {"tree", {{"roce", roce}}}});
    setTreeValue(kOwnGroups + "/PG15PriorityMembership", "0x80");
    // The ninth word is group 15, and 0xDF with 0x20 covers all priorities. Without RoCE the call
    // still succeeds, but the group ends up empty instead of keeping its earlier 0x80.
    const uint32_t members[9] = {0xDF, 0, 0, 0, 0, 0, 0, 0, 0x20};
    ASSERT_EQ(LRM_CNA_SetPGPriorityBitmapsExt(port, members), 0U);
    EXPECT_EQ(groups(kConfigured).pg15Bitmap, roce ? 0x20U : 0U);

    setTreeValue(kOwnGroups + "/Willing", "no");
    const RM_CEE_PG_SETTINGS wanted{.bandwidth = {80, 20}, .priorityBitmap = {0x0F, 0xB0}, .pg15Bitmap = 0x40};
    ASSERT_EQ(LRM_CNA_SetPGSetting(port, &wanted), 0U);
    const RM_CEE_PG_SETTINGS read = groups(kConfigured);
    EXPECT_EQ(wordsOf(read.bandwidth), wordsOf(wanted.bandwidth));
    EXPECT_EQ(wordsOf(read.priorityBitmap), wordsOf(wanted.priorityBitmap));
    EXPECT_EQ(read.pg15Bitmap, roce ? 0x40U : 0U);
    // Willing reads as 1 although the tree said no and the record passed in leaves it at 0.
    EXPECT_EQ(read.feature.willing, 1U);
}

INSTANTIATE_TEST_SUITE_P(Roce, DcbGroup15, testing::Bool());

TEST_F(Dcb, TheOldestChipsShowTwoGroups)
{
    start("istrelmoor");
    constexpr uint32_t kU = kUntouched;
    const auto asImposed = ElementsAre(0x67, 0x08, 0x10, 0, 0, 0, 0, 0);
    const std::string application = kImposedTlvs + "/ApplicationTLV0/PriorityBitMap";

    // Three groups are folded into two around the application's priorities: the group that
    // matches, 0x08, keeps its members and its 45, and the other gets the remaining priorities,
    // 0xF7, and the shares 30 plus 25. The other six entries are not written.
    EXPECT_THAT(groups(kOperational).priorityBitmap, ElementsAre(0xF7, 0x08, kU, kU, kU, kU, kU, kU));
    EXPECT_THAT(groups(kOperational).bandwidth, ElementsAre(55, 45, kU, kU, kU, kU, kU, kU));
    setTreeValue(application, "0x67");
    // Now group 0 is the match, so group 1 gets the complement of 0x67, which is 0x98.
    EXPECT_THAT(groups(kOperational).priorityBitmap, ElementsAre(0x67, 0x98, kU, kU, kU, kU, kU, kU));

    // With DCBX off nothing is folded, and all eight groups are shown as the tree has them.
    setTreeValue(kDcbx + "/DCBXPortVars/DCBXState", "disabled");
    EXPECT_THAT(groups(kOperational).priorityBitmap, asImposed);
    setTreeValue(kDcbx + "/DCBXPortVars/DCBXState", "enabled");

    // No application must not match the empty groups.
    setTreeValue(application, "0x0");
    EXPECT_THAT(groups(kOperational).priorityBitmap, asImposed);

    setTreeValue(application, "0x8");
    // Emptying group 2 leaves two groups in use, so they are shown as they stand. Folding would
    // have turned 0x67 into 0xF7.
    setTreeValue(kImposedGroups + "/PG2/PriorityMembership", "0x0");
    EXPECT_THAT(groups(kOperational).priorityBitmap, ElementsAre(0x67, 0x08, 0, 0, 0, 0, 0, 0));
}

TEST_F(Dcb, TlvsAreReplacedUpToTheFirstHole)
{
    start();
    // The empty third entry ends the list, so the RoCE entry behind it is not stored.
    ASSERT_EQ(setTlvs({kIscsiPort, kFip, {}, kRoce}), 0U);
    EXPECT_THAT(configuredProtocols(), ElementsAre(3260, 0x8914));
    // The new list starts again at the first node, so the old FCoE entry is replaced and not added
    // to.
    EXPECT_EQ(treeValue(kOwnTlvs + "/ApplicationTLV0/PriorityBitMap"), "0x4");
    ASSERT_EQ(setTlvs({}), 0U);
    EXPECT_THAT(configuredProtocols(), IsEmpty());
}

TEST_F(Dcb, TlvsStayWhenTheyCannotBeReplaced)
{
    start();
    // The write fails while the old list is still whole, so FCoE remains configured.
    refuseWrite("Advertise", 1);
    EXPECT_EQ(setTlvs({kRoce}), 114U);
    EXPECT_THAT(configuredProtocols(), ElementsAre(0x8906));

    // Without the node that deletes entries the old list cannot be cleared, so the new one is not
    // added to it either.
    removeTreeNode(kOwnTlvs + "/DeleteApplicationTLV");
    EXPECT_EQ(setTlvs({kRoce}), 114U);
    EXPECT_THAT(configuredProtocols(), ElementsAre(0x8906));
}

TEST_F(Dcb, DefaultsFollowTheApplications)
{
    start();
    struct Case {
        std::vector<RM_CEE_TLV_ENTRY> applications;
        uint32_t pfc;
        std::array<uint32_t, 8> shares;
        std::array<uint32_t, 8> members;
        uint32_t group15;
    };
    // The priorities given with the applications are not used: FCoE gets 0x08, iSCSI 0x10 and RoCE
    // 0x20. FCoE and FIP count as one. RoCE alone goes to group 15; together with the others it
    // stays in group 0, whose 0xE7 includes 0x20. An unknown application gives no flow control and
    // no groups.
    const Case cases[] = {
        {{kFcoe, kFip}, 0x08, {50, 50}, {0xF7, 0x08}, 0},
        {{kIscsiPort}, 0x10, {50, 50}, {0xEF, 0x10}, 0},
        {{kRoce}, 0x20, {100}, {0xDF}, 0x20},
        {{kRoce, kIscsiPort, kFcoe}, 0x38, {20, 40, 40}, {0xE7, 0x10, 0x08}, 0},
        {{kIpv4}, 0, {}, {}, 0},
    };
    for (const Case& expected : cases) {
        // This must come before defaults, which reads the list stored here.
        ASSERT_EQ(setTlvs(expected.applications), 0U);
        const CEEParams params = defaults();
        EXPECT_EQ(params.pfcConfigured.priorityBitmap, expected.pfc);
        EXPECT_EQ(wordsOf(params.pgConfigured.bandwidth), wordsOf(expected.shares));
        EXPECT_EQ(wordsOf(params.pgConfigured.priorityBitmap), wordsOf(expected.members));
        EXPECT_EQ(params.pgConfigured.pg15Bitmap, expected.group15);
    }
}

TEST_F(Dcb, ApplyingTheDefaultsKeepsAnApplicationBehindAnUnknownOne)
{
    start();
    ASSERT_EQ(setTlvs({kIpv4, kFcoe}), 0U);
    CEEParams params = defaults();
    EXPECT_THAT(wordsOf(params.lldp), ElementsAre(1, 1, 0, 1, 0, 1, 0, 0, 0, 0));
    EXPECT_THAT(wordsOf(params.dcbx), ElementsAre(1, 0, 0, 1, 0, 0));
    // FCoE moves up to the first entry, with its default priority 0x08 in place of 0x01. Had the
    // unknown application left a gap there, writing the list would stop at once and FCoE would be
    // lost.
    EXPECT_THAT(wordsOf(params.tlvConfigured.entries[0]), ElementsAre(0, 0x8906, 0, 0x08));
    // The flag comes back cleared, so the record can be handed to the setter as ordinary settings.
    EXPECT_EQ(params.useDefaults, 0U);

    // A bad first part does not stop the others.
    params.lldp.txState = 5;
    EXPECT_EQ(LRM_CNA_SetCEE_Params(port, &params), 21U);
    EXPECT_THAT(configuredProtocols(), ElementsAre(0x8906));
}

TEST_F(Dcb, RecordsAreDumpedToTheLog)
{
    // Done by hand and not through start, since the log mode has to be in place before the library
    // starts.
    sim::installHost({{"adapters", adapters({"nerith"})}, {"daemons", {"quna2d"}}});
    setLogMode(0x3);
    startLibrary();
    RM_CEE_PFC pfc{};
    ASSERT_EQ(LRM_CNA_GetPFC(functionName(kNic), &pfc, kConfigured), 0U);
    EXPECT_THAT(logText(), HasSubstr("\nLRM_CNA_GetPFC:"));
    // The call asks for the configured view, yet the dump shows both, and error and synced appear
    // under the operational one alone.
    EXPECT_THAT(logText(), HasSubstr("\n***Get PFC***\nStatus=0\nAdmin\n=====\nAdvertise=1\nEnabled=1\n"
                                     "PriorityBitMap=0x8\nWilling=1\nOperational\n===========\nAdvertise=0\n"
                                     "Enabled=1\nPriorityBitMap=0x18\nWilling=0\nError=0\nSynced=1"));
}

} // namespace
} // namespace rized::test
