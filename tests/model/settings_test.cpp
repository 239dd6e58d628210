// The settings of converged adapters and ports, and what reaches the adapter.
#include "base/text.h"
#include "questions.h"
#include "support/files.h"
#include "support/permission_events.h"
#include "support/private_names.h"

#include <fcntl.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rized::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A record that ends in a list, with exactly this room on the heap.
template <typename Record>
class ListRecord {
public:
    explicit ListRecord(uint32_t room)
        : words_((sizeof(Record) + (room - 1) * sizeof(Record::Entries)) / sizeof(uint32_t), 0x23232323)
    {
        get()->NumberOfEntries = room;
    }

    Record* get() { return reinterpret_cast<Record*>(words_.data()); }
    const auto& operator[](size_t index) { return *std::next(std::data(get()->Entries), static_cast<int>(index)); }

private:
    std::vector<uint32_t> words_;
};

TEST(EventLog, IsReadAfreshAndCleared)
{
    startOn(adapters({"nerith"}));
    ListRecord<_RM_CNA_EVENT_LOG> small{1};
    EXPECT_EQ(LRM_CNA_GetEventLog(kNic0, small.get()), 7U);
    EXPECT_EQ(small.get()->NumberOfEntries, 2U);
    EXPECT_EQ(small[0].SequenceNumber, 0x23232323U);

    ListRecord<_RM_CNA_EVENT_LOG> log{2};
    EXPECT_EQ(LRM_CNA_GetEventLog(kFcoe0, log.get()), 0U);
    EXPECT_THAT((std::array{log[1].SequenceNumber, log[1].TimeStamp, log[1].ErrorCode}), ElementsAre(2, 1260, 17));
    EXPECT_STREQ(log[0].Severity, "Informational");
    EXPECT_STREQ(log[1].Description, "Link down on port 1");

    EXPECT_EQ(LRM_CNA_ClearEventLog(kIscsi0), 0U);
    EXPECT_EQ(LRM_CNA_GetEventLog(kNic0, log.get()), 0U);
    EXPECT_EQ(log.get()->NumberOfEntries, 0U);

    EXPECT_EQ(LRM_CNA_GetEventLog(kNic0, nullptr), 1U);
    EXPECT_EQ(LRM_CNA_GetEventLog(kUnknownPort, log.get()), 2U);
    EXPECT_EQ(LRM_CNA_ClearEventLog(kUnknownPort), 2U);
    refuseAction("ClearEventLog", 1);
    EXPECT_EQ(LRM_CNA_ClearEventLog(kNic0), 114U);
}

TEST(Personality, IsListedAndChanged)
{
    startOn(adapters({"nerith"}));
    ListRecord<RM_PersonalityInfo> small{2};
    EXPECT_EQ(LRM_GetAdapterPersonalityInfo(kNic0, small.get()), 7U);
    EXPECT_EQ(small.get()->NumberOfEntries, 3U);
    EXPECT_EQ(small[0].Name[0], '#');

    EXPECT_EQ(LRM_ChangeAdapterPersonality(kNic0, "iSCSI"), 0U);
    ListRecord<RM_PersonalityInfo> info{3};
    EXPECT_EQ(LRM_GetAdapterPersonalityInfo(kNic0, info.get()), 0U);
    EXPECT_EQ(std::pair(info.get()->CurrentPersonalityInd, info.get()->ConfigPersonalityInd), std::pair(2U, 1U));
    EXPECT_THAT((std::array{fieldText(info[0].Name), fieldText(info[2].Name)}), ElementsAre("NIC", "FCoE"));

    EXPECT_EQ(LRM_ChangeAdapterPersonality(kNic0, "0123456789012345678901234"), 320U);
    EXPECT_THAT(treeChanges(), ElementsAre("SetPersonality(iSCSI)", "SetPersonality(0123456789012345678)"));
    EXPECT_EQ(LRM_ChangeAdapterPersonality(kNic0, nullptr), 4U);
    EXPECT_EQ(LRM_GetAdapterPersonalityInfo(kUnknownPort, info.get()), 1U);
}

TEST(PhySpeed, IsSetOnLaterGenerationsOnly)
{
    startOn(adapters({"nerith", "istrelmoor"}));
    EXPECT_EQ(LRM_SetPhyPortSpeedSettings(kNic0, "1Gb", 0, 5), 4U);
    EXPECT_EQ(LRM_SetPhyPortSpeedSettings(kNic0, "1Gb", 4, 5), 4U);
    EXPECT_EQ(LRM_SetPhyPortSpeedSettings(kNic0, "1Gb", 3, 256), 4U);
    EXPECT_EQ(LRM_SetPhyPortSpeedSettings(firstNicOf(1), "1Gb", 3, 5), 251U);
    EXPECT_EQ(LRM_SetPhyPortSpeedSettings(kUnknownPort, "1Gb", 3, 5), 251U);
    EXPECT_THAT(treeChanges(), IsEmpty());

    EXPECT_EQ(LRM_SetPhyPortSpeedSettings(kNic0, nullptr, 1, -1), 432U);
    EXPECT_EQ(LRM_SetPhyPortSpeedSettings(kFcoe0, "1Gb", 3, 5), 0U);
    EXPECT_THAT(treeChanges(), ElementsAre("SetPortSpeed(-,Default,255)", "SetPortSpeed(1Gb,Force,5)"));
    refresh(kNic0);
    EXPECT_TRUE(hasNumbers(kNic0, {{850, 3}, {851, 5}}));
}

TEST(Throttle, ExistsOnIstrelmoorOnly)
{
    startOn(adapters({"istrelmoor", "nerith"}));
    uint32_t value = 0;
    EXPECT_EQ(TvnCNASetPfcThrottle(kFcoe0, 7), 0U);
    EXPECT_EQ(TvnCNAGetPfcThrottle(kNic0, &value), 0U);
    EXPECT_EQ(value, 7U);
    EXPECT_EQ(TvnCNAGetPfcThrottle(kNic0, nullptr), 1U);
    EXPECT_EQ(TvnCNASetPfcThrottle(firstNicOf(1), 7), 251U);
    removeTreeNode(kTreePort + "/TxThrottle");
    EXPECT_EQ(TvnCNAGetPfcThrottle(kNic0, &value), 251U);
    EXPECT_EQ(TvnCNASetPfcThrottle(kNic0, 8), 251U);
}

TEST(VnTag, IsProvisionedFromAFileOfTheRightSize)
{
    startOn(adapters({"istrelmoor", "nerith"}));
    const auto provision = [](HBA_NAME name, const std::string& path, uint8_t version = 1) {
        rmvntagconfigInfo config{.Version = version};
        copyText(config.FilePath, path);
        return LRM_SetVNTagConfigInfo(name, &config);
    };
    const std::string longPath = std::string(200, 'd') + "/" + std::string(55, 'f');
    for (const auto& [path, size] :
         std::map<std::string, size_t>{{"short", 119}, {"good", 120}, {"long", 16321}, {longPath, 16320}})
        putFile("./" + path, std::string(size, 'x'));
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    putLink("good", "link", kMemberId);

    EXPECT_EQ(LRM_SetVNTagConfigInfo(kNic1, nullptr), 4U);
    EXPECT_EQ(provision(kNic1, "good", 2), 4U);
    for (const auto& [path, status] : std::map<std::string, RM_STATUS>{
             {"", 4}, {"missing", 200}, {"short", 428}, {"long", 428}, {"pipe", 200}, {"link", 200}, {longPath, 4}})
        EXPECT_EQ(provision(kNic1, path), status) << path;
    for (const HBA_NAME other : {kIscsi0, firstNicOf(1), kUnknownPort})
        EXPECT_EQ(provision(other, "good"), 251U);
    EXPECT_THAT(treeChanges(), IsEmpty());

    EXPECT_EQ(provision(kNic1, "good"), 0U);
    putLink("good", "roots", kRootId);
    EXPECT_EQ(provision(kNic1, "roots"), 0U) << "through root's own link";
    EXPECT_THAT(withPrivateNamesShown(treeChanges()),
                ElementsAre("ConfigureProvisionInfo((private copy))", "ConfigureProvisionInfo((private copy))"));

    // The library reads the file itself: what it gets is what was checked, whatever the file holds by then.
    // The file is cut short whenever it is opened again, before that open goes on, as its owner may rewrite it then.
    unsigned opens = 0;
    const PermissionEvents rewritten{"good", FAN_OPEN_PERM, [&opens](const Descriptor& file) {
                                         if (++opens > 1) {
                                             EXPECT_EQ(::ftruncate(file.get(), 100), 0);
                                         }
                                         return true;
                                     }};
    if (!rewritten.watching())
        GTEST_SKIP() << "no open-permission events here";
    EXPECT_EQ(provision(kNic1, "good"), 0U);
    EXPECT_EQ(treeValue(kController + "/PortDiscoveryAndConfiguration1/VNTagProfile0/ProvisionInfoLength"), "120");
}

TEST(Erase, ReachesTheNodeOfItsScope)
{
    sim::installHost(adapters({"nerith"}));
    setTreeValue(kController + "/NICPhysicalHBA1/PortNumber", "9");
    startLibrary();
    sim::clearJournal();

    using Case = std::tuple<HBA_NAME, uint32_t, RM_STATUS>;
    for (const auto& [name, scope, status] : std::vector<Case>{{kFcoe0, 101, 247},
                                                               {kIscsi0, 102, 247},
                                                               {kNic0, 103, 247},
                                                               {kIscsi0, 103, 0},
                                                               {kFcoe0, 103, 251},
                                                               {kNic0, 104, 4},
                                                               {kUnknownPort, 101, 251},
                                                               {kNic1, 101, 1},
                                                               {kNic1, 102, 1}})
        EXPECT_EQ(LRM_EraseAdapterConfig(name, scope, 0), status) << testing::PrintToString(name) << " " << scope;
    EXPECT_THAT(treeChanges(), ElementsAre("EraseAllConfiguration()", "ErasePortAndDiscoveryConfiguration()",
                                           "EraseNICConfiguration()", "EraseConfiguration(-)"));

    refuseAction("EraseConfiguration", 40);
    EXPECT_EQ(LRM_EraseAdapterConfig(kIscsi0, 103, 0), 115U);
    refuseAction("EraseAllConfiguration", 40);
    EXPECT_EQ(LRM_EraseAdapterConfig(kIscsi0, 101, 0), 114U);
}

TEST(DebugTraces, SetTheLevelOfTheManagementLibrary)
{
    sim::installHost(adapters({"nerith"}));
    setLogMode(0x1);
    startLibrary();
    sim::clearJournal();
    EXPECT_EQ(LRM_SetDebugTraces('j', 7), 4U);
    EXPECT_EQ(LRM_SetDebugTraces('k', 1), 4U);
    EXPECT_EQ(LRM_SetDebugTraces('j', 6), 0U);
    EXPECT_THAT(treeChanges(), ElementsAre("QUNADebugLevel=6"));
    EXPECT_THAT(logText(), testing::EndsWith("\nLRM_SetDebugTraces"));
}

TEST(Beacon, IsSwitchedOnlyWhenItCanBeRead)
{
    startOn(adapters({"nerith"}));
    const auto set = [](HBA_NAME name, RM_BEACON_STATE state) { return TvnCNABeaconing(name, 1, &state); };
    const auto get = [](HBA_NAME name) {
        RM_BEACON_STATE state = 0;
        EXPECT_EQ(TvnCNABeaconing(name, 0, &state), 0U);
        return state;
    };
    EXPECT_EQ(get(kNic0), 2U);
    EXPECT_EQ(set(kNic0, 3), 0U);
    EXPECT_EQ(set(kNic0, 1), 0U);
    EXPECT_EQ(get(kFcoe0), 3U);
    EXPECT_EQ(set(kNic1, 3), 147U);
    EXPECT_EQ(set(kNic0, 2), 0U);
    EXPECT_EQ(get(kNic0), 2U);

    setTreeValue(kTreePort + "/BeaconState", "N/A");
    EXPECT_EQ(get(kNic0), 1U);
    EXPECT_EQ(set(kNic0, 3), 251U);
    EXPECT_EQ(set(kUnknownPort, 3), 2U);
    EXPECT_EQ(TvnCNABeaconing(kNic0, 0, nullptr), 1U);
}

} // namespace
} // namespace rized::test
