// The Solaris layout. Boards 0 and 1 are the instances 1 and 10 of tvrns; boards 2 and 3 belong to tvnfc.
#include "queries/other_systems.h"
#include "queries/parameters.h"

#include <filesystem>

namespace rized::test {
namespace {

namespace fs = std::filesystem;

// Runs the library's Solaris code on files that the tests write themselves, then compares lists,
// statuses and the exact text of the files afterwards. Parameters come from a main file and a
// legacy one, and pretending SunOS 5.10 leaves just the legacy file in use. A line without a
// prefix is global, and a prefix such as tvrns1- limits it to one instance, which for board 0 is
// 1. Without kPermanent a change goes to the running driver, and with it to the files.
const std::string kMain = "/etc/driver/drv/tvrns.conf";
const std::string kLegacy = "/kernel/drv/tvrns.conf";

// The span points into the library's shared buffer and owns nothing, so values should be taken out
// before the next list query.
std::span<const DriverParamEntry> solarisList(RM_STATUS (*query)(HBA_NAME, uint32_t*), uint32_t board = 0)
{
    uint32_t count = 0;
    EXPECT_EQ(query(portName(board), &count), 0U);
    return {gDriverParamsBuf1, count};
}

RM_STATUS change(const char* assignment, uint32_t flags, uint32_t board = 0)
{
    return SetDriverParamSolaris(portName(board), assignment, flags);
}

TEST(Solaris, ListsTakeTheMainFileOverTheLegacyOne)
{
    startOn("solaris");
    EXPECT_EQ(summaryOf(solarisList(GetDriverParamsSolaris)),
              "log-verbose:1 nodev-tmo:1 nodev-tmo-retries:1 queue-depth:0 automap:5 fcp-bind-method:5 link-speed:5 "
              "poll-interval:0 target-mode:0");

    // The value in the comment is ignored, and 0xa is read as 10. The instance line does not count
    // for the global list, so queue-depth comes from the legacy file.
    putFile(kMain, "nodev-tmo=40; # max 0xff\ntvrns1-queue-depth=5;\nnodev-tmo-retries=0xa;\n");
    putFile(kLegacy, "nodev-tmo=50;\nqueue-depth=6;\n");
    const auto list = solarisList(GetDriverParamsGlobalSolaris);
    EXPECT_EQ(valueIn(list, "nodev-tmo"), 40U);
    EXPECT_EQ(valueIn(list, "nodev-tmo-retries"), 10U);
    EXPECT_EQ(valueIn(list, "queue-depth"), 6U);

    pretendSystem("SunOS 5.10");
    EXPECT_EQ(valueIn(solarisList(GetDriverParamsGlobalSolaris), "nodev-tmo"), 50U);
    // Asking for the list is enough to create the file of this driver.
    solarisList(GetDriverParamsGlobalSolaris, 2);
    EXPECT_TRUE(fs::exists("/kernel/drv/tvnfc.conf"));
}

TEST(Solaris, ARunningChangeKeepsToItsOwnDriver)
{
    startOn("solaris");
    EXPECT_EQ(change("automap=0", kGlobal, 1), 0U);
    // Boards 0 and 1 share a driver and both change, although the change was asked through board
    // 1. The other driver keeps its 1.
    for (const uint32_t board : {0, 1, 2, 3})
        EXPECT_EQ(valueIn(solarisList(GetDriverParamsSolaris, board), "automap"), board < 2 ? 0U : 1U);

    // The same value out of range gives 157 for the running driver and 156 for the file.
    EXPECT_EQ(change("queue-depth=999", 0), 157U);
    EXPECT_EQ(change("queue-depth=999", kPermanent), 156U);
    sim::failCalls({"NQD_GetDrvInfo"});
    EXPECT_EQ(change("automap=1", kGlobal), 1U);
    EXPECT_EQ(SetDriverParamSolaris(kUnknownPort, "automap=1", kGlobal), 3U);
    EXPECT_EQ(SetDriverParamSolaris(kUnknownPort, "automap=1", 0), 5U);
}

TEST(Solaris, OneFileHoldsOnlyWhatDiffers)
{
    struct Case {
        const char* before;
        const char* assignment;
        uint32_t flags;
        const char* after;
    };
    startOn("solaris");
    pretendSystem("SunOS 5.10");
    // A global change removes the instance lines of its parameter and repeated global lines, but
    // not x-nodev-tmo, which is another name. An instance line is written when it differs from
    // what holds without it: with a global 9, setting 30 adds a line, while setting 9 removes the
    // old one. tvrns10 must not be taken for tvrns1. The notation is the library's own: 0x1e is
    // written as 30 and 16 as 0x10.
    for (const Case& each : std::initializer_list<Case>{
             {"# no line feed", "nodev-tmo=0x1e", kGlobal, "# no line feed\nnodev-tmo=30;\n"},
             {"nodev-tmo=1;\ntvrns10-nodev-tmo=2;\nnodev-tmo=3;\nx-nodev-tmo=4;\n", "nodev-tmo=0x10", kGlobal,
              "nodev-tmo=0x10;\nx-nodev-tmo=4;\n"},
             {"", "nodev-tmo=30", 0, ""},
             {"nodev-tmo=0x1e;\nautomap=1;\n", "nodev-tmo=16", 0,
              "nodev-tmo=0x1e;\ntvrns1-nodev-tmo=0x10;\nautomap=1;\n"},
             {"nodev-tmo=9;", "nodev-tmo=30", 0, "nodev-tmo=9;\ntvrns1-nodev-tmo=30;\n"},
             {"tvrns10-nodev-tmo=2;\ntvrns1-nodev-tmo=3;\n", "nodev-tmo=4", 0,
              "tvrns10-nodev-tmo=2;\ntvrns1-nodev-tmo=4;\n"},
             {"tvrns10-nodev-tmo=2;\ntvrns1-nodev-tmo=3;\nnodev-tmo=9;\n", "nodev-tmo=9", 0,
              "tvrns10-nodev-tmo=2;\nnodev-tmo=9;\n"},
         }) {
        putFile(kLegacy, each.before);
        EXPECT_EQ(change(each.assignment, kPermanent | each.flags), 0U);
        EXPECT_EQ(fileText(kLegacy), each.after) << each.before;
        EXPECT_EQ(fileText(kLegacy + ".old"), each.before);
    }
}

TEST(Solaris, WithTwoFilesTheMainOneDecides)
{
    startOn("solaris");
    putFile(kMain, "nodev-tmo=5;\n");
    putFile(kLegacy, "nodev-tmo=6;\ntvrns1-nodev-tmo=7;\ntvrns1-automap=0;\ntvrns10-automap=0;\n");
    EXPECT_EQ(change("nodev-tmo=30", kPermanent | kGlobal), 0U);
    EXPECT_EQ(change("automap=0", kPermanent), 0U);
    // The global 30 ends up in the legacy file and the main file loses its old line. The automap
    // line of instance 1 goes the other way, while that of instance 10 is left alone.
    EXPECT_EQ(fileText(kMain), "tvrns1-automap=0;\n");
    EXPECT_EQ(fileText(kLegacy), "nodev-tmo=30;\ntvrns10-automap=0;\n");
}

TEST(Solaris, AFailedWriteOfEitherFileLeavesBoth)
{
    startOn("solaris");
    putFile(kMain, "nodev-tmo=5;\n");
    putFile(kLegacy, "nodev-tmo=6;\n");
    // A directory in place of the .new file makes the write fail, once for each file. Neither file
    // may change in either case, or the two would disagree.
    for (const std::string& obstacle : {kLegacy + ".new", kMain + ".new"}) {
        fs::create_directory(obstacle);
        EXPECT_EQ(change("nodev-tmo=7", kPermanent | kGlobal), 159U);
        EXPECT_EQ(fileText(kMain) + fileText(kLegacy), "nodev-tmo=5;\nnodev-tmo=6;\n") << obstacle;
        fs::remove(obstacle);
    }
}

TEST(Solaris, OnlyForceAttachNeedsNoRecord)
{
    startOn("solaris");
    putFile(kMain, "");
    EXPECT_EQ(change("ddi-forceattach=1", kPermanent | kGlobal), 208U);
    // The name has to match as a whole. With a line break inside it, one change could otherwise
    // write two lines.
    EXPECT_EQ(SdpSolarisPermGlobal(portName(0), "ddi-forceattach;\nevil=1", 0), 208U);
    EXPECT_EQ(SdpSolarisPermGlobal(portName(0), "ddi-forceattach=1", 0), 0U);
    EXPECT_EQ(fileText(kMain), "ddi-forceattach=1;\n");
}

TEST(Solaris, TheFileOfTvfcIsNeverCreated)
{
    startOn(adapters({"orvela"}));
    putFile(kLegacy, "");
    // The existing tvrns.conf does not help here, because this adapter belongs to tvfc. Once that
    // file exists, the same change succeeds.
    EXPECT_EQ(change("nodev-tmo=7", kPermanent), 160U);
    putFile("/kernel/drv/tvfc.conf", "tvfc0-nodev-tmo=6;\n");
    EXPECT_EQ(change("nodev-tmo=7", kPermanent), 0U);
    EXPECT_EQ(fileText("/kernel/drv/tvfc.conf"), "tvfc0-nodev-tmo=7;\n");
    EXPECT_EQ(fileText("/kernel/drv/tvfc.conf.old"), "tvfc0-nodev-tmo=6;\n");
}

TEST(Solaris, ACallerEditsALineBlock)
{
    startOn("solaris");
    putFile(kLegacy, "tvrns1-a=1;\nb=2;\nc=3;\n# the longest line\n");
    int32_t lines = 0;
    int32_t width = 0;
    char* block = nullptr;
    uint8_t* states = nullptr;
    ASSERT_EQ(SolarisReadConfFile(&lines, &width, &block, &states, 3, 6, "tvrns_legacy"), 0U);
    // The longest line has 18 characters, and with its line feed and the closing zero it needs 20.
    // Each row has this width, so row n starts at n * 20.
    ASSERT_EQ(std::pair(lines, width), std::pair(4, 20));
    // Four rows hold the lines of the file, and the three spare ones that were asked for start
    // with state 0.
    EXPECT_THAT(std::span(states, 7), testing::ElementsAre(1, 1, 1, 1, 0, 0, 0));

    states[2] = RM_ROW_REMOVED;
    for (const auto& [row, text] : std::map<size_t, std::string>{{4, "B=5;\n"}, {5, "a=6;\n"}}) {
        text.copy(block + row * 20, text.size());
        states[row] = RM_ROW_TO_WRITE;
    }
    EXPECT_EQ(SolarisWriteConfFile(lines, 3, width, block, states, 6, "tvrns_legacy"), 0U);
    // B=5 takes the place of b=2, so names match without regard to case. a=6 goes in before
    // tvrns1-a, which keeps the global line ahead of the instance line.
    EXPECT_EQ(fileText(kLegacy), "a=6;\ntvrns1-a=1;\nB=5;\n# the longest line\n");
}

TEST(Solaris, TargetModeIsOnForAnyAdapterOrWithoutAFile)
{
    sim::installHost("solaris");
    EXPECT_EQ(isTargetModeParamEnabled("tvnfc"), 1U);
    putFile(kMain, "# target-mode=1;\ntarget-mode=0; automap=1;\n");
    EXPECT_EQ(isTargetModeParamEnabled("tvrns"), 0U);
    // One instance with the mode on is enough, even though the global line says 0. Several
    // assignments may share a line, while the commented one above did not count.
    putFile(kMain, "automap=0; tvrns3-target-mode=0x1;\ntarget-mode=0;\n");
    EXPECT_EQ(isTargetModeParamEnabled("tvrns"), 1U);
}

} // namespace
} // namespace rized::test
