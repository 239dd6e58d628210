// The options of rm.conf, the log, and the dumps.
#include "base/file.h"
#include "frame/hex_dump.h"
#include "frame/log.h"
#include "frame/timer.h"
#include "support/accounts_mount.h"
#include "support/at_once.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"
#include "support/kernel_setting.h"
#include "support/local_accounts.h"

#include <atomic>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rized::test {
namespace {

void openLogWith(uint32_t mode)
{
    setLogMode(mode);
    loadOptions();
    OpenLogFile();
}

TEST(Options, Grammar)
{
    putFile("rm.conf", " / LOG_MODE=1\n"
                       "\tlog_mode = 0x8000 trailing words\n"
                       "# no comment\n"
                       "=5\n"
                       "\n"
                       "DBG_MODE 010\n"
                       "FILLBYTE=0X1FF\n"
                       "INSIZER=4294967297\n"
                       "PARAM01=1\n"
                       "PARAM01==2\n"
                       "REMOTE_HBA_WWPN=10\n/" +
                           std::string(130, '-') + "PARAM02=9");
    EXPECT_EQ(outputOf([] { ProcessIniFile("rm.conf"); }), "\nError, Unknown Token: file=rm.conf, line=3, token=#");
    EXPECT_EQ(Options.LOG_MODE, 0x8000U);
    EXPECT_EQ(Options.DBG_MODE, 10U);
    EXPECT_EQ(Options.FILLBYTE, 0xFF);
    EXPECT_EQ(Options.INSIZER, 1U);
    EXPECT_EQ(Options.PARAM01, 2U);
    EXPECT_EQ(Options.PARAM02, 9U) << "the rest of a long line is a line of its own";
}

TEST(Options, AReloadResetsOnlyTheSizes)
{
    putFile("/usr/sbin/qvmanager/rm.conf", "OUTSIZER=1\nFILLBYTE=2\nLOG_MODE=3\n");
    loadOptions();
    ::unlink("/usr/sbin/qvmanager/rm.conf");
    EXPECT_EQ(outputOf(loadOptions), "\nFile Open Error:   file=/usr/sbin/qvmanager/rm.conf");
    EXPECT_EQ(Options.INSIZER, 32U);
    EXPECT_EQ(Options.OUTSIZER, 128U);
    EXPECT_EQ(Options.FILLBYTE, 0);
    EXPECT_EQ(Options.LOG_MODE, 3U);
}

// Through a member's link the caller would see the first word of each line of any file of root's.
TEST(Options, AreReadThroughRootsLinkAndNoOneElses)
{
    putFile("/etc/rized/rm.conf", "OUTSIZER=7\nsecret words\n");
    for (const auto& [owner, output, size] : {
             std::tuple{kRootId, "\nError, Unknown Token: file=/usr/sbin/qvmanager/rm.conf, line=2, token=SECRET", 7U},
             {kMemberId, "\nFile Open Error:   file=/usr/sbin/qvmanager/rm.conf", 128U},
         }) {
        std::filesystem::remove("/usr/sbin/qvmanager/rm.conf");
        putLink("/etc/rized/rm.conf", "/usr/sbin/qvmanager/rm.conf", owner);
        EXPECT_EQ(outputOf(loadOptions), output) << owner;
        EXPECT_EQ(Options.OUTSIZER, size) << owner;
    }
}

// Where hard links are unprotected, a name in a folder of the groups' may be a member's for a file of root's that has
// since been written anew: its words would reach the caller as unknown tokens, unless every account may read it.
// Root's own file in a folder of root's alone is read whatever its mode.
TEST(Options, AreReadFromAnotherNameOnlyWhereEveryoneMayReadTheFile)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    const std::string name = "/usr/sbin/qvmanager/Dump/rm.ini";
    addLocalAccounts();
    putFile("/usr/sbin/qvmanager/Dump/.keep", "");
    shell("chgrp qvmuser /usr/sbin/qvmanager/Dump && chmod 770 /usr/sbin/qvmanager/Dump");
    for (const auto& [path, mode, outlived, read] : {
             std::tuple{name, 0600, true, false},
             {name, 0644, true, true},
             {std::string{"/root/rm.ini"}, 0600, false, true},
         }) {
        putFile("/root/original", "OUTSIZER=7\nsecret words\n");
        ASSERT_EQ(::chmod("/root/original", mode), 0);
        std::filesystem::remove(path);
        if (outlived) {
            std::filesystem::create_hard_link("/root/original", path);
            putFile("/root/original.new", "written anew");
            std::filesystem::rename("/root/original.new", "/root/original");
        } else {
            std::filesystem::rename("/root/original", path);
        }
        const std::string expected = read ? "\nError, Unknown Token: file=" + path + ", line=2, token=SECRET"
                                          : "\nFile Open Error:   file=" + path;
        EXPECT_EQ(outputOf([&] { ProcessIniFile(path); }), expected) << path << ' ' << std::oct << mode;
    }
}

TEST(Options, AThreadReadingThemDuringAReloadSeesOnlyTheFilesValues)
{
    putFile("/usr/sbin/qvmanager/rm.conf", "FILLBYTE=0xFF\nINSIZER=64\nLOG_MODE=0x8000\n");
    loadOptions();

    std::atomic<unsigned> others{0};
    std::jthread reader{[&](const std::stop_token& stop) {
        while (!stop.stop_requested())
            others += Options.FILLBYTE != 0xFF || Options.INSIZER != 64U || Options.LOG_MODE != 0x8000U ? 1 : 0;
    }};
    for (int i = 0; i < 2000; ++i)
        loadOptions();
    reader.request_stop();
    reader.join();
    EXPECT_EQ(others, 0U);
}

TEST(Log, TracesFollowTheirBits)
{
    openLogWith(0x1000);
    trace(Log::Locks, "[%d]", 1);
    traceLine(Log::Security | Log::Locks, "line %d", 2);
    traceLine(Log::Always, "always");
    LogMessage(LogFp, "100%s");
    traceStamped(Log::Locks, "stamped");
    EXPECT_THAT(logText(),
                testing::MatchesRegex("\n\nQVM VERSION:  10.0.727.65\\[1\\]\nline 2\nalways\n100%s\n"
                                      "\\([0-9]{2}-[0-9]{2}-[0-9]{4} [0-9:]{8}\\) pid=[0-9]+, th=-?[0-9]+, stamped"));

    int formatted = -1;
    trace(Log::Entry, "off%n", &formatted);
    EXPECT_EQ(formatted, -1);
}

TEST(Log, AThreadThatHoldsTheStreamSurvivesAReopening)
{
    putFile("/etc/tavrinRMConfig", "LogFilePath:first.log\n");
    OpenLogFile();
    std::FILE* const held = LogFp;

    putFile("/etc/tavrinRMConfig", "LogFilePath:second.log\n");
    OpenLogFile();
    putFile("/etc/tavrinRMConfig", "LogFilePath:/no/such/log\n");
    outputOf(OpenLogFile);
    trace(Log::Always, " dropped");
    rm_fprintf(held, " late");
    EXPECT_EQ(readTextFile("first.log"), "\n\nQVM VERSION:  10.0.727.65");
    EXPECT_EQ(readTextFile("second.log"), "\n\nQVM VERSION:  10.0.727.65 late");
}

TEST(Log, IsOnlyEverAppendedTo)
{
    putFile("/usr/sbin/qvmanager/rm.log", "earlier\n");
    OpenLogFile();
    OpenLogFile();
    EXPECT_EQ(logText(), "earlier\n\n\nQVM VERSION:  10.0.727.65\n\nQVM VERSION:  10.0.727.65");
}

// An administrator may keep the log elsewhere through a link of root's; a member's link there leads it nowhere.
TEST(Log, FollowsRootsLinkAndNoOneElses)
{
    const std::string kept = "/var/log/rized/rm.log";
    putFile(kept, "earlier\n");
    putLink(kept, "/usr/sbin/qvmanager/rm.log", kRootId);
    OpenLogFile();
    traceLine(Log::Always, "logged");
    EXPECT_EQ(fileText(kept), "earlier\n\n\nQVM VERSION:  10.0.727.65\nlogged");

    std::filesystem::remove("/usr/sbin/qvmanager/rm.log");
    putLink(kept, "/usr/sbin/qvmanager/rm.log", kMemberId);
    EXPECT_EQ(outputOf(OpenLogFile), "\nFile Open Error:   file=/usr/sbin/qvmanager/rm.log");
    traceLine(Log::Always, "lost");
    EXPECT_EQ(fileText(kept), "earlier\n\n\nQVM VERSION:  10.0.727.65\nlogged");
}

// As after a rotation, root's link stands at rm.log and the file that it names is gone: the kernel would make the file
// there, and so does the library. A member's link to a missing file makes none.
TEST(Log, IsMadeWhereRootsLinkToAMissingFilePoints)
{
    std::filesystem::create_directories("/var/log/rized");
    putLink("/var/log/rized/rm.log", "/usr/sbin/qvmanager/rm.log", kRootId);
    OpenLogFile();
    traceLine(Log::Always, "logged");
    EXPECT_EQ(fileText("/var/log/rized/rm.log"), "\n\nQVM VERSION:  10.0.727.65\nlogged");
    EXPECT_TRUE(std::filesystem::is_symlink("/usr/sbin/qvmanager/rm.log"));

    std::filesystem::remove("/usr/sbin/qvmanager/rm.log");
    putLink("/var/log/rized/planted.log", "/usr/sbin/qvmanager/rm.log", kMemberId);
    EXPECT_EQ(outputOf(OpenLogFile), "\nFile Open Error:   file=/usr/sbin/qvmanager/rm.log");
    EXPECT_FALSE(std::filesystem::exists("/var/log/rized/planted.log"));
}

// The groups may write rm.log, so a member may mount a file system of her own over it where fusermount3 lets her, and
// one that never answers would hold every process of root's that starts the library. It is never asked: the log is
// done without.
TEST(Log, AsksNothingOfAFileSystemMountedAtItsName)
{
    ownMountNamespace();
    putFile("/usr/sbin/qvmanager/rm.log", "");
    const AccountsMount silent{AccountsMount::Kind::Silent, "/usr/sbin/qvmanager/rm.log"};
    std::string output;
    promptly([&] {
        output = outputOf(OpenLogFile);
        return 0U;
    });
    EXPECT_EQ(output, "\nFile Open Error:   file=/usr/sbin/qvmanager/rm.log");
}

TEST(Log, ALogThatCannotBeOpenedIsSkipped)
{
    putFile("/etc/tavrinRMConfig", "LogFilePath:/no/such/log\n");
    EXPECT_EQ(outputOf(OpenLogFile), "\nFile Open Error:   file=/no/such/log");
    traceStamped(Log::Always, "nowhere");
    traceBytes(Log::Always, hex("00"), "nowhere");
}

TEST(HexDump, Layouts)
{
    const ByteView bytes = bytesOf(std::string_view{"0123456789abcde\xff z"});
    EXPECT_EQ(outputOf([&] { DumpBytes(bytes.first(2)); }), "\nByte Dump\n0000: 30 31");
    EXPECT_EQ(outputOf([&] { DumpBytesAscii(bytes); }),
              "\nByte Dump\n0000: 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 ff 0123456789abcde.\n0010: 20 7a" +
                  std::string(42, ' ') + " .z");

    const std::array<uint32_t, 5> words{1, 2, 3, 0xDEADBEEF, 5};
    EXPECT_EQ(outputOf([&] { DumpWords(words); }),
              "\nWord Dump\n0000: 00000001 00000002 00000003 deadbeef\n0010: 00000005");

    const std::string frame = std::string(31, 'A') + "\x01 ";
    const std::string dump = outputOf([&] { LogWords(stdout, bytesOf(std::string_view{frame}), "Frame"); });
    EXPECT_THAT(dump, testing::StartsWith("\nFrame ("));
    EXPECT_THAT(
        dump, testing::EndsWith(")\n  0000: 41414141 41414141 41414141 41414141 41414141 41414141 41414141 41414101 " +
                                std::string(31, 'A') + ".\n  0020: 20" + std::string(69 + 2, ' ')));
}

TEST(Timer, CountsSecondsAnd1024Nanoseconds)
{
    start_timer();
    advanceClock(3600s + 200ms);
    stop_timer();
    const ElapsedTime elapsed = diff_timer();
    const auto total = std::chrono::seconds{elapsed.seconds} + elapsed.fraction * 1024ns;
    EXPECT_LT(elapsed.fraction, 976563U);
    EXPECT_TRUE(total > 3600s + 199ms && total < 3660s);
}

} // namespace
} // namespace rized::test
