// Permanent changes in the two Linux layouts, and the rebuild of the ram disk.
#include "core/daemons.h"
#include "core/files.h"
#include "model/driver.h"
#include "queries/driver/line_file.h"
#include "queries/other_systems.h"
#include "queries/parameters.h"
#include "support/accounts_mount.h"
#include "support/at_once.h"
#include "support/clock.h"
#include "support/outsider.h"
#include "support/peer.h"
#include "support/ram_disk.h"

#include <semaphore.h>

#include <filesystem>
#include <future>

namespace rized::test {
namespace {

namespace fs = std::filesystem;

// Makes permanent driver parameter changes and checks them as file text, as stored values and,
// after a simulated reboot, as values of the running driver. The ConfFile tests work on the
// assignment lines of kConf, reached through the link /etc/tvfc.conf; the ModprobeFile tests work
// on the options lines of kOwnFile or /etc/modprobe.conf. The RamDisk tests store from a peer
// process, because the rebuild belongs to the end of a process, and then look at the script log
// and at the semaphore that keeps two rebuilds apart.
const std::string kConf = "/usr/src/tvfc/tvfc.conf";
const std::string kOwnFile = "/etc/modprobe.d/tvn-tvfc.conf";
const std::string kHeader = "# Tavrin tvfc options\n";

// The defaults store for all boards at once. With kPermanent alone the change is for the given
// board only, which the conf layout takes and the modprobe layout refuses.
RM_STATUS store(const char* assignment, uint32_t flags = kPermanent | kGlobal, uint32_t board = 0)
{
    return LRM_SetDriverParam(portName(board), assignment, flags);
}

TEST(ConfFile, ChangesHoldAfterAReboot)
{
    startOn(adapters({kOldDriver}));
    EXPECT_EQ(store("queue-depth=64"), 0U);
    EXPECT_EQ(store("queue-depth=8", kPermanent, 1), 0U);
    EXPECT_EQ(storedValue("queue-depth"), 64U);
    // A permanent change leaves the running driver at 32; the file counts from the next boot on.
    EXPECT_EQ(runningValue(0, "queue-depth"), 32U);

    sim::reboot(sim::Reboot::Warm);
    EXPECT_EQ(runningValue(0, "queue-depth"), 64U);
    // The board's own value wins over the global 64, although both were stored.
    EXPECT_EQ(runningValue(1, "queue-depth"), 8U);
    EXPECT_TRUE(fs::is_symlink("/etc/tvfc.conf"));
    EXPECT_EQ(fileText(sim::kScriptLog), "");
}

TEST(ConfFile, OnlyTheParametersOwnLinesChange)
{
    startOn(adapters({kOldDriver}));
    // Lines that look like the parameter's but are not. The first has 1023 characters of comment
    // before its "int", so a reader that takes lines in pieces of that size would see an
    // assignment at the start of the next piece. The others are an indented comment, longer names
    // that begin alike, and another prefix.
    const std::string others = "#" + std::string(1022, '-') + "int tvfc_nodev_tmo = 99;\n" +
                               " \t# int tvfc_nodev_tmo = 98;\n\nint tvfc_nodev_tmo_retries = 3;\n"
                               "int tvfc1_nodev_tmo_retries = 4;\nint other_nodev_tmo = 5;\n";
    // The three lines that do belong to the parameter: the global one, board 1's and board 10's,
    // with differing types and spacing, which has to survive the change.
    const std::string before =
        "unsigned  tvfc_nodev_tmo\t= 40; /* max 0xff */\nint tvfc1_nodev_tmo=8;\nint tvfc10_nodev_tmo = 9;\n" + others;
    putFile(kConf, before);
    fs::permissions(kConf, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(storedValue("nodev-tmo"), 40U);
    EXPECT_EQ(storedValue("queue-depth"), 32U);

    EXPECT_EQ(store("nodev-tmo=16"), 0U);
    // A global change also sets the boards' own lines to -1, since board 1's 8 would otherwise
    // still win over the new 16. The comment behind the old value goes with it.
    EXPECT_EQ(fileText(kConf),
              "unsigned  tvfc_nodev_tmo\t= 0x10;\nint tvfc1_nodev_tmo= -1;\nint tvfc10_nodev_tmo = -1;\n" + others);
    EXPECT_EQ(fileText(kConf + ".old"), before);
    EXPECT_EQ(storedValue("nodev-tmo"), 16U);

    EXPECT_EQ(store("nodev-tmo=17", kPermanent, 1), 0U);
    // Only board 1's line changes now; the global line and board 10's stay.
    EXPECT_EQ(fileText(kConf),
              "unsigned  tvfc_nodev_tmo\t= 0x10;\nint tvfc1_nodev_tmo= 0x11;\nint tvfc10_nodev_tmo = -1;\n" + others);
    // The rewritten file and its backup both keep the narrow permissions of the file they come
    // from.
    for (const std::string& path : {kConf, kConf + ".old"})
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ConfFile, AValueWithoutALineIsNotReportedAsStored)
{
    startOn(adapters({kOldDriver}));
    const std::string content = "int tvfc0_nodev_tmo = 8;\nint tvfc_queue_depth = 16;\n";
    putFile(kConf, content);
    // There is no global line for nodev-tmo, only board 0's, so the change has no place to go. The
    // call fails and leaves board 0's 8 alone as well.
    EXPECT_EQ(store("nodev-tmo=16"), 159U);
    // Board 0 has no line of its own for queue-depth, and the global line says 16, so 32 cannot be
    // had.
    EXPECT_EQ(store("queue-depth=32", kPermanent), 159U);
    EXPECT_EQ(store("queue-depth=16", kPermanent), 0U) << "the global line gives it";
    EXPECT_EQ(fileText(kConf), content);

    // The default needs no global line. Setting board 0's own line to -1 is enough to bring 30
    // back.
    EXPECT_EQ(store("nodev-tmo=30"), 0U) << "the default";
    EXPECT_EQ(fileText(kConf), "int tvfc0_nodev_tmo = -1;\nint tvfc_queue_depth = 16;\n");
}

TEST(ConfFile, MustBeALinkWhichMayBeRelative)
{
    startOn(adapters({kOldDriver}));
    fs::remove("/etc/tvfc.conf");
    EXPECT_EQ(store("nodev-tmo=16"), 160U);
    // With no file to read, the stored value is the default.
    EXPECT_EQ(storedValue("nodev-tmo"), 30U);

    putFile("/etc/tvfc.conf", "int tvfc_nodev_tmo = 7;\n");
    // A plain file in the link's place is still read, giving 7, but not changed.
    EXPECT_EQ(store("nodev-tmo=16"), 159U);
    EXPECT_EQ(storedValue("nodev-tmo"), 7U);

    fs::rename("/etc/tvfc.conf", "/etc/real.conf");
    // The target is relative to the link's directory and not to the process's, so the change and
    // its backup both land in /etc.
    fs::create_symlink("real.conf", "/etc/tvfc.conf");
    EXPECT_EQ(store("nodev-tmo=16"), 0U);
    EXPECT_EQ(fileText("/etc/real.conf"), "int tvfc_nodev_tmo = 16;\n");
    EXPECT_EQ(fileText("/etc/real.conf.old"), "int tvfc_nodev_tmo = 7;\n");
}

TEST(ConfFile, StaysAsItWasOnAFullDisk)
{
    startOn(adapters({kOldDriver}));
    const std::string before = fileText(kConf);
    limitDisk("/usr/src/tvfc", 4096); // room for the backup alone
    EXPECT_EQ(store("nodev-tmo=16"), 159U);
    EXPECT_EQ(fileText(kConf), before);
}

TEST(ConfFile, VMwareUsesTheLinuxFiles)
{
    startOn(adapters({kOldDriver}));
    pretendDriverType(RM_DRIVER_VMWARE_MODPROBE_2);
    // Under this type a board's own change goes to the conf file, while the global one after it
    // goes to the modprobe file. Under RM_DRIVER_VMWARE the global change goes to the conf file
    // too.
    EXPECT_EQ(store("nodev-tmo=11", kPermanent), 0U);
    EXPECT_EQ(store("queue-depth=12"), 0U);
    pretendDriverType(RM_DRIVER_VMWARE);
    EXPECT_EQ(store("automap=0"), 0U);

    EXPECT_THAT(fileText(kConf),
                testing::AllOf(testing::HasSubstr("tvfc0_nodev_tmo = 11;"), testing::HasSubstr("tvfc_automap = 0;")));
    EXPECT_THAT(fileText(kOwnFile), testing::EndsWith("options tvfc tvfc_queue_depth=12\n"));
    EXPECT_EQ(storedValue("automap"), 1U) << "its global list does not read the files";
}

TEST(ModprobeFile, ModprobeAndTheDriverReadWhatWasWritten)
{
    startOn(adapters({"brisko"}));
    // Options hold for the whole module, so a permanent change for one board is refused, and
    // before the running driver is touched.
    EXPECT_EQ(store("nodev-tmo=10", kPermanent), 2U);
    EXPECT_EQ(runningValue(0, "nodev-tmo"), 30U);
    EXPECT_EQ(store("queue-depth=64"), 0U);
    EXPECT_EQ(store("log-verbose=4096"), 0U);

    // Reads the file with the real modprobe, so the syntax is checked by more than the library's
    // own reader.
    EXPECT_EQ(shell("modprobe -C " + kOwnFile + " -c | grep '^options tvfc'"),
              "options tvfc tvfc_queue_depth=64 tvfc_log_verbose=0x1000\n");
    // The backup is from before the second change, so it has queue-depth and not yet log-verbose.
    EXPECT_EQ(fileText("/etc/tvn-tvfc.conf.old"), "# This file is used to configure tvfc parameters and aliases\n" +
                                                      kHeader + "options tvfc tvfc_queue_depth=64\n");
    EXPECT_EQ(storedValue("log-verbose"), 4096U);
    sim::reboot(sim::Reboot::Warm);
    EXPECT_EQ(runningValue(1, "queue-depth"), 64U);
}

TEST(ModprobeFile, OptionsAreGatheredInOneBlock)
{
    struct Case {
        std::string before;
        const char* assignment;
        std::string after;
    };
    // Far longer than a usual line, to show that an entry is not cut when the line is rewritten.
    const std::string longEntry = "tvfc_names=" + std::string(1500, 'n');
    startOn(adapters({"brisko"}));
    // An entry is matched by its whole name: changing tvfc_nodev_tmo leaves
    // tvfc_nodev_tmo_retries, and tvfc_a is no duplicate of tvfc_ab. Storing the default 30
    // removes the entry, and the header goes with the last option. Commented options do not count,
    // a missing newline at the end is added, and foreign entries such as debug=1 stay.
    for (const Case& each : std::initializer_list<Case>{
             {"alias a b\n\nalias c d", "nodev-tmo=10",
              "alias a b\n\nalias c d\n" + kHeader + "options tvfc tvfc_nodev_tmo=10\n"},
             {kHeader + "options tvfc tvfc_nodev_tmo=10\nalias a b\n", "nodev-tmo=30", "alias a b\n"},
             {"# options tvfc tvfc_a=1\n", "nodev-tmo=5",
              "# options tvfc tvfc_a=1\n" + kHeader + "options tvfc tvfc_nodev_tmo=5\n"},
             {"options tvfc tvfc_nodev_tmo=1\ttvfc_nodev_tmo_retries=3 # why\n", "nodev-tmo=5",
              kHeader + "options tvfc tvfc_nodev_tmo_retries=3 tvfc_nodev_tmo=5\n"},
             {"options tvfc tvfc_nodev_tmo=1 debug=1 # why\n", "nodev-tmo=30",
              kHeader + "options tvfc debug=1 # why\n"},
             {"options tvfc tvfc_nodev_tmo=1\noptions tvfc tvfc_nodev_tmo=2\n", "nodev-tmo=30", ""},
             {"options tvfc tvfc_ab=1\noptions tvfc tvfc_nodev_tmo=2 tvfc_a=2\n", "nodev-tmo=30",
              kHeader + "options tvfc tvfc_ab=1 tvfc_a=2\n"},
             {"options tvfc " + longEntry + "\n", "nodev-tmo=5",
              kHeader + "options tvfc " + longEntry + " tvfc_nodev_tmo=5\n"},
         }) {
        putFile(kOwnFile, each.before);
        // No warning is printed, not even for the case with two nodev-tmo entries, as both of them
        // are removed.
        EXPECT_EQ(outputOf([&] { EXPECT_EQ(store(each.assignment), 0U); }), "");
        EXPECT_EQ(fileText(kOwnFile), each.after) << each.before;
    }

    putFile(kOwnFile, "options tvfc tvfc_a=1\noptions tvfc tvfc_a=2 tvfc_b=3\n");
    EXPECT_EQ(outputOf([] { store("nodev-tmo=5"); }),
              "Warning: Multiple entries found in config file for tvfc_a=2; only one entry retained.\n\n");
    // The first tvfc_a wins and the second is dropped with the warning. The new entry joins the
    // first line before the later line's entries are added, which puts it between tvfc_a and
    // tvfc_b.
    EXPECT_EQ(fileText(kOwnFile), kHeader + "options tvfc tvfc_a=1 tvfc_nodev_tmo=5 tvfc_b=3\n");
}

TEST(ModprobeFile, IsChosenByWhatExists)
{
    startOn(adapters({"brisko"}));
    const std::string shared = "options tvfc tvfc_nodev_tmo_retries=4 tvfc_automap=0x0 # tvfc_nodev_tmo=9\n";
    putFile("/etc/modprobe.conf", shared);
    // The value 9 stands behind a comment sign, and the retries entry only begins with the same
    // name, so neither is taken for nodev-tmo.
    EXPECT_EQ(storedValue("nodev-tmo"), 30U);
    EXPECT_EQ(storedValue("nodev-tmo-retries"), 4U);
    EXPECT_EQ(storedValue("automap"), 0U);
    // While /etc/modprobe.conf exists it takes the changes, and the library's own file is not even
    // created.
    EXPECT_EQ(store("nodev-tmo=5"), 0U);
    EXPECT_EQ(fileText("/etc/modprobe.conf.old"), shared);
    EXPECT_FALSE(fs::exists(kOwnFile));

    fs::remove("/etc/modprobe.conf");
    // Without the shared file, reading a value is enough to create the own file.
    EXPECT_EQ(storedValue("nodev-tmo"), 30U);
    EXPECT_TRUE(fs::exists(kOwnFile));
    fs::remove_all("/etc/modprobe.d");
    EXPECT_EQ(store("nodev-tmo=5"), 160U);
}

TEST(ModprobeFile, StaysAsItWasWhenAStepFails)
{
    startOn(adapters({"brisko"}));
    putFile(kOwnFile, "options tvfc tvfc_nodev_tmo=10\n");
    // A directory at a path where a file has to be written makes that step fail. Each obstacle is
    // removed again, so that the next round fails at its own step.
    for (const char* obstacle : {"/etc/modprobe.conf.new", "/etc/modprobe.conf.new.clean", "/etc/tvn-tvfc.conf.old"}) {
        fs::remove(obstacle);
        fs::create_directory(obstacle);
        EXPECT_EQ(store("nodev-tmo=30"), 159U) << obstacle;
        fs::remove(obstacle);
    }
    // The work file is missing, so the swap fails only after the file has left for the backup
    // name. Its text must be back in place afterwards.
    EXPECT_FALSE(swapInWorkFile(kOwnFile, "/etc/no-such-work-file", "/etc/backup")) << "the second rename";
    EXPECT_EQ(fileText(kOwnFile), "options tvfc tvfc_nodev_tmo=10\n");
    EXPECT_EQ(fileText(sim::kScriptLog), "");
}

PEER(Stores)
{
    // The parent has installed the host already, so the peer only starts the library on it.
    startLibrary();
    EXPECT_EQ(store(arguments.at(0).c_str()), 0U);
}

TEST(ModprobeFile, LosesNoChangeOfOtherThreadsAndProcesses)
{
    startOn(adapters({"brisko"}));
    // A process and two threads rewrite the same file at once. If two of them read the same old
    // text, the later write would drop the other's entry.
    Child other = startPeer("Stores", {"queue-depth=9"});
    auto thread = std::async(std::launch::async, [] { return store("poll-interval=8", kPermanent | kGlobal, 1); });
    EXPECT_EQ(store("nodev-tmo=7"), 0U);
    EXPECT_EQ(thread.get(), 0U);
    EXPECT_TRUE(other.succeeded());
    // 9 + 8 + 7 = 24. Were the queue-depth entry lost, its default of 32 would make the sum 47.
    EXPECT_EQ(storedValue("queue-depth") + storedValue("poll-interval") + storedValue("nodev-tmo"), 24U);
}

TEST(RamDisk, IsRebuiltBeforeTheProcessEndsUnlessAnotherIsAtIt)
{
    sim::installHost(adapters({"brisko"}));
    ASSERT_TRUE(runPeer("Stores", {"nodev-tmo=5"}));
    // The log is read as soon as the peer has ended, so the rebuild cannot have been left for
    // later.
    EXPECT_EQ(fileText(sim::kScriptLog), "tvfc-install --createramdisk\n");

    sem_t* const semaphore = ::sem_open("/createTvnRamDisk", 0);
    // Stands for a rebuild under way in another process. That the semaphore can be taken also
    // shows that the first peer gave it back.
    ASSERT_EQ(::sem_trywait(semaphore), 0);
    ASSERT_TRUE(runPeer("Stores", {"nodev-tmo=6"}));
    // Still one line: the second store succeeded, but its process left the rebuild to the one
    // holding the semaphore.
    EXPECT_EQ(fileText(sim::kScriptLog), "tvfc-install --createramdisk\n");
    ::sem_close(semaphore);
}

// An account's semaphore at the name would stop every rebuild, and while anyone could write root's, they could
// truncate it under a rebuild.
TEST(RamDisk, TheSemaphoreIsRootsAlone)
{
    sim::installHost(adapters({"brisko"}));
    plantSemaphore("/createTvnRamDisk", 0, 0666);
    ASSERT_TRUE(runPeer("Stores", {"nodev-tmo=5"}));
    EXPECT_EQ(ramDiskRebuilds(), 1U);
    // Owner 0, mode 600, one link and the full size of a sem_t. A second link would keep the
    // semaphore reachable under another name.
    EXPECT_EQ(shell("stat -c '%u %a %h %s' /dev/shm/sem.createTvnRamDisk"),
              "0 600 1 " + std::to_string(sizeof(sem_t)) + "\n");

    // The outsider's shell fails to truncate the file, and the next rebuild still gets the
    // semaphore.
    EXPECT_NE(asOutsider(": > /dev/shm/sem.createTvnRamDisk"), 0);
    ASSERT_TRUE(runPeer("Stores", {"nodev-tmo=6"}));
    EXPECT_EQ(ramDiskRebuilds(), 2U);
}

// A directory, empty or not, that an account left at the name before root's first rebuild.
TEST(RamDisk, ADirectoryAtTheSemaphoresNameIsReplaced)
{
    // Both kinds are needed, because a plain rmdir would get rid of the empty directory but not of
    // the one with a file.
    for (const char* planted : {"mkdir /dev/shm/sem.createTvnRamDisk",
                                "mkdir /dev/shm/sem.createTvnRamDisk && : > /dev/shm/sem.createTvnRamDisk/file"}) {
        sim::installHost(adapters({"brisko"}));
        // The first round leaves a semaphore at the name, which would make the second mkdir fail.
        std::filesystem::remove_all("/dev/shm/sem.createTvnRamDisk");
        ASSERT_EQ(asOutsider(planted), 0);
        // Counting from here keeps the checks apart from any rebuilds of the round before.
        const size_t before = ramDiskRebuilds();
        ASSERT_TRUE(runPeer("Stores", {"nodev-tmo=5"}));
        EXPECT_TRUE(ramDiskRebuilt(before + 1)) << planted;
        ASSERT_TRUE(runPeer("Stores", {"nodev-tmo=6"}));
        EXPECT_TRUE(ramDiskRebuilt(before + 2)) << planted;
        EXPECT_THAT(logText(), testing::HasSubstr("Semaphore /createTvnRamDisk: moved aside a directory of uid 4002"));
    }
}

// An account's file system, which never answers, mounted at the name before root's first rebuild.
TEST(RamDisk, AFileSystemMountedAtTheSemaphoresNameIsDetached)
{
    sim::installHost(adapters({"brisko"}));
    // The mount is made in a namespace of the test's own, so that the rest of the system does not
    // meet a file system that hangs.
    ownMountNamespace();
    ASSERT_EQ(asOutsider("mkdir /dev/shm/sem.createTvnRamDisk"), 0);
    const AccountsMount silent{AccountsMount::Kind::Silent, "/dev/shm/sem.createTvnRamDisk"};
    // Touching the silent mount could block for good, so the store runs under a time limit. The
    // peer's success is turned into 1, to tell it from a run that ended in time but failed.
    EXPECT_EQ(promptly([] { return runPeer("Stores", {"nodev-tmo=5"}) ? 1U : 0U; }), 1U);
    EXPECT_TRUE(ramDiskRebuilt(1));
    EXPECT_THAT(logText(),
                testing::HasSubstr("Semaphore /createTvnRamDisk: detached a file system of type fuse.silent"));
}

TEST(RamDisk, IsRebuiltByAProcessThatOutlivesTheTool)
{
    sim::installHost(adapters({"brisko"}));
    sim::startDaemon("adpcli");
    // The script waits until the test says that the tool has ended, then hangs up on the process
    // that started it, and only then leaves its mark. That parent has to outlive both the tool and
    // the signal.
    sim::writeScript("/usr/sbin/qvmanager/scripts/tvfc-install",
                     "until [ -e /tmp/tool-has-ended ]; do sleep 0.05; done; kill -HUP $PPID; touch /tmp/rebuilt\n");

    // This has to return while the script is still waiting. A tool that waited for its rebuild
    // would hang here, since the marker file comes only afterwards.
    ASSERT_TRUE(runPeer("Stores", {"nodev-tmo=5"}));
    putFile("/tmp/tool-has-ended", "");
    // The rebuild's mark alone is not enough: whatever was held for it must be released as well.
    EXPECT_TRUE(eventually([] { return fs::exists("/tmp/rebuilt") && nothingIsHeld(); }));
}

} // namespace
} // namespace rized::test
