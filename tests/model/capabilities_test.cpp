// The answers to the capability tags, for each kind of port and function.
#include "allocations.h"
#include "questions.h"
#include "support/files.h"

#include <future>
#include <set>

namespace rized::test {
namespace {

using Tags = std::set<uint32_t>;
using AnswerList = std::array<uint8_t, 512>;

// Checks the answers to numbered capability tags, asked singly or as a list of one byte per tag.
// In a list, 1 grants a capability, 0 withholds it, 2 restricts it and 255 marks a tag without an
// answer; some tags carry larger numbers. This helper fetches a whole list and tagsWith turns it
// into the set of tags that share a value, so a test can compare complete sets and notice an
// unexpected tag as well as a lost one. Other tests ask before, during and after start-up, when
// the ports may not be known yet.
AnswerList listOf(HBA_NAME name)
{
    AnswerList list{};
    EXPECT_EQ(LRM_GetHBAFeatureList(name, list.size(), list.data()), 0U);
    return list;
}

// Both ends of the range are included. The list is read with a bounds check, so a last tag above
// 511 throws instead of reading past the end.
Tags tagsWith(uint8_t value, const AnswerList& list, uint32_t first = 0, uint32_t last = 511)
{
    Tags tags;
    for (uint32_t tag = first; tag <= last; ++tag) {
        if (list.at(tag) == value)
            tags.insert(tag);
    }
    return tags;
}

Json withPci(const char* kind, const Json& pci)
{
    return {{"kind", kind}, {"pci", pci}};
}

TEST(Capabilities, OfFibreChannelPortsFollowTheirFamily)
{
    // The expected sets cover different ranges: withheld looks at tags 1 to 32, traits at tags
    // from 100 on, and restricted at the whole list.
    struct Case {
        Json adapter;
        Tags withheld;
        Tags restricted;
        Tags traits;
    };
    const Json ibmVpd = {{"keywords", {{"VG", "x1014"}}}};
    const Tags halvane{2, 10, 11, 12, 15, 16, 17, 18, 21, 22};
    // Works on a copy, so each case adds its one tag to the plain family set and not to that of an
    // earlier case.
    const auto halvaneAnd = [&](uint32_t tag) {
        Tags tags = halvane;
        tags.insert(tag);
        return tags;
    };
    const Json hp = "0x103c";
    // Several cases differ in one field to show what decides. The keyword x1014 gives a mavrel
    // trait 106, but 1014x does not, and on a dravik x1014 changes nothing.
    const std::vector<Case> cases{
        {"jorunde", {21, 22}, {}, {}},
        {"orvela", {21, 22}, {}, {102, 103, 108}},
        {"blade", {21, 22}, {}, {101, 102, 103, 109}},
        {"dravik", {21, 22}, {}, {103, 112}},
        {withPci("orvela", {{"subsystemVendor", hp}, {"subsystem", "0xc132"}}), {21, 22}, {}, {102, 103, 111}},
        {"gorvik", {}, {}, {105, 107}},
        {"brisko", {8, 10, 11, 21, 22}, {}, {200, 450}},
        {withPci("brisko", {{"subsystem", "0xc409"}}), {8, 10, 11, 21, 22}, {}, {101, 200, 450}},
        {"halvane", halvane, {7, 9}, {103, 110}},
        {withPci("halvane", {{"subsystemVendor", hp}, {"subsystem", "0xc202"}}), halvaneAnd(32), {7, 9}, {103, 110}},
        {withPci("halvane", {{"device", "0x9730"}}), halvaneAnd(31), {7, 9}, {103, 110}},
        {"target-mode",
         {3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 29, 30, 31},
         {},
         {102, 103, 104, 108}},
        {{{"kind", "halvane"}, {"driver", {{"type", 22}}}}, halvane, {7, 9}, {103, 104, 110}},
        {"mavrel", {21, 22}, {}, {}},
        {{{"kind", "mavrel"}, {"model", "TM542-M2"}}, {21, 22}, {}, {101}},
        {withPci("mavrel", {{"subsystem", "0xc323"}}), {15, 21, 22}, {}, {101}},
        {withPci("mavrel", {{"subsystemVendor", hp}, {"subsystem", "0xc332"}}), {21, 22}, {}, {101}},
        {{{"kind", "mavrel"}, {"vpd", ibmVpd}}, {21, 22}, {}, {106}},
        {{{"kind", "mavrel"}, {"vpd", {{"keywords", {{"VG", "1014x"}}}}}}, {21, 22}, {}, {}},
        {{{"kind", "dravik"}, {"vpd", ibmVpd}}, {21, 22}, {}, {103, 112}},
    };
    // All cases become adapters of a single host, so the answers for one must not leak into those
    // for another.
    Json host = Json::array();
    for (const Case& each : cases)
        host.push_back(each.adapter);
    startOn(host);

    for (uint32_t index = 0; const Case& each : cases) {
        SCOPED_TRACE(each.adapter.dump());
        // The index moves on here and nowhere else, which keeps each case paired with the first
        // board of its own adapter.
        const HBA_NAME port = portName(sim::get("host", "/adapters/" + std::to_string(index++) + "/boards/0"));
        const AnswerList list = listOf(port);
        EXPECT_EQ(tagsWith(0, list, 1, 32), each.withheld);
        EXPECT_EQ(tagsWith(2, list), each.restricted);
        EXPECT_EQ(tagsWith(1, list, 100), each.traits);
        // Whatever the family, exactly 72 of the 512 tags have an answer.
        EXPECT_EQ(tagsWith(255, list).size(), 512U - 72);
        // Asking tag by tag must agree with the list everywhere, also on the tags that give 255.
        for (uint32_t tag = 0; tag < list.size(); ++tag)
            ASSERT_EQ(answer(port, tag), list.at(tag)) << tag;
    }
}

TEST(Capabilities, RestrictAPortWhoseIdsCannotBeRead)
{
    sim::installHost(adapters({"orvela"}));
    // Both ways of reading configuration space fail, and on each attempt, so neither a retry nor
    // the other call can supply the ids. The faults have to be in place before start-up.
    for (const char* call : {"ReadPciCfg", "NQD_ReadPciCfg"})
        sim::failCalls({call, {{"board", 0}}}, {.times = sim::kAlways});
    startLibrary();
    EXPECT_TRUE(hasAnswers(portName(0), {{1, 1}, {2, 0}, {9, 2}}));
    // The second board of the same adapter is the control: its ids can be read, so tags 2 and 9
    // are granted.
    EXPECT_TRUE(hasAnswers(portName(1), {{1, 1}, {2, 1}, {9, 1}}));
}

TEST(Capabilities, OfAFibreChannelPortCostNothingAfterTheFirst)
{
    startOn(adapters({"orvela"}));
    const HBA_NAME port = portName(1);
    // This first question may call the adapter and allocate. The journal is cleared after it, so
    // that just the later questions are counted.
    ASSERT_EQ(answer(port, 1), 1);
    sim::clearJournal();

    AnswerList list{};
    uint32_t value = 0;
    // Between the two counts stand nothing but the calls under test. An expectation inside the
    // loop could allocate by itself and spoil the count.
    const size_t before = allocationsOfThisThread();
    for (uint32_t tag = 0; tag < list.size(); ++tag)
        LRM_GetHBAFeature(port, tag, &value);
    LRM_GetHBAFeatureList(port, list.size(), list.data());
    EXPECT_EQ(allocationsOfThisThread(), before);
    EXPECT_EQ(sim::countCalls(), 0U);
}

TEST(Capabilities, RefuseBadQuestions)
{
    startOn("default");
    std::array<uint8_t, 4> list{7, 7, 7, 7};
    // The tag and the length are out of range too, but the null pointer is reported first, with
    // 186. Given real room, the same questions fail with 4.
    EXPECT_EQ(LRM_GetHBAFeature(portName(0), 512, nullptr), 186U);
    EXPECT_EQ(LRM_GetHBAFeatureList(portName(0), 513, nullptr), 186U);
    EXPECT_EQ(answer(portName(0), 512), failed(4));
    EXPECT_EQ(LRM_GetHBAFeatureList(portName(0), 513, list.data()), 4U);
    EXPECT_EQ(LRM_GetHBAFeatureList(kUnknownPort, 4, list.data()), 190U);
    // An unknown port fails for tags 1 and 400, yet 35, 36 and 201 are answered, as they do not
    // depend on the port.
    EXPECT_TRUE(hasAnswers(kUnknownPort, {{1, failed(190)}, {400, failed(190)}, {35, 1}, {36, 0}, {201, 0}}));

    for (const HBA_NAME name : {portName(0), portName(4)}) {
        // A short list is filled up to its length and no further: tags 0 and 1 are written and the
        // last two bytes keep their 7.
        EXPECT_EQ(LRM_GetHBAFeatureList(name, 2, list.data()), 0U);
        EXPECT_THAT(list, testing::ElementsAre(255, 1, 7, 7));
    }
}

TEST(Capabilities, OfTheHostAreTheSameInAListAsAlone)
{
    sim::installHost("default");
    // The release file is put in place before the library starts, so it is there whenever the
    // library looks at it.
    putFile("/etc/redhat-release", "Red Hat Enterprise Linux Server release 5.8 (Tikanga)\n");
    startLibrary();
    EXPECT_TRUE(hasAnswers(portName(0), {{35, 0}, {36, 0}}));
    EXPECT_EQ(tagsWith(0, listOf(portName(0)), 35, 36), (Tags{35, 36}));
    // Board 4 is a converged function, whose list gives 255 for these two tags where that of board
    // 0 gives 0.
    EXPECT_EQ(tagsWith(255, listOf(portName(4)), 35, 36), (Tags{35, 36}));
    EXPECT_EQ(number(firstNicOf(2), 853), failed(2));
}

TEST(Capabilities, AskedBeforeStartUpDoNotHideThePortsForGood)
{
    sim::installHost("default");
    // The early question fails for the port but not for the host. The failure must not be
    // remembered, since the same port has to answer after start-up.
    EXPECT_TRUE(hasAnswers(portName(0), {{1, failed(1)}, {35, 1}}));
    startLibrary();
    EXPECT_EQ(answer(portName(0), 1), 1);
    EXPECT_EQ(answer(portName(4), 403), 1);
}

TEST(Capabilities, AskedWhileThePortsAreExaminedWaitForTheRightAnswer)
{
    sim::installHost(adapters({"orvela", "halvane"}));
    const HBA_NAME last = portName(3);
    // Start-up stops inside its call for board 2, when the first adapter has been examined and the
    // last port has not.
    sim::Hold hold{{"GetVPDInfo", {{"board", 2}}}};
    auto startUp = std::async(std::launch::async, LRM_InitLib);
    ASSERT_TRUE(hold.reached());

    EXPECT_EQ(TvnGetPortNumber(0), 0xFFFFFFFF) << "a record lookup neither waits nor sees half a list";
    auto question = std::async(std::launch::async, answer, last, 110);
    // The question must still be waiting after 100 milliseconds. An answer given earlier would
    // have been made from an incomplete list.
    EXPECT_EQ(question.wait_for(std::chrono::milliseconds{100}), std::future_status::timeout);
    hold.release();
    // Tag 110 is a trait of the second adapter, so a 1 proves that the question waited for the end
    // of the examination.
    EXPECT_EQ(question.get(), 1);
    EXPECT_EQ(startUp.get(), 0U);
}

TEST(Capabilities, OfConvergedFunctionsFollowTheirKind)
{
    startOn(adapters({withTree("nerith", {{"initiators", 2}})}));
    // These tags are granted to all three kinds of function; each kind then adds its own.
    const Tags all{9,   12,  16,  24,  25,  27,  28,  30,  32,  400, 405, 410, 412, 413,
                   414, 415, 416, 417, 422, 424, 425, 430, 431, 435, 438, 440, 441, 443};
    const auto allAnd = [&](Tags more) {
        more.insert(all.begin(), all.end());
        return more;
    };
    EXPECT_EQ(tagsWith(1, listOf(kNic0)), allAnd({31, 402, 404}));
    EXPECT_EQ(tagsWith(1, listOf(kIscsi0)), allAnd({31, 401, 404}));
    EXPECT_EQ(tagsWith(1, listOf(kFcoe0)), allAnd({1, 3, 4, 5, 6, 17, 18, 19, 20, 22, 26, 105, 403}));
    // The zeros are spelled out in full, so a tag that slipped from 0 to 255 would be noticed.
    EXPECT_EQ(tagsWith(0, listOf(kFcoe0)), (Tags{2,   7,   8,   10,  11,  13,  14,  15,  21,  29,  31,  101, 102, 103,
                                                 104, 106, 107, 108, 109, 110, 111, 112, 201, 380, 401, 402, 404, 411,
                                                 426, 427, 428, 429, 432, 433, 434, 436, 437, 439, 442, 450}));
    // Tags 406 to 408 answer with numbers larger than 1, and 0, 200 and 451 have no answer.
    EXPECT_TRUE(hasAnswers(kNic0, {{0, 255}, {23, 2}, {200, 255}, {406, 4}, {407, 2}, {408, 2}, {451, 255}}));
}

TEST(Capabilities, OfConvergedFunctionsFollowTheirAdapter)
{
    // Without ports and initiators just NIC functions are left. Compared with the full adapter,
    // tags 417 and 440 drop to 0 and 443 rises to 1.
    const Json nicOnly = {{"kind", "istrelmoor"}, {"ports", 0}, {"tree", {{"initiators", 0}}}};
    const std::vector<std::pair<Json, Numbers>> cases{
        {"istrelmoor", {{28, 0}, {417, 1}, {425, 0}, {431, 0}, {435, 0}, {440, 1}, {443, 0}}},
        {nicOnly, {{412, 0}, {413, 0}, {417, 0}, {440, 0}, {443, 1}}},
        {withTree("osvanda", {{"roce", true}}), {{402, 1}, {435, 1}, {436, 1}, {437, 1}, {439, 1}, {441, 1}, {442, 1}}},
        {{{"kind", "osvanda"}, {"description", "Wavebreaker 4 adapter"}}, {{436, 1}, {437, 1}}},
        {"brisko-converged", {{28, 1}, {201, 1}, {414, 0}, {422, 0}, {431, 0}, {443, 1}}},
        {withTree("nerith", {{"baseT", true}}), {{16, 0}, {26, 1}, {27, 0}, {426, 1}, {427, 1}, {428, 1}, {429, 1}}},
        {withTree("nerith", {{"virtualFunctions", 1}}), {{434, 1}}},
    };
    Json host = Json::array();
    for (const auto& each : cases)
        host.push_back(each.first);
    startOn(host);
    for (uint8_t index = 0; const auto& [adapter, expected] : cases)
        EXPECT_TRUE(hasAnswers(firstNicOf(index++), expected)) << adapter;
}

TEST(Capabilities, OfConvergedFunctionsAreAskedAfresh)
{
    startOn(adapters({"osvanda"}));
    EXPECT_TRUE(hasAnswers(kNic0, {{431, 1}, {432, 0}, {435, 1}, {440, 1}, {441, 1}}));

    // No refresh follows these changes, so the answers below must come from the tree as it is when
    // they are asked.
    fillTree(kController + "/ChannelManagement", {{"CurrentManagementType", "KVX"}, {"SupportedMCTypes", "n/a"}});
    removeTreeNode(kTreePort + "/DCBX/DCBXPortVars/DCBXState");
    removeTreeNode(kTreePort + "/DCBX/PriorityGroups/OperationalPGSettings/OperationalMode");
    EXPECT_TRUE(hasAnswers(kNic0, {{431, 0}, {432, 1}, {435, 0}, {440, 0}, {441, 0}}));

    // Missing channel management counts differently from unusable values in it: 431 and 435 return
    // to 1 although the DCBX nodes are still gone.
    removeTreeNode(kController + "/ChannelManagement");
    EXPECT_TRUE(hasAnswers(kNic0, {{431, 1}, {432, 0}, {435, 1}}));
}

} // namespace
} // namespace rized::test
