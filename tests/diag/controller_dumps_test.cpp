// The dumps of converged controllers, living and dead, and the report of their tree.
#include "base/descriptor.h"
#include "core/daemons.h"
#include "dump_files.h"
#include "support/clock.h"
#include "support/tree.h"

#include <csignal>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>
#include <unistd.h>

namespace rized::test {
namespace {

using namespace testing;

const std::string kStatus = kController + "/ControllerStatus";

Json deadAdapter()
{
    // With no ports, the adapter can be found through the tree alone, where its status says Dead.
    return {{"kind", "nerith"}, {"ports", 0}, {"tree", {{"nodes", {{"ControllerStatus", "Dead"}}}}}};
}

TEST(ControllerDumps, OfOneFunctionAreWrittenAndDeleted)
{
    startOn(adapters({"nerith", "brisko-converged", "orvela"}));
    const HBA_NAME nic = functionName(kNic);
    EXPECT_EQ(LRM_RetrieveFATDump2(nic), 0U);
    EXPECT_EQ(LRM_GenerateEfdDump(nic, RM_SNAPSHOT_DDR, 0), 0U);
    EXPECT_EQ(LRM_GenerateCoreDump(nic, nullptr), 0U);
    EXPECT_THAT(dumpKinds(), ElementsAre("RZ41000001.core", "RZ41000001.efd", "RZ41000001.fat", "RZ41000001.txt"));
    EXPECT_EQ(dumpFile(".fat") + dumpFile(".efd") + dumpFile(".core"),
              "FAT data of RZ41000001\nDDR ARM log of RZ41000001\ncore dump of RZ41000001\n");
    EXPECT_THAT(dumpFile(".txt"), AllOf(HasSubstr("Adapter Serial Number: RZ41000001"), EndsWith("Dump File End\n")));
    // Retrieving the FAT data marks it as no longer valid in the tree, the same mark that makes
    // the dump of the whole host pass a controller over.
    EXPECT_EQ(treeValue(kController + "/FATData/FATDataValid"), "False");

    // The dumps were made through the NIC function and are deleted through another port of the
    // same controller, as the files go by the serial number they share.
    EXPECT_EQ(LRM_DeleteDumpFiles(portName(1)), 0U);
    EXPECT_EQ(LRM_GenerateEfdDump(nic, 3, 0), 4U);
    EXPECT_EQ(LRM_RetrieveFATDump2(portName(2)), 2U);
    EXPECT_EQ(LRM_RetrieveFATDump2(portName(4)), 2U);
    EXPECT_EQ(LRM_GenerateEfdDump(portName(4), 0, 0), 2U);
    EXPECT_EQ(LRM_GenerateCoreDump(portName(4), ""), 2U);
    // Shows both that the deletion took the four files and that none of the refused requests after
    // it left one behind.
    EXPECT_THAT(dumpNames(), IsEmpty());
}

// A member may write the dump directory, and could take every name that the library would give its private directory
// if it could foretell them.
TEST(ControllerDumps, AreWrittenWhateverAMemberMadeInTheDirectoryBeforehand)
{
    startOn(adapters({"nerith"}));
    // The library runs in this process, so getpid gives the number it would use itself. Names
    // built from that and a small counter are taken here in advance, and the dump must still find
    // a directory of its own.
    for (unsigned number = 0; number < 64; ++number) {
        const std::string path =
            kDumps + ".private." + std::to_string(::getpid()) + "." + std::to_string(number) + ".part";
        std::filesystem::create_directories(path);
        ASSERT_EQ(::chown(path.c_str(), kMemberId, kMemberId), 0);
    }
    EXPECT_EQ(LRM_RetrieveFATDump2(functionName(kNic)), 0U);
    EXPECT_EQ(dumpFile(".fat"), "FAT data of RZ41000001\n");
}

TEST(ControllerDumps, OfTheHostSkipThoseWithNothingToGive)
{
    startOn(adapters({"brisko-converged", "nerith", "nerith", "nerith"}));
    // Wavebreaker1 has no valid data and is passed over. Wavebreaker2 gives its serial number to
    // its files, while that of Wavebreaker3 would lead out of the directory and is replaced by
    // NO_SERIAL_NUM. Skipped controllers do not spoil the overall status of 0.
    setTreeValue("/Wavebreaker1/FATData/FATDataValid", "False");
    setTreeValue("/Wavebreaker2/SerialNumber", "A-1");
    setTreeValue("/Wavebreaker3/SerialNumber", "../../x");
    EXPECT_EQ(LRM_RetrieveFATDump(), 0U);
    EXPECT_THAT(dumpKinds(), ElementsAre("A-1.efd", "A-1.fat", "NO_SERIAL_NUM.efd", "NO_SERIAL_NUM.fat"));
}

// The library's own code for a file it cannot open, 38, is one failure among others; only a file that cannot be made
// here has a status of its own.
TEST(CoreDump, TellsHowTheRetrievalEnded)
{
    startOn(adapters({"nerith"}));
    const struct {
        std::optional<int32_t> code; // and no file written; none: the retrieval succeeds with its file
        // Codes 6 and 16 share status 4, 238 has 247, and the other failures fall together in 114.
        // In the last row the retrieval claims success but leaves no file, which is a failure of
        // its own, 37.
        RM_STATUS status;
    } cases[] = {{std::nullopt, 0}, {6, 4}, {16, 4}, {238, 247}, {33, 114}, {38, 114}, {99, 114}, {0, 37}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.code.value_or(-1));
        if (row.code)
            answerAction("RetrieveQuadrilinkCoreDump", 0, *row.code);
        EXPECT_EQ(LRM_GenerateCoreDump(portName(0), "full"), row.status);
        // The caller's option reaches the action unchanged, after the temporary name of the file.
        EXPECT_THAT(treeChanges().back(), EndsWith(".core.part,full)"));
    }
}

TEST(CoreDump, ThatIsUnfinishedIsTakenByACleanUp)
{
    startOn(adapters({"nerith"}));
    sim::Hold hold{{"QUNA_do_action", {{"name", "RetrieveQuadrilinkCoreDump"}}}};
    // The dump needs a thread of its own, because it stays blocked in the held action while this
    // one cleans up.
    auto dumping = std::async(std::launch::async, [] { return LRM_GenerateCoreDump(portName(0), nullptr); });
    ASSERT_TRUE(hold.reached());
    EXPECT_THAT(dumpNames(), SizeIs(1)) << "where the core dump is being written";
    EXPECT_EQ(Dump_CleanupDumpDir(), 0U);
    EXPECT_THAT(dumpNames(), IsEmpty());
    // Has to come before get, which would otherwise wait for ever. The dump then finds its file
    // gone, so it must fail and must not bring a file back.
    hold.release();
    EXPECT_NE(dumping.get(), 0U);
    EXPECT_THAT(dumpNames(), IsEmpty());
}

// The log names the file as the caller will find it, with ".part" while it is written.
TEST(CoreDump, IsLoggedUnderTheNamesThatItHas)
{
    startOn(adapters({"nerith"}));
    ASSERT_EQ(LRM_GenerateCoreDump(portName(0), nullptr), 0U);
    const std::vector<std::string> names = dumpNames();
    ASSERT_THAT(names, ElementsAre(EndsWith(".core")));
    const std::string log = logText();
    EXPECT_THAT(log, HasSubstr("\nCore dump started: Temporary dump file name is " + kDumps + names[0] + ".part\n"));
    EXPECT_THAT(log, HasSubstr("\nCore dump completed: Final dump file name is " + kDumps + names[0]));
}

TEST(CoreDump, OfADeadControllerSignalsTheDaemon)
{
    startOn(adapters({"nerith"}));
    sim::startDaemon("vadadorivo");
    // "Dead" leaves the daemon running; "deadboard" is the option that signals it. The signal
    // takes effect in another process, hence the wait below.
    EXPECT_EQ(LRM_GenerateCoreDump(portName(0), "Dead"), 0U);
    EXPECT_TRUE(sim::daemonRuns("vadadorivo"));
    EXPECT_EQ(LRM_GenerateCoreDump(portName(0), "deadboard"), 0U);
    EXPECT_TRUE(eventually([] { return !sim::daemonRuns("vadadorivo"); })) << "the stand-in has no handler";
}

TEST(DeadControllers, AreListedAndDumpedByAddress)
{
    startOn(adapters({"nerith", deadAdapter()}));
    RM_DEAD_NIC_PORT ports[3] = {};
    // The count goes in as the room in the array and comes back as the number of ports listed. Two
    // ports are there, so room for one gives 29 and the second element must stay untouched.
    uint32_t count = 1;
    EXPECT_EQ(RM_ListDeadNicPorts(nullptr, &count), 186U);
    EXPECT_EQ(RM_ListDeadNicPorts(ports, &count), 29U);
    EXPECT_STREQ(ports[1].serialNumber, "");

    count = 3;
    ASSERT_EQ(RM_ListDeadNicPorts(ports, &count), 0U);
    ASSERT_EQ(count, 2U);
    EXPECT_THAT(ports[1].macAddress, ElementsAreArray(hex("00007e020001")));
    EXPECT_STREQ(ports[1].modelNumber, "TW3102");

    EXPECT_EQ(LRM_GenerateCoreDump(kUnknownPort, nullptr), 249U);
    // A dead port has no port name to open, so the address from the list, turned into a name,
    // selects the controller.
    EXPECT_EQ(LRM_GenerateCoreDump(toName(ports[1].macAddress), nullptr), 0U);
    EXPECT_THAT(dumpKinds(), ElementsAre(ports[1].serialNumber + std::string{".core"}));

    const std::string none = "00-00-00-00-00-00";
    // Function 0 now has no address at all, and function 1 has just its current one, which is used
    // when the permanent one is zero. The list is therefore incomplete: status 32, with the one
    // usable port in first place. The count of 2 from the earlier call still gives enough room.
    fillTree("/Wavebreaker1/NICPhysicalHBA0", {{"PermanentMACAddress", none}, {"MACAddress", none}});
    fillTree("/Wavebreaker1/NICPhysicalHBA1", {{"PermanentMACAddress", none}, {"MACAddress", "02-00-00-00-00-07"}});
    EXPECT_EQ(RM_ListDeadNicPorts(ports, &count), 32U);
    EXPECT_EQ(count, 1U);
    EXPECT_THAT(ports[0].macAddress, ElementsAreArray(hex("020000000007")));
}

TEST(AutomaticDump, TakesOneDumpOfAControllerThatIsDeadTwiceInARow)
{
    startOn(adapters({"nerith"}));
    // Each poll is held as it asks, so the test decides what each one sees.
    const sim::Match poll{"QUNA_get_node_tag", {{"name", "ControllerStatus"}}};
    auto next = std::make_unique<sim::Hold>(poll);
    std::thread watch{Dump_WQAutoDump};
    for (const char* status : {"Dead", "Alive", "Dead"}) {
        ASSERT_TRUE(next->reached());
        setTreeValue(kStatus, status);
        // The new hold is made before the assignment destroys the old one and lets its poll go. In
        // the other order a poll could slip through between them and read a status that the test
        // did not choose for it.
        next = std::make_unique<sim::Hold>(poll);
    }
    // The fourth poll has begun, so the third has been dealt with. Dead, Alive, Dead never has two
    // in a row, and there must be no dump yet.
    ASSERT_TRUE(next->reached());
    EXPECT_THAT(dumpNames(), IsEmpty());

    // The status is still Dead, so the poll released here is the second in a row to see it. Five
    // more polls then give a repeated dump the chance to show itself before the signal ends the
    // watch.
    next.reset();
    const size_t polls = sim::countCalls(poll);
    EXPECT_TRUE(eventually([&] { return sim::countCalls(poll) >= polls + 5; }));
    std::raise(SIGUSR2);
    watch.join();
    EXPECT_THAT(treeChanges(), ElementsAre(StartsWith("RetrieveQuadrilinkCoreDump(")));
    EXPECT_THAT(dumpKinds(), ElementsAre("RZ41000001.core"));
}

TEST(AutomaticDump, CatchesItsSignalEvenWithNothingToWatch)
{
    startOn(adapters({"orvela"}));
    Dump_WQAutoDump();
    // Without a handler SIGUSR2 would end the process, so reaching the end of the test is the real
    // check. The handler must stay in place after the watch has returned.
    EXPECT_EQ(std::raise(SIGUSR2), 0);
}

TEST(TreeReport, FoldsLongValuesAndHidesSecrets)
{
    startOn(adapters({"nerith"}));
    fillTree(kController, {{"TenLetters", std::string(140, 'x')}, {"TargetSecret", "opensesame12"}, {"Broken", ""}});
    refuseRead("Broken", 5);
    const Stream file = openStream("report", "w");
    EXPECT_THAT(outputOf([&] { EXPECT_EQ(RM_QunaReport(0, file.get()), 0U); }), StartsWith("\nTotal nodes: "));
    // The report is read back by name while the stream is still open, so its buffer must be
    // written out first.
    std::fflush(file.get());

    // The 140 letters fold into 66 + 66 + 8. The 13 spaces put the later pieces under the first:
    // two of indent and eleven for "TenLetters=".
    const std::string piece = std::string(66, 'x') + "\n" + std::string(13, ' ');
    EXPECT_THAT(fileText("report"),
                AllOf(HasSubstr("\n/Wavebreaker0/FATData :\n  FATDataValid=True\n"),
                      HasSubstr("\n  TenLetters=" + piece + piece + "xxxxxxxx\n"), HasSubstr("\n  TargetSecret=****"),
                      Not(HasSubstr("opensesame")),
                      HasSubstr("\n  Broken=ERROR: QUNA_get_property_val - get_last_status code=5, ")));

    const std::string top = outputOf([] { RM_QunaReport(1, nullptr); });
    // The total counts properties as well as nodes. At this depth a node's line has one slash and
    // a property's line one equals sign, so counting both characters gives the total as long as no
    // value contains either.
    const auto nodes = std::ranges::count(top, '=') + std::ranges::count(top, '/');
    EXPECT_THAT(top, AllOf(StartsWith("\n/ :\n"), HasSubstr("\n/Wavebreaker0 :\n\n"),
                           EndsWith("\nTotal nodes: " + std::to_string(nodes) + "\n")));
}

} // namespace
} // namespace rized::test
