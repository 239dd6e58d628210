// What surrounds a download: converged and Brisko adapters, locks, the final status and the reset.
#include "firmware/fixture.h"

#include "firmware/download.h"
#include "frame/port_lock.h"
#include "model/object_store.h"
#include "support/clock.h"
#include "support/private_names.h"
#include "support/tree.h"

#include <cstdio>
#include <sys/stat.h>
#include <thread>

namespace rized::test {
namespace {

// The tests look at what happens around the writing of flash: which locks are taken, which status
// the caller gets, and whether the adapter is reset. Plain adapters are written by mailboxes,
// Brisko adapters receive the file as an object, and converged ones hand it to an action of the
// tree. To act in the middle of a download, a test holds one call on a second thread, changes
// something, then releases the call and joins the thread before looking at the result. Blocking
// waits are shortened where a lock is meant to stay taken.
const Bytes kProgram = prg({0x02782110});

TEST(Download, MapsMailboxFailuresAndFreesThePort)
{
    startOn(adapters({"orvela"}));
    const std::pair<uint16_t, RM_STATUS> cases[] = {{0xFC, 148}, {0xFD, 150}, {0xFE, 149}, {0xFA, 1}, {0x01, 1}};
    for (const auto& [mailboxStatus, status] : cases) {
        // Erases are refused from the third on, for as long as the fault stands, so a retry cannot
        // hide it. The old programs survive, which keeps the cases independent of one another.
        sim::failCalls(mailbox(0x1C), refusal(mailboxStatus, 3, sim::kAlways));
        EXPECT_EQ(download("x.prg", kProgram), status);
        sim::clearFaults();
        EXPECT_EQ(resets(), 0U);
        EXPECT_EQ(programsInFlash(), kOrvelaPrograms);
        EXPECT_TRUE(nothingIsHeld());
    }

    // A reset that fails after the write does not turn the download into a failure.
    sim::failCalls({"NQD_ResetAdapter"});
    EXPECT_EQ(download("x.prg", kProgram), 0U) << "the firmware is in flash";
}

TEST(Download, RefusesWhatIsNoPortOrNoFile)
{
    startOn(adapters({"orvela"}));
    EXPECT_EQ(LRM_DownloadFirmware(kUnknownPort, "x.prg", 0), 5U);
    EXPECT_EQ(LRM_DownloadFirmware(portName(0), nullptr, 0), 4U);
    EXPECT_EQ(RMDL_Download(512, "x.prg"), 3U);
    EXPECT_EQ(RMDL_Reset(512), 3U);

    // Opening a pipe that has no writer would normally block, so the call has to refuse it and
    // return.
    ASSERT_EQ(::mkfifo("pipe.prg", 0600), 0);
    EXPECT_EQ(RMDL_DownloadFirmware(portName(0), "pipe.prg"), 1U);
}

TEST(Download, WritesTheBytesThatItChecked)
{
    startOn(adapters({"orvela"}));
    putInRepository("x.prg", kProgram);
    sim::Hold erase{mailbox(0x1C)};
    std::jthread caller{[] { EXPECT_EQ(LRM_DownloadFirmware(portName(0), "x.prg", 0), 0U); }};
    EXPECT_TRUE(erase.reached());
    // The file is exchanged after it was checked and before flash is written. Reading it a second
    // time would put these 100 bytes into flash.
    putInRepository("x.prg", pattern(100));
    erase.release();
    caller.join();
    EXPECT_EQ(imageInFlash(0x02782110), kProgram);
}

TEST(Download, PutsAPortWithoutALinkIntoLoopback)
{
    startOn(adapters({"orvela"}));
    const sim::Match loopback{"NQD_ConfigLoopback", {{"mode", 1}, {"timeout", 15}}};
    ASSERT_EQ(download("x.prg", kProgram), 0U);
    // Each download clears the journal, so the two counts belong to one download each.
    EXPECT_EQ(sim::countCalls(loopback), 0U);

    sim::set("board/0", "/link/up", false);
    ASSERT_EQ(download("x.prg", kProgram), 0U);
    EXPECT_EQ(sim::countCalls(loopback), 1U);
}

TEST(Download, NeedsEveryPortOfABriskoAdapter)
{
    startOn(adapters({"brisko"}));
    shortenBlockingWaits();
    {
        // The download goes to port 0, but the lock on port 1 is enough to stop it. The block ends
        // the lock before the test asks whether anything is held.
        const PortLock otherPort{portName(1)};
        const auto before = sleptSoFar();
        EXPECT_EQ(download("x.grp", grp()), 64U);
        EXPECT_EQ(sleptSoFar() - before, 60s) << "a second after each of the 60 attempts";
    }
    EXPECT_EQ(sim::object(0, "/prg"), std::nullopt);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(Download, TheChangeStatusOfABriskoAdapterDecidesOnTheReset)
{
    startOn(adapters({"brisko"}));
    // The columns are change status, returned status and number of resets. Status 2 resets the
    // adapter and reports success, 1 reports 247 without a reset, and 9 is reported as an error.
    // The object is written in all four cases.
    const std::tuple<int, RM_STATUS, size_t> cases[] = {{0, 0, 0}, {1, 247, 0}, {2, 0, 1}, {9, 1, 0}};
    for (const auto& [changeStatus, status, resetCount] : cases) {
        sim::set("board/0", "/objectStore/changeStatus", changeStatus);
        EXPECT_EQ(download("x.grp", grp()), status);
        EXPECT_EQ(sim::object(0, "/prg"), grp());
        EXPECT_EQ(resets(), resetCount);
        EXPECT_EQ(sim::countCalls({"NQD_ResetAdapter", {{"type", 3}}}), resetCount);
    }
}

TEST(Download, ABriskoFcoePortOutsideTheTreeIsNeverReset)
{
    // The second adapter keeps the management library running.
    startOn(adapters({{{"kind", "brisko"}, {"pci", {{"device", "0xb520"}}}}, "nerith"}));
    // Change status 2 would bring a reset on the adapter of the test before; here it ends in 247,
    // just like 1.
    for (const int changeStatus : {1, 2}) {
        sim::set("board/0", "/objectStore/changeStatus", changeStatus);
        EXPECT_EQ(download("x.grp", grp()), 247U);
        EXPECT_EQ(sim::object(0, "/prg"), grp());
        EXPECT_EQ(resets(), 0U);
    }
}

TEST(Download, AUfiFileIsHandedToTheTreeUnchecked)
{
    startOn(adapters({"nerith"}));
    EXPECT_EQ(download("x.ufi", ufi({"9.9.1"})), 0U);
    EXPECT_EQ(treeValue(kController + "/FirmwareVersionOnFlash"), "9.9.1");
    EXPECT_EQ(resets(), 0U);
    EXPECT_EQ(download("x.ufi", cutBy(ufi({"3"}), 1)), 244U);

    // Codes of the action and the statuses that callers get for them: 38 becomes 200, for
    // instance, and 54 becomes 247.
    const std::pair<int32_t, RM_STATUS> cases[] = {{38, 200}, {54, 247}, {161, 194}, {172, 64}, {234, 2}, {7, 114}};
    for (const auto& [code, status] : cases) {
        answerAction("UpgradeFlashROM", code, code);
        EXPECT_EQ(LRM_DownloadFirmware(functionName(kNic), "x.ufi", 0), status);
    }
}

// The library looks for its action before it opens the file, so a file that cannot be read is refused as the library
// would refuse it, after the same lines in the log.
TEST(Download, AConvergedAdapterFindsItsActionBeforeTheFile)
{
    sim::installHost(adapters({"nerith"}));
    // The log mode is set before the library starts, so that the lines of the download are
    // recorded.
    setLogMode(0x8000);
    startLibrary();
    ASSERT_EQ(::mkfifo("/usr/sbin/qvmanager/RMRepository/pipe.ufi", 0600), 0);
    for (const char* file : {"missing.ufi", "pipe.ufi"})
        EXPECT_EQ(LRM_DownloadFirmware(functionName(kNic), file, 0), 200U) << file;
    EXPECT_THAT(logText(), testing::HasSubstr("[DownloadCNAImage] Begin firmware download:"));
    // 0x26 is 38, the code that is returned to callers as 200.
    EXPECT_THAT(logText(), testing::HasSubstr("[DownloadCNAImage] MAL_UpgradeFlash returned status= 0x26"));

    // With the action not to be found, a missing file and a good one both give 114, which shows
    // that the file plays no part until the action is known.
    sim::failCalls({"QUNA_get_node_tag", {{"name", "UpgradeFlashROM"}}}, {.times = sim::kAlways});
    EXPECT_EQ(LRM_DownloadFirmware(functionName(kNic), "missing.ufi", 0), 114U);
    putInRepository("x.ufi", ufi({"9.9.1"}));
    EXPECT_EQ(LRM_DownloadFirmware(functionName(kNic), "x.ufi", 0), 114U);
}

TEST(Download, AGrpFileForABriskoConvergedAdapterGoesThroughTheTree)
{
    startOn(adapters({"brisko-converged"}));
    answerAction("UpgradeFlashROM", 54, 54);
    EXPECT_EQ(download("x.grp", grp()), 247U);
    // The action is handed a private copy and not the file in the repository, and it is the only
    // change made to the tree.
    EXPECT_THAT(withPrivateNamesShown(treeChanges()), ElementsAre("UpgradeFlashROM((private copy))"));
}

// A member may write the repository, and put another image under the name while the download is under way.
TEST(Download, AConvergedAdapterGetsTheBytesThatWereRead)
{
    startOn(adapters({"nerith"}));
    putInRepository("x.ufi", ufi({"9.9.1"}));
    sim::Hold action{{"QUNA_do_action", {{"name", "UpgradeFlashROM"}}}};
    std::jthread caller{[] { EXPECT_EQ(LRM_DownloadFirmware(functionName(kNic), "x.ufi", 0), 0U); }};
    ASSERT_TRUE(action.reached());
    putInRepository("other.ufi", ufi({"6.6.6"}));
    const std::string repository = "/usr/sbin/qvmanager/RMRepository/";
    // The rename puts another file under the old name in one step. If the action were given that
    // name, version 6.6.6 would end up in flash.
    ASSERT_EQ(::rename((repository + "other.ufi").c_str(), (repository + "x.ufi").c_str()), 0);
    action.release();
    caller.join();
    EXPECT_EQ(treeValue(kController + "/FirmwareVersionOnFlash"), "9.9.1");
}

TEST(Download, OneAtATimeOnAConvergedPort)
{
    startOn(adapters({"nerith"}));
    putInRepository("x.ufi", ufi({"3"}));
    const HBA_NAME port = portName(0);
    const auto run = [&] { return LRM_DownloadFirmware(port, "x.ufi", 0); };

    sim::Hold action{{"QUNA_do_action"}};
    std::jthread first{[&] { EXPECT_EQ(run(), 0U); }};
    EXPECT_TRUE(action.reached());
    // The second caller is refused at once and does not wait for the first. If a refusal cleared
    // the mark, the next call would get through.
    EXPECT_EQ(run(), 189U);
    EXPECT_EQ(run(), 189U) << "a refused download leaves the mark alone";
    action.release();
    first.join();
    EXPECT_EQ(run(), 0U);
}

TEST(Reset, RestartsThePortAndReportsAFailure)
{
    startOn("default");
    EXPECT_EQ(LRM_ResetHBA(portName(0), 0), 0U);
    // Port 0 is restarted by two changes of state, 2 and then 1, while port 2 gets a single
    // adapter reset of type 1.
    const auto changes = sim::journal({"SetBrdEnv"});
    ASSERT_EQ(changes.size(), 2U);
    EXPECT_EQ(changes[0]["state"], 2);
    EXPECT_EQ(changes[1]["state"], 1);
    EXPECT_EQ(LRM_ResetHBA(portName(2), 0), 0U);
    EXPECT_EQ(sim::countCalls({"NQD_ResetAdapter", {{"board", 2}, {"type", 1}}}), 1U);

    // Only the change to state 1 fails, so the restart breaks off after its first half. The port
    // must be free even then.
    sim::failCalls({"SetBrdEnv", {{"state", 1}}});
    sim::failCalls({"NQD_ResetAdapter"});
    EXPECT_EQ(LRM_ResetHBA(portName(0), 0), 1U);
    EXPECT_EQ(LRM_ResetHBA(portName(2), 0), 1U);
    EXPECT_EQ(LRM_ResetHBA(kUnknownPort, 0), 5U);
    EXPECT_EQ(LRM_ResetHBA(functionName(kNic), 0), 251U);
    EXPECT_TRUE(nothingIsHeld());

    shortenBlockingWaits();
    // With the port locked by the test itself, the reset gives up with 64.
    const PortLock held{portName(0)};
    EXPECT_EQ(LRM_ResetHBA(portName(0), 0), 64U);
}

} // namespace
} // namespace rized::test
