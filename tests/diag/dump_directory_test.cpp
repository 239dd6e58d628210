// The dump directory: what is kept in it, and how callers list, fetch and delete its files.
#include "base/descriptor.h"
#include "base/private_directory.h"
#include "base/text.h"
#include "dump_files.h"
#include "frame/log.h"
#include "support/accounts_mount.h"
#include "support/at_once.h"
#include "support/host.h"
#include "support/local_accounts.h"

#include <rized/security.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace rized::test {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Plants files of chosen names, ages and access in the dump directory, calls the library, and
// judges it by the statuses it returns and by what is left. The retention tests take the order of
// age from putDump and the result from dumpNames or dumpKinds; the later tests look at the
// preferences file, the caller's buffers or the log. Each test installs its simulated host before
// it plants files. Library state carries over between calls within a test, as when a file is
// fetched in pieces.
constexpr const char* kPreferences = "/etc/tavrinRMPref";

enum class Access { Writable, ReadOnly };

// The modification time is set back by hand, as files planted in the same moment would have no
// clear order of age. ReadOnly leaves nothing but the owner's read bit, the mark by which a purge,
// a deletion and a clean-up spare a file.
void putDump(const std::string& name, int ageInHours = 1, Access access = Access::Writable)
{
    putFile(kDumps + name, "old");
    fs::last_write_time(kDumps + name, fs::file_time_type::clock::now() - std::chrono::hours{ageInHours});
    if (access == Access::ReadOnly)
        fs::permissions(kDumps + name, fs::perms::owner_read);
}

TEST(Retention, RemovesTheOldestWritableFiles)
{
    startOn(adapters({"orvela"}));
    const std::string stem = "h_" + toHex(portName(0).bytes, LetterCase::Lower) + "_";
    struct Case {
        const char* preferences;
        int readOnly; // the oldest so many of the twelve files
        // One letter for each old file still there, from a, the newest, to l, the oldest.
        const char* kept;
    };
    // The count includes the dump about to be written, so 3 leaves two old files, a and b.
    // Read-only files take up places but stay: with 10 and i to l read-only, three of the twelve
    // must go, and these are f, g and h. 501, -1 and text that is no number fall back to 10, which
    // leaves nine. In the last row the first place where the name occurs counts, even inside a
    // longer word after a #, so 2 applies and not 9.
    for (const Case& row : {
             Case{"", 0, "abcdefghi"},
             {"DumpFileRetentionCount:3\n", 0, "ab"},
             {"DumpFileRetentionCount:0\n", 1, "l"},
             {"DumpFileRetentionCount:10\n", 4, "abcdeijkl"},
             {"DumpFileRetentionCount:500\n", 0, "abcdefghijkl"},
             {"DumpFileRetentionCount:501\n", 0, "abcdefghi"},
             {"DumpFileRetentionCount:-1\n", 0, "abcdefghi"},
             {"DumpFileRetentionCount:\n", 0, "abcdefghi"},
             {"DumpFileRetentionCount:many\n", 0, "abcdefghi"},
             {"#OldDumpFileRetentionCount: 2\nDumpFileRetentionCount:9\n", 0, "a"},
         }) {
        // Also takes away the new dump of the row before, which would otherwise be there for the
        // next purge.
        fs::remove_all(kDumps);
        putFile(kPreferences, row.preferences);
        for (int age = 0; age < 12; ++age)
            putDump(stem + char('a' + age) + ".txt", age,
                    age < 12 - row.readOnly ? Access::Writable : Access::ReadOnly);
        ASSERT_EQ(Dump_TemperatureDumpEpt(0, 1, 99), 0U);

        // The new dump's name does not begin with the stem, so it adds no letter here.
        std::string kept;
        for (const std::string& name : dumpNames())
            kept += name.starts_with(stem) ? name.substr(stem.size(), 1) : "";
        EXPECT_EQ(kept, row.kept) << row.preferences;
    }
}

TEST(Retention, TouchesOnlyTheAdaptersOwnFiles)
{
    // Each adapter has two ports, so portName(0) belongs to AB1 and portName(2) to A-2. The second
    // serial number has a hyphen, and that adapter's dumps carry NO_SERIAL_NUM in its place.
    startOn(adapters({{{"kind", "brisko"}, {"serialNumber", "AB1"}}, {{"kind", "brisko"}, {"serialNumber", "A-2"}}}));
    // Near misses: a longer serial number, one with a letter before it, and names that go on after
    // a dump extension. They stand in sorted order because they are compared with dumpNames() as a
    // whole.
    const std::vector<std::string> others{"h_AB12_1.txt", "h_AB1_1.core.part", "h_AB1_1.txt.saved", "h_AB1_1.txt.txt",
                                          "h_XAB1_1.bin"};
    for (const std::string& name : others)
        putDump(name);
    putDump("h_AB1_1.txt");
    putDump("h_AB1_1.bin");

    // A count of 0 leaves no writable file of the adapter, so the purge must take both h_AB1_1
    // files that were just planted.
    ASSERT_EQ(LRM_SetDumpRetentionCount({}, 0), 0U);
    outputOf([] { EXPECT_EQ(Dump_DriverDumpEpt(0, nullptr, 0), 0U); }); // purges, and finds nothing to fetch
    EXPECT_EQ(dumpNames(), others);

    for (const char* extension : {".txt", ".dmp", ".cee", ".bin", ".core"})
        putDump(std::string{"h_AB1_2"} + extension);
    EXPECT_EQ(LRM_DeleteDumpFiles(portName(0)), 0U);
    EXPECT_EQ(dumpNames(), others);

    fs::remove_all(kDumps);
    ASSERT_EQ(LRM_GenerateDump({}, portName(2)), 0U);
    EXPECT_THAT(dumpKinds(), ElementsAre("NO_SERIAL_NUM.bin", "NO_SERIAL_NUM.txt"));
    putDump("h_NO_SERIAL_NUM_1.txt", 1, Access::ReadOnly);
    EXPECT_EQ(LRM_DeleteDumpFiles(portName(2)), 0U);
    EXPECT_THAT(dumpNames(), ElementsAre("h_NO_SERIAL_NUM_1.txt"));
}

TEST(Retention, KeepsOneMoreFatFile)
{
    startOn(adapters({"nerith"}));
    ASSERT_EQ(LRM_SetDumpRetentionCount({}, 3), 0U);
    // The age is also the last digit of the time stamp, which needs six digits on each side for
    // dumpKinds() to strip it: age 2 gives 000000-000002.
    for (int age = 1; age <= 5; ++age) {
        for (const char* extension : {".fat", ".efd", ".core"})
            putDump(thisHost() + "_RZ41000001_000000-00000" + std::to_string(age) + extension, age);
    }
    const auto count = [](const char* kind) { return std::ranges::count(dumpKinds(), kind); };

    // Extensions are counted apart. The EFD dump thins the .fat and .efd files but leaves all five
    // .core files, which the core dump below then brings down to three, its own included.
    ASSERT_EQ(LRM_GenerateEfdDump(portName(0), RM_SNAPSHOT_RAM, 0), 0U);
    EXPECT_EQ(count("RZ41000001.fat"), 3);
    EXPECT_EQ(count("RZ41000001.efd"), 3) << "two old ones and the new one";
    EXPECT_EQ(count("RZ41000001.core"), 5);
    ASSERT_EQ(LRM_GenerateCoreDump(portName(0), nullptr), 0U);
    EXPECT_EQ(count("RZ41000001.core"), 3);
}

TEST(DumpDirectory, LosesItsWritablePartFilesInACleanUp)
{
    sim::installHost("empty");
    EXPECT_EQ(Dump_CleanupDumpDir(), 0U);
    for (const char* name : {"x.core.part", "x.part.old", "x.core"})
        putDump(name);
    // Ending in .part is not enough for removal: the file must be writable too. x.part.old stays
    // because .part is not at its end.
    putDump("y.part", 1, Access::ReadOnly);
    EXPECT_EQ(Dump_CleanupDumpDir(), 0U);
    EXPECT_THAT(dumpNames(), ElementsAre("x.core", "x.part.old", "y.part"));
}

// A call that ended without its clean-up, as a crash ends one, leaves its private directory in the dump directory,
// where a member may rename it. The next dump takes it away all the same; a member's own directory stays.
TEST(DumpDirectory, LosesWhatACrashLeftAtTheNextDump)
{
    addLocalAccounts();
    startOn(adapters({"orvela"}));
    fs::create_directories(kDumps);
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    // A child process plays the crash: _exit skips the destructor of left, while the parent lives
    // on to make the next dump.
    const pid_t crashed = ::fork();
    if (crashed == 0) {
        std::optional<PrivateDirectory> left =
            PrivateDirectory::makeIn(Descriptor::open(kDumps, O_PATH | O_DIRECTORY), kDumps);
        ::_exit(left && left->putFile("part", bytesOf(std::string_view{"dump"})) ? 0 : 1); // no clean-up runs
    }
    int status = -1;
    ASSERT_EQ(::waitpid(crashed, &status, 0), crashed);
    // The raw wait status is 0 only after a normal exit with code 0, so this also rules out a
    // child ended by a signal.
    ASSERT_EQ(status, 0);
    // The pattern must match exactly one directory: kept does not exist yet, so mv would fail with
    // two sources.
    ASSERT_TRUE(userCan(kMember, "cd " + kDumps + " && mv .private.* kept && mkdir mine"));

    ASSERT_EQ(LRM_GenerateDump({}, portName(0)), 0U);
    EXPECT_FALSE(fs::exists(kDumps + "kept"));
    EXPECT_TRUE(fs::is_directory(kDumps + "mine"));
}

TEST(DumpDirectory, HasItsSettings)
{
    sim::installHost("empty");
    uint32_t count = 99;
    // Reading the count where no preferences file exists creates one with the default of 10.
    EXPECT_EQ(LRM_GetDumpRetentionCount({}, &count), 0U);
    EXPECT_EQ(count, 10U);
    EXPECT_EQ(fileText(kPreferences), "DumpFileRetentionCount:10\n");

    // A file that lacks the entry reads as 0, not as the default. Setting a count then writes the
    // whole file anew, and the other line is gone.
    putFile(kPreferences, "Other:1\n");
    EXPECT_EQ(LRM_GetDumpRetentionCount({}, &count), 0U);
    EXPECT_EQ(count, 0U);
    EXPECT_EQ(LRM_SetDumpRetentionCount({}, 25), 0U);
    EXPECT_EQ(fileText(kPreferences), "DumpFileRetentionCount:25\n");

    fs::remove(kPreferences);
    // A directory at the file's name can be neither read nor written as a file, not even by root.
    // The caller's count must stay as it was.
    fs::create_directory(kPreferences);
    count = 99;
    EXPECT_EQ(LRM_GetDumpRetentionCount({}, &count), 200U);
    EXPECT_EQ(count, 99U);
    EXPECT_EQ(LRM_SetDumpRetentionCount({}, 25), 200U);

    // The path has 24 characters and needs 25 bytes with its terminator, but the call asks for 26.
    char directory[26] = {};
    EXPECT_EQ(LRM_GetDumpDirectoryA({}, nullptr, 26), 4U);
    EXPECT_EQ(LRM_GetDumpDirectoryA({}, directory, 25), 191U);
    EXPECT_EQ(LRM_GetDumpDirectoryA({}, directory, 26), 0U);
    EXPECT_STREQ(directory, "/usr/sbin/qvmanager/Dump");
}

TEST(DumpDirectory, IsListedWithinTheCallersRoom)
{
    sim::installHost("empty");
    // The list type ends in a single entry; the two names behind it extend it to three slots in
    // one block of memory.
    struct {
        RM_DUMP_FILE_LIST list;
        RM_DUMP_FILE_NAME more[2];
    } room{};
    const auto list = [&](uint32_t slots) {
        room.list.numberOfEntries = slots;
        return LRM_GetDumpFileNames({}, &room.list);
    };
    EXPECT_EQ(LRM_GetDumpFileNames({}, nullptr), 186U);
    EXPECT_EQ(list(3), 1U);

    // The file in the folder is not listed, so three names are expected, not four.
    for (const char* name : {"a", "b", "c", "folder/d"})
        putDump(name);
    // With too little room the call reports the number needed, 3, and leaves the slot past the two
    // offered alone.
    EXPECT_EQ(list(2), 191U);
    EXPECT_EQ(room.list.numberOfEntries, 3U);
    EXPECT_STREQ(room.more[1].name, "");
    EXPECT_EQ(list(3), 0U);
    EXPECT_THAT((std::vector<std::string>{room.list.entries[0].name, room.more[0].name, room.more[1].name}),
                UnorderedElementsAre("a", "b", "c"));
}

TEST(DumpDirectory, HandsOutAFileInPieces)
{
    sim::installHost("empty");
    putFile(kDumps + "a.txt", "0123456789");
    putFile(kDumps + "../secret", "x");
    uint32_t size = 0;
    // The length goes in as a plain number, but length and size both come back in network byte
    // order.
    const auto fetch = [&](const char* name, uint32_t position) {
        char data[4];
        uint32_t length = sizeof data;
        const RM_STATUS status = CRM_GetDumpFile(name, position, data, &length, &size);
        return status == 0 ? std::string(data, ntohl(length)) : "status " + std::to_string(status);
    };
    EXPECT_EQ(fetch("a.txt", 0), "0123");
    EXPECT_EQ(ntohl(size), 10U);
    // Position 1 is passed for the second piece and the third alike: the library keeps its own
    // place in the file. Ten bytes come as 4, 4 and 2, and then the transfer is over.
    EXPECT_EQ(fetch("", 1), "4567");
    EXPECT_EQ(fetch("", 1), "89");
    EXPECT_EQ(fetch("", 1), "status 1");

    // ../secret does exist, so its refusal is due to the name and not to a missing file. Each
    // round first starts a good transfer, to show that a refused name ends it.
    for (const char* name : {"../secret", "..", ".", "missing"}) {
        EXPECT_EQ(fetch("a.txt", 0), "0123");
        EXPECT_EQ(fetch(name, 0), "status 178");
        EXPECT_EQ(fetch("", 1), "status 1") << "the earlier transfer has ended";
    }
}

uint32_t fetchStatus(const char* name)
{
    char data[4];
    uint32_t length = sizeof data;
    uint32_t size = 0;
    return CRM_GetDumpFile(name, 0, data, &length, &size);
}

// The groups may write the dump directory, so a member may mount a file system of her own over a file of hers there,
// or over the directory itself, where fusermount3 lets her. One that never answers holds neither a peer's fetch, nor
// the fetches after it, nor a dump: each fails as for a file that cannot be had.
TEST(DumpDirectory, AsksNothingOfAFileSystemMountedInIt)
{
    ownMountNamespace();
    startOn(adapters({"orvela"}));
    putFile(kDumps + "a.txt", "0123456789");
    putFile(kDumps + "mounted.txt", "");
    {
        // The inner block ends this mount before the next one covers the whole directory.
        // Meanwhile the file beside it can still be fetched.
        const AccountsMount silent{AccountsMount::Kind::Silent, kDumps + "mounted.txt"};
        EXPECT_EQ(promptly([] { return fetchStatus("mounted.txt"); }), 178U);
        EXPECT_EQ(promptly([] { return fetchStatus("a.txt"); }), 0U);
    }
    const AccountsMount whole{AccountsMount::Kind::Silent, kDumps};
    EXPECT_EQ(promptly([] { return fetchStatus("a.txt"); }), 178U);
    EXPECT_EQ(promptly([] { return LRM_GenerateDump({}, portName(0)); }), 33U);
}

// A peer with no login names the file: what the log says of a name that it asked for shows every byte outside printable
// ASCII as \xHH, so that the name can neither start a line of its own nor steer the terminal of whoever reads the log.
TEST(DumpDirectory, LogsAPeersNameOnlyAsPrintableText)
{
    sim::installHost("empty");
    // The log mode is set before the library starts, so that the refusal below is logged.
    setLogMode(static_cast<uint32_t>(Log::Error));
    startLibrary();
    char data[4];
    uint32_t length = sizeof data;
    uint32_t size = 0;
    EXPECT_EQ(CRM_GetDumpFile("\x1b]2;owned\x07\nRefused x\x85", 0, data, &length, &size), 178U);
    const std::string log = logText();
    // The doubled backslashes stand for the visible text: the newline in the name must appear as
    // the four characters \x0a. Left raw, it would begin a line that reads like one of the log's
    // own refusals.
    EXPECT_THAT(log, HasSubstr("Dump/\\x1b]2;owned\\x07\\x0aRefused x\\x85: "));
    EXPECT_THAT(log, Not(HasSubstr("\x1b")));
    EXPECT_THAT(log, Not(HasSubstr("\nRefused x")));
}

} // namespace
} // namespace rized::test
