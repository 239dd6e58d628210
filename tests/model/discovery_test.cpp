// What start-up makes of the converged adapters: names, numbers, identities, and what is left when something fails.
#include "model/convert.h"
#include "model/quna_version.h"
#include "questions.h"
#include "support/peer.h"

namespace rized::test {
namespace {

using testing::ElementsAre;

// Checks what discovery builds from the management tree: which functions get a number, under which
// name, and how their model, serial number and port are settled. Tests that need an odd tree
// install the host, edit nodes and then start the library, since discovery reads the tree at that
// point. Others stop the daemon or make single calls fail and then repeat discovery, which must
// leave a consistent list each time. This helper presets the count, so a call that never wrote it
// shows as 99.
uint32_t boardCount()
{
    uint32_t count = 99;
    TvnGetCNABoardCount(&count);
    return count;
}

// The names of the boards from 256 on, each of which must lead back to its number.
std::vector<HBA_NAME> numberedFunctions()
{
    std::vector<HBA_NAME> names;
    HBA_NAME name{};
    // Stops at the first number without a name, so a gap in the numbering would show as missing
    // functions at the end.
    for (uint32_t board = 256; TvnGetCNAHbaName(board, &name) == 0; ++board) {
        uint32_t found = 0;
        EXPECT_EQ(TvnGetCNABoardNum(name, &found), 0U);
        EXPECT_EQ(found, board);
        names.push_back(name);
    }
    return names;
}

Json nicOnly(const std::string& kind, Json more = Json::object())
{
    // The patch replaces just the keys it names. Nodes that the caller put under the tree stay,
    // and a null for vpd survives as well.
    more.merge_patch({{"kind", kind}, {"ports", 0}, {"tree", {{"initiators", 0}}}});
    return more;
}

TEST(Discovery, NumbersLogicalHbasAndThenNicFunctionsAdapterByAdapter)
{
    startOn(adapters({withTree("nerith", {{"initiators", 2}}), nicOnly("osvanda")}));
    // Numbers run from 256: the iSCSI functions of both ports with their initiators, then the NIC
    // functions, and after these the next adapter. A second initiator carries an additional byte
    // 01 in its name.
    EXPECT_THAT(numberedFunctions(),
                ElementsAre(kIscsi0, nameFrom("00007e01000401"), nameFrom("00007e010005"), nameFrom("00007e01000501"),
                            kNic0, kNic1, nameFrom("00007e020000"), nameFrom("00007e020001")));
    EXPECT_EQ(boardCount(), 8U);
    EXPECT_EQ(Feature_GetQunaVersion(), "10.0.640.3");

    uint32_t board = 99;
    EXPECT_EQ(TvnGetCNABoardNum(kFcoe0, &board), 0U);
    EXPECT_EQ(board, 0U) << "an FCoE function keeps the number of its board";
    EXPECT_EQ(TvnGetCNABoardNum(kUnknownPort, &board), 2U);

    HBA_NAME name{};
    // The NIC function asked here is not on the port of kFcoe0, yet the answer is that name. The
    // NIC-only adapter has none and gives status 1.
    EXPECT_EQ(TvnGetFcoeWwpn(kNic1, &name), 0U);
    EXPECT_EQ(name, kFcoe0);
    EXPECT_EQ(TvnGetFcoeWwpn(firstNicOf(1), &name), 1U);
    EXPECT_EQ(TvnGetFunction0(kFcoe0, &name), 0U);
    EXPECT_EQ(name, kNic0);

    std::array<uint16_t, 4> ids{};
    // Preset to 9, so that the expected 3 and 0 must have been written by the call.
    std::array<uint8_t, 2> bytes{9, 9};
    EXPECT_EQ(TvnGetPciIds(256, ids.data(), &ids[1], &ids[2], &ids[3], bytes.data(), &bytes[1]), 0U);
    EXPECT_THAT(ids, ElementsAre(0x06b2, 0x7a5e, 0x06b2, 0x7a5e));
    EXPECT_THAT(bytes, ElementsAre(3, 0));
}

TEST(Discovery, TiesFunctionsToTheirNodesAndPorts)
{
    startOn(adapters({withTree("nerith", {{"initiators", 2}})}));
    uint32_t adapter = 0;
    uint32_t node = 0;
    uint32_t logical = 0;
    EXPECT_EQ(TvnGetCNATags(kNic0, &adapter, &node, nullptr, nullptr), 0U);
    EXPECT_EQ(std::pair(adapter, node), std::pair(treeTag(kController), treeTag(kNic)));
    // An FCoE function is known but has no node of its own to return, hence status 2; an unknown
    // name gives 1.
    EXPECT_EQ(TvnGetCNATags(kFcoe0, &adapter, &node, nullptr, nullptr), 2U);
    EXPECT_EQ(TvnGetCNATags(kUnknownPort, &adapter, &node, nullptr, nullptr), 1U);
    // With two initiators, asking by the first one's name without an index fails. The calls below
    // name the second one or pass an index.
    EXPECT_EQ(TvnGetCNATags(kIscsi0, &adapter, &node, &logical, nullptr), 1U);

    // The second initiator by its own name, then by its index.
    EXPECT_EQ(TvnGetCNATags(nameFrom("00007e01000401"), &adapter, &node, &logical, nullptr), 0U);
    // The tag is set back to zero while it is compared, so the next call has to fill it in again.
    EXPECT_EQ(std::pair(node, std::exchange(logical, 0)), std::pair(treeTag(kIscsi), treeTag(kIscsi + "/LogicalHBA1")));
    uint32_t index = 1;
    // The index works as a cursor: 1 selects the second initiator and comes back as 2, and asking
    // with 2 finds nothing more and returns 6.
    EXPECT_EQ(TvnGetCNATags(kIscsi0, &adapter, &node, &logical, &index), 0U);
    EXPECT_EQ(std::pair(logical, index), std::pair(treeTag(kIscsi + "/LogicalHBA1"), 2U));
    EXPECT_EQ(TvnGetCNATags(kIscsi0, &adapter, &node, &logical, &index), 6U);

    EXPECT_EQ(TvnGetCNAPortDiscoConfigTagsByBoardNum(1, &adapter, &node), 0U);
    EXPECT_EQ(node, treeTag(kController + "/PortDiscoveryAndConfiguration1"));

    std::array<HBA_NAME, 3> siblings{};
    uint32_t count = 2;
    // Room for two is too little for three functions. The refused call writes no name but corrects
    // the count, which the next call relies on.
    EXPECT_EQ(TvnCNAGetFunctionsOnPort(kFcoe0, siblings.data(), &count), 7U);
    EXPECT_TRUE(isZero(siblings[0]));
    EXPECT_EQ(TvnCNAGetFunctionsOnPort(kFcoe0, siblings.data(), &count), 0U);
    EXPECT_THAT(siblings, ElementsAre(kIscsi0, kNic0, kFcoe0));
}

TEST(Discovery, FindsAnFcoeFunctionByItsFactoryName)
{
    sim::installHost(adapters({{{"kind", "nerith"}, {"vpd", nullptr}, {"portNames", "BA"}}}));
    // The board gets a name unrelated to its address, and the second port is given a name that no
    // board has. Both edits must come before start-up.
    sim::set("board/0", "/wwpn", "2100112233445566");
    setTreeValue(kController + "/PortDiscoveryAndConfiguration1/FCoEWWPN", "10:00:00:00:00:00:00:01");
    startLibrary();

    const HBA_NAME renamed = nameFrom("2100112233445566");
    // The function is still found on port 0. Attribute 559 is 66, the code of the letter B, as the
    // port names are given in the order BA.
    EXPECT_TRUE(hasNumbers(renamed, {{556, 2}, {558, 0}, {559, 66}}));
    HBA_NAME address = kUnknownPort;
    EXPECT_EQ(TvnGetCNAAttrString(renamed, 531, &address, sizeof address), 0U);
    EXPECT_EQ(address, nameFrom("00007e000100"));
    EXPECT_EQ(boardText(0, 553), "66") << "a board without VPD takes the name of its port";

    // No port claims the other board, yet it is an FCoE function.
    EXPECT_FALSE(TvnIsFCoEMapped(1));
    EXPECT_TRUE(hasAnswers(portName(1), {{400, 1}, {403, 1}, {407, 1}, {424, 0}}));
    EXPECT_EQ(number(portName(1), 556), failed(1));
}

TEST(Discovery, SettlesGenerationModelAndSerialNumber)
{
    // Without VPD and with few tree nodes, the values have to come from the fallbacks that each
    // case is about.
    const auto bare = [](const char* kind, const Json& nodes) {
        return nicOnly(kind, {{"vpd", nullptr}, {"tree", {{"nodes", nodes}}}});
    };
    // A digit in the description decides the generation, and a missing digit gives E2 even on a
    // nerith. Serial numbers fall back to the OEM nodes and then to the address, so the eighth
    // adapter gives TSN-7E080000. With VPD present, a tree serial of 0 loses to it but TREE wins.
    const std::vector<std::pair<Json, Texts>> cases{
        {bare("istrelmoor", {{"ModelNumber", "n/a"}}), {{520, "E2 A3"}, {516, "TW2000"}}},
        {bare("nerith", {{"ModelNumber", false}}), {{520, "E3 A3"}, {516, "TW3000"}}},
        {bare("istrelmoor", {{"Description", "Tavrin Wavebreaker 3 card"}}), {{520, "E3 A3"}}},
        {bare("nerith", {{"Description", "Wavebreaker "}}), {{520, "E2 A3"}}},
        {bare("brisko-converged", {{"Description", "Wavebreaker 3"}}), {{520, "0x3"}}},
        {bare("nerith", {{"SerialNumber", "n/a"}, {"OEM", {{"OEMSerialNumber", "OEM1"}}}}), {{515, "OEM1"}}},
        {bare("nerith", {{"SerialNumber", ""}, {"OEM", {{"TavrinSerialNumber", "T1"}}}}), {{515, "T1"}}},
        {bare("nerith", {{"SerialNumber", "Not Available"}}), {{515, "TSN-7E080000"}, {586, "status 251"}}},
        {withNodes("nerith", {{"SerialNumber", "0"}, {"ModelNumber", "old"}, {"Description", "old"}}),
         {{515, "RZ41000009"}, {516, "TW3102"}, {517, "Tavrin TW3102 10GbE 2-port Converged Adapter"}}},
        {withNodes("nerith", {{"SerialNumber", "TREE"}}), {{515, "TREE"}}},
    };
    Json host = Json::array();
    for (const auto& each : cases)
        host.push_back(each.first);
    startOn(host);

    for (uint8_t index = 0; const auto& [adapter, expected] : cases) {
        refresh(firstNicOf(index));
        EXPECT_TRUE(hasTexts(firstNicOf(index++), expected)) << adapter;
    }
    // The first case is of generation E2 and the second of E3.
    EXPECT_TRUE(TvnIsWQ2(firstNicOf(0)));
    EXPECT_FALSE(TvnIsWQ2(firstNicOf(1)));
}

TEST(Discovery, NumbersTheAdaptersOfOneAsicByThePortOfFunction0)
{
    // Two adapters share the serial number S1 and so belong to one ASIC. Function 0 of the first
    // is on port D, which gives 2; that of the second is on port A, which gives 1. The third
    // stands alone and gets 0.
    startOn(adapters({nicOnly("nerith", {{"serialNumber", "S1"}, {"portNames", "DC"}}),
                      nicOnly("nerith", {{"serialNumber", "S1"}, {"portNames", "AB"}}), nicOnly("nerith")}));
    EXPECT_THAT(
        (std::array{TvnGetAsicNumber(firstNicOf(0)), TvnGetAsicNumber(firstNicOf(1)), TvnGetAsicNumber(firstNicOf(2))}),
        ElementsAre(2, 1, 0));
    // The letters are listed in order, CD, although the ports come as DC.
    EXPECT_EQ(text(firstNicOf(0), 586), "CD");
    EXPECT_EQ(text(firstNicOf(1), 586), "AB");
}

TEST(Discovery, NamesAFunctionByItsPermanentAddressUnlessItIsVirtual)
{
    sim::installHost(adapters({nicOnly("nerith", {{"tree", {{"nicsPerPort", 2}}}})}));
    // Each node is a different case: a changed address with a permanent one keeps the permanent
    // name, a virtual function takes its current address, and a permanent address of all zeros
    // counts as missing.
    setTreeValue(kNic + "/MACAddress", "02-00-00-00-00-0a");
    fillTree(kController + "/NICPhysicalHBA1", {{"MACAddress", "02-00-00-00-00-0b"}, {"IsVF", "True"}});
    fillTree(kController + "/NICPhysicalHBA2",
             {{"MACAddress", "02-00-00-00-00-0c"}, {"PermanentMACAddress", "00-00-00-00-00-00"}});
    startLibrary();
    EXPECT_THAT(numberedFunctions(),
                ElementsAre(kNic0, nameFrom("02000000000b"), nameFrom("02000000000c"), nameFrom("00007e010007")));
    EXPECT_TRUE(hasTexts(kNic0, {{804, "00-00-7e-01-00-00"}, {817, "02-00-00-00-00-0a"}}));
    // The virtual function set above is what makes the library conclude that it runs in a virtual
    // machine.
    EXPECT_TRUE(TvnIsRunningInVM());
}

TEST(Discovery, KeepsTheRealFunction0WhenAnotherCannotBeIdentified)
{
    sim::installHost(adapters({"nerith"}));
    // Without its PCI node this function has no function number. It must not be mistaken for
    // function 0, though it is still counted among the four boards.
    removeTreeNode(kController + "/NICPhysicalHBA1/PCI");
    startLibrary();
    HBA_NAME first{};
    EXPECT_EQ(TvnGetFunction0(kIscsi0, &first), 0U);
    EXPECT_EQ(first, kNic0);
    EXPECT_EQ(boardCount(), 4U);
}

TEST(Discovery, LeavesOutADeadController)
{
    startOn(adapters({withNodes("nerith", {{"ControllerStatus", "DEAD"}}), nicOnly("osvanda")}));
    EXPECT_THAT(numberedFunctions(), ElementsAre(firstNicOf(1), nameFrom("00007e020001")));
    // The functions of the dead controller are not merely unnumbered: their names are unknown to
    // the capability questions too.
    EXPECT_EQ(answer(kNic0, 400), failed(190));
    EXPECT_TRUE(hasAnswers(firstNicOf(1), {{405, 1}, {407, 0}}));
}

TEST(Discovery, CanBeRepeatedOnceTheDaemonRuns)
{
    sim::installHost(adapters({"nerith", "orvela"}));
    // Before start-up each call reports in its own way that nothing is there yet: 2, 251 and 248.
    EXPECT_EQ(text(kNic0, 514), "status 2");
    EXPECT_EQ(TvnCNASetPfcThrottle(kNic0, 1), 251U);
    EXPECT_EQ(LRM_SetDebugTraces('j', 1), 248U);

    // With the daemon stopped the converged part of start-up fails, while the Fibre Channel
    // adapter beside it works as usual.
    stopTreeDaemon();
    startLibrary();
    uint32_t count = 9;
    EXPECT_EQ(TvnGetCNABoardCount(&count), 1U);
    EXPECT_EQ(count, 0U);
    EXPECT_EQ(answer(kNic0, 400), failed(1));
    EXPECT_EQ(answer(portName(2), 2), 1);
    EXPECT_TRUE(hasAnswers(kFcoe0, {{1, 1}, {3, 2}, {8, 0}, {403, 0}})) << "the board's own rules apply";

    startTreeDaemon();
    // An argument of 0 does not repeat the discovery, although the daemon runs again; 1 does.
    EXPECT_EQ(TvnInitCNAMgmt(0), 1U);
    // Two rounds show that a repeated discovery replaces the list and does not append to it: there
    // are four functions each time.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(TvnInitCNAMgmt(1), 0U);
        EXPECT_EQ(numberedFunctions().size(), 4U);
        EXPECT_TRUE(hasAnswers(kFcoe0, {{3, 1}, {403, 1}, {407, 2}}));
    }
    EXPECT_EQ(sim::countCalls({"QUNA_exit"}), 1U);

    // Once the daemon is gone, the boards found earlier are no longer counted.
    stopTreeDaemon();
    EXPECT_FALSE(TvnIsQunaRunning());
    EXPECT_EQ(boardCount(), 0U);
}

TEST(Discovery, SurvivesTheFailureOfAnyOneCallIntoTheTree)
{
    // A small adapter keeps the number of calls low, as each failing call costs a whole discovery.
    startOn(adapters({{{"kind", "nerith"}, {"ports", 1}, {"tree", {{"ports", 1}, {"baseT", true}}}}}));
    ASSERT_EQ(TvnInitCNAMgmt(1), 0U);
    // Taken after a complete discovery, so the counts reach at least as far as the last call that
    // one makes.
    const size_t listings = sim::countCalls({"QUNA_get_valid_instances"});
    const size_t calls = sim::countCalls({"QUNA_*"});
    sim::keepJournal(false);

    const auto discoverWith = [](const char* call, unsigned nth) {
        sim::failCalls({call}, {.nth = nth});
        TvnInitCNAMgmt(1);
        // The faults are cleared before the questions, so that a failure which was never reached
        // cannot hit them.
        sim::clearFaults();
        // Functions may be missing after a failure, but those still listed must be complete enough
        // to answer.
        for (const HBA_NAME name : numberedFunctions())
            EXPECT_EQ(answer(name, 404), 1) << call << " " << nth;
    };
    for (unsigned nth = 1; nth <= listings; ++nth)
        discoverWith("QUNA_get_valid_instances", nth);
    // Every listing is made to fail in turn, but of all the calls just each seventh, which keeps
    // the run short.
    for (unsigned nth = 1; nth <= calls; nth += 7)
        discoverWith("QUNA_*", nth);
}

PEER(StartsAndUnloads)
{
    startLibrary();
    LRM_ExitLib();
    // Leaving the library does not close the tree. The test below finds the one closing call after
    // the peer has ended, when the library was unloaded.
    EXPECT_EQ(sim::countCalls({"QUNA_exit"}), 0U);
}

TEST(Discovery, KeepsTheTreeOpenUntilTheLibraryUnloads)
{
    sim::installHost(adapters({"nerith"}));
    EXPECT_TRUE(runPeer("StartsAndUnloads"));
    EXPECT_EQ(sim::countCalls({"QUNA_exit"}), 1U);
}

TEST(Discovery, ParsesTheTreesNumbersAndNames)
{
    // A text that is not a number throughout gives 0. The prefix 0x counts at the start alone and
    // needs digits after it, and -1 wraps to 0xFFFFFFFF.
    for (const auto& [given, wanted] :
         std::map<std::string, uint32_t>{{"42", 42}, {"0x1F", 31}, {"-1", 0xFFFFFFFF}, {"20x5", 0}, {"", 0}, {"0x", 0}})
        EXPECT_EQ(Convert::StringToInt32(given), wanted) << given;
    // Each part between separators becomes one byte: 1ff keeps its low byte ff, an empty part is
    // 00, a separator at the end adds nothing, and a ninth part is dropped.
    for (const auto& [given, wanted] : std::map<std::string, std::string>{
             {"10-00-0-0-7e-1-2-3-4", "100000007e010203"}, {"10:02", "1002"}, {"10::1ff:", "1000ff"}, {"", "00"}})
        EXPECT_EQ(Convert::StringToHbaName(given), nameFrom(wanted)) << given;
}

} // namespace
} // namespace rized::test
