// The console for the flash objects of Brisko adapters.
#include "base/descriptor.h"
#include "base/scope_exit.h"
#include "dump_files.h"
#include "frame/log.h"
#include "model/object_store.h"
#include "support/accounts_mount.h"
#include "support/at_once.h"
#include "support/kernel_setting.h"
#include "support/local_accounts.h"

#include <rized/rized.h>
#include <rized/security.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/mman.h>
#include <sys/stat.h>

namespace rized::test {
namespace {

using namespace testing;
using namespace std::literals;

constexpr int kReadObject = 0xAB;

// What the command prints after the board's line, and then its status.
std::string run(uint32_t command, const char* object = nullptr, const char* file = nullptr, uint32_t board = 0)
{
    RM_STATUS status = 0;
    const std::string output = outputOf(
        [&] { status = LRM_BriskoTest(portName(board), command, object, file, nullptr, nullptr, nullptr, nullptr); });
    const std::string head = "NQD Board Number = " + std::to_string(board) + "\n\n";
    EXPECT_THAT(output, StartsWith(head));
    return output.substr(head.size()) + std::to_string(status);
}

TEST(ObjectConsole, WritesListsReadsAndDeletes)
{
    startOn(adapters({"brisko"}));
    putFile("in", "12345678");
    EXPECT_EQ(run(6, "/own/note", "in"), "Input FileName: in\nObjectName: /own/note\n0");
    EXPECT_EQ(run(1, "/own"), "ObjectCount for /own is 1\n0");
    EXPECT_EQ(run(2, "/own/note"), "ObjectSize for /own/note is 8\n0");
    EXPECT_THAT(run(4, "/own"), StartsWith("/own directory object count: 1\n\n"
                                           "\t/own/note:\tType: 0x0 (Normal)    bytes: 8    \tRevName: "));
    EXPECT_THAT(run(4, "/"), HasSubstr("\n\t/own:\tType: 0x1 (Directory) elements: 1 \tRevName: "));
    EXPECT_EQ(run(5, "/own/note", "out"),
              "Output FileName: out\nObjectName: /own/note\nObjectSize: 8 bytes\n8 bytes read\n8 bytes written\n0");
    EXPECT_EQ(fileText("out"), "12345678");
    EXPECT_EQ(run(7, "/own/note"), "Deleting ObjectName: /own/note\n0");
    EXPECT_EQ(run(2, "/own/note"), "Error: Cannot find object: /own/note\n3");

    EXPECT_EQ(run(8), "0");
    EXPECT_THAT(run(3), AllOf(StartsWith("Size\t\tName\n256      \t/prg/sp_boot.prg\n"),
                              EndsWith("\n4096     \t/dbg/dump.bin\n\n0")));
}

// The output may lie in a directory that a management group may write, such as the dump directory: whatever a member
// left at the name is replaced by a new file of root's, never written through nor waited on, and nothing is made where
// the way to the name cannot be walked.
TEST(ObjectConsole, PutsANewFileOfRootsAtTheOutputName)
{
    startOn(adapters({"brisko"}));
    sim::setObject(0, "/own/note", bytesOf(std::string_view{"12345678"}));
    putFile("secret/target", "secret");
    std::filesystem::create_directory("made");
    struct Plant {
        const char* what;
        std::string name;
        void (*plant)();
        bool made;
    };
    const Plant plants[] = {
        {"nothing", "out", [] {}, true},
        {"a member's link", "out", [] { putLink("secret/target", "out", kMemberId); }, true},
        {"root's link", "out", [] { putLink("secret/target", "out", kRootId); }, true},
        {"root's link to a missing file", "out", [] { putLink("made/fresh", "out", kRootId); }, true},
        {"a FIFO", "out", [] { ASSERT_EQ(::mkfifo("out", 0666), 0); }, true},
        {"a second name", "out", [] { std::filesystem::create_hard_link("secret/target", "out"); }, true},
        {"root's file", "out", [] { putFile("out", "earlier content, longer"); }, true},
        {"a member's link on the way", "way/out", [] { putLink("secret", "way", kMemberId); }, false},
        {"a missing directory", "no/out", [] {}, false},
        {"a directory", "out", [] { std::filesystem::create_directory("out"); }, false},
    };
    for (const Plant& plant : plants) {
        std::filesystem::remove_all("out");
        std::filesystem::remove("way");
        plant.plant();
        std::string output;
        promptly([&] {
            output = run(5, "/own/note", plant.name.c_str());
            return RM_STATUS_OK;
        });

        EXPECT_EQ(fileText("secret/target"), "secret") << plant.what;
        EXPECT_EQ(shell("ls -A secret made"), "made:\n\nsecret:\ntarget\n") << plant.what;
        if (!plant.made) {
            EXPECT_THAT(output, EndsWith("ObjectSize: 8 bytes\nError opening file " + plant.name + ":\n1"))
                << plant.what;
            continue;
        }
        EXPECT_THAT(output, EndsWith("ObjectSize: 8 bytes\n8 bytes read\n8 bytes written\n0")) << plant.what;
        struct stat facts {};
        ASSERT_EQ(::lstat("out", &facts), 0) << plant.what;
        EXPECT_TRUE(S_ISREG(facts.st_mode) && facts.st_uid == kRootId && facts.st_nlink == 1) << plant.what;
        EXPECT_EQ(fileText("out"), "12345678") << plant.what;
    }

    // A read that fails once the file could be made still leaves one at the name, empty.
    std::filesystem::remove_all("out");
    putFile("out", "earlier");
    sim::failCalls({"", {{"opcode", kReadObject}}}, {.status = 1, .nth = 2});
    EXPECT_THAT(run(5, "/own/note", "out"), EndsWith("ObjectSize: 8 bytes\nError reading /own/note: status 1\n1"));
    EXPECT_TRUE(std::filesystem::is_regular_file("out"));
    EXPECT_EQ(fileText("out"), "");
}

// Where no output can be made the console says so as it always has, and rm.log says what stood in the way.
TEST(ObjectConsole, SaysWhyItsOutputCannotBeMade)
{
    sim::installHost(adapters({"brisko"}));
    setLogMode(static_cast<uint32_t>(Log::Error));
    startLibrary();
    sim::setObject(0, "/own/large", Bytes(64 * 1024, 0x5A));
    std::filesystem::create_directories("secret");
    ASSERT_EQ(::chmod("secret", 0700), 0);
    putLink("secret", "through", kMemberId);
    std::filesystem::create_directory("out");
    std::filesystem::create_directory("small");
    limitDisk("small", 0);
    const struct {
        const char* file;
        const char* printed;
        const char* why;
    } cases[] = {
        {"through/out", "Error opening file through/out:\n1", "a link that root did not make on the way"},
        {"missing/out", "Error opening file missing/out:\n1", "no directory on the way"},
        {"out", "Error opening file out:\n1", "a directory"},
        {"small/out", "65536 bytes read\n0 bytes written\n179", "a name where no new file can be made"},
    };
    for (const auto& output : cases) {
        const size_t logged = logText().size();
        EXPECT_THAT(run(5, "/own/large", output.file), EndsWith(output.printed)) << output.file;
        EXPECT_THAT(logText().substr(logged), HasSubstr("Refused "s + output.file + ": " + output.why)) << output.file;
    }
    EXPECT_EQ(shell("ls -A secret"), "");
}

// A member may mount a file system of her own over a file that she may write, as fusermount3 lets her, and one that
// never answers holds whatever asks it. The console asks nothing of one at the output name, where no file of root's
// can go, and says at once that the file cannot be made.
TEST(ObjectConsole, AsksNothingOfAFileSystemMountedAtTheOutputName)
{
    ownMountNamespace();
    startOn(adapters({"brisko"}));
    sim::setObject(0, "/own/note", bytesOf(std::string_view{"12345678"}));
    putFile("out", "");
    const AccountsMount silent{AccountsMount::Kind::Silent, "out"};
    std::string output;
    promptly([&] {
        output = run(5, "/own/note", "out");
        return RM_STATUS_OK;
    });
    EXPECT_THAT(output, EndsWith("ObjectSize: 8 bytes\nError opening file out:\n1"));
}

// A member may give a file of the host a name in the dump directory: where hard links are unprotected, as the library
// is told here, any file; the kernel lets her link this one in any case, as she may read and write it. Once the file is
// upgraded by a new one moved over its first name, hers is its only name, while a root process still maps it. The
// console puts its own file at that name and never writes the other.
TEST(ObjectConsole, NeverWritesAFileThatAMemberNamed)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    addLocalAccounts();
    startOn(adapters({"brisko"}));
    std::filesystem::create_directories(kDumps);
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    sim::setObject(0, "/own/note", bytesOf(std::string_view{"12345678"}));

    const std::string library = "/run/rized/libshared.so";
    const std::string code(3 * 4096, 'c');
    putFile(library, code);
    shell("chown " + std::string{kOutsider} + ":users " + library + "; chmod 0664 " + library);
    const Descriptor held = Descriptor::open(library, O_RDONLY);
    ASSERT_TRUE(held);
    void* const mapped = ::mmap(nullptr, code.size(), PROT_READ, MAP_SHARED, held.get(), 0);
    ASSERT_NE(mapped, MAP_FAILED);
    const ScopeExit unmap{[&] { ::munmap(mapped, code.size()); }};

    const std::string output = kDumps + "out.bin";
    ASSERT_TRUE(userCan(kMember, "ln " + library + " " + output));
    putFile(library + ".new", "upgraded");
    ASSERT_EQ(::rename((library + ".new").c_str(), library.c_str()), 0);

    EXPECT_THAT(run(5, "/own/note", output.c_str()), EndsWith("8 bytes written\n0"));
    struct stat facts {};
    ASSERT_EQ(::fstat(held.get(), &facts), 0);
    ASSERT_EQ(facts.st_size, static_cast<off_t>(code.size())) << "cut short, the mapping would fault";
    EXPECT_EQ(std::string_view(static_cast<const char*>(mapped), code.size()), code);
    struct stat made {};
    ASSERT_EQ(::lstat(output.c_str(), &made), 0);
    EXPECT_NE(made.st_ino, facts.st_ino);
    EXPECT_TRUE(made.st_uid == kRootId && made.st_nlink == 1);
    EXPECT_EQ(fileText(output), "12345678");
}

// The new file is made as a program makes one, under the process's umask, and takes none of the entries that whoever
// made the directory put in its default access list; a disk that is full keeps what stood at the name.
TEST(ObjectConsole, TheNewFileHasTheUmasksModeAndNoEntryOfTheDirectorys)
{
    addLocalAccounts();
    startOn(adapters({"brisko"}));
    sim::setObject(0, "/own/note", bytesOf(std::string_view{"12345678"}));
    std::filesystem::create_directory("shared");
    shell("setfacl -d -m u:" + std::string{kOutsider} + ":rwx,g::rwx,o::rwx shared");

    const std::pair<mode_t, const char*> umasks[] = {{022, "-rw-r--r--"}, {027, "-rw-r-----"}, {077, "-rw-------"}};
    for (const auto& [umask, mode] : umasks) {
        const mode_t before = ::umask(umask);
        const std::string output = run(5, "/own/note", "shared/out");
        ::umask(before);
        EXPECT_THAT(output, EndsWith("8 bytes written\n0")) << mode;
        EXPECT_EQ(shell("stat -c %A shared/out"), std::string{mode} + "\n");
        EXPECT_EQ(shell("getfacl -cp shared/out | grep -c user: || true"), "1\n") << "the owner's entry alone";
    }

    putFile("small/out", "earlier");
    limitDisk("small", 0);
    sim::setObject(0, "/own/large", Bytes(64 * 1024, 0x5A));
    EXPECT_THAT(run(5, "/own/large", "small/out"), EndsWith("65536 bytes read\n0 bytes written\n179"));
    EXPECT_EQ(fileText("small/out"), "earlier");
    EXPECT_EQ(shell("ls -A small"), ".ballast\nout\n") << "no temporary file is left";
}

// Where hard links are unprotected, a member may give the console's output a second name in a folder of the groups',
// where the library takes its own marked files as safe to read for anyone. Output written anywhere else carries no
// mark, so a file that only root may read never goes on from there; what the console writes in the groups' folders,
// and a file that all may read, still do.
TEST(ObjectConsole, MarksItsOutputOnlyInTheGroupsFolders)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    addLocalAccounts();
    startOn(adapters({"brisko"}));
    std::filesystem::create_directories(kDumps);
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    sim::setObject(0, "/own/note", bytesOf(std::string_view{"12345678"}));
    std::filesystem::create_directories("/root/console");

    struct Output {
        const char* path;
        mode_t umask;
        bool readBack; // from a second name in the dump directory
    };
    const Output outputs[] = {
        {"/root/console/private.bin", 077, false},
        {"/root/console/open.bin", 022, true},
        {"/usr/sbin/qvmanager/Dump/own.bin", 077, true},
    };
    for (const Output& output : outputs) {
        const mode_t before = ::umask(output.umask);
        const std::string written = run(5, "/own/note", output.path);
        ::umask(before);
        ASSERT_THAT(written, EndsWith("8 bytes written\n0")) << output.path;

        // The member's name, which the kernel would let her make where hard links are unprotected.
        const std::string second = kDumps + "second.bin";
        std::filesystem::remove(second);
        std::filesystem::create_hard_link(output.path, second);
        const std::string read = run(6, "/own/copy", second.c_str());
        EXPECT_THAT(read, EndsWith(output.readBack ? "\n0" : "Error writing /own/copy: status 1\n1")) << output.path;
    }
    std::filesystem::remove_all("/root/console");
}

TEST(ObjectConsole, ExplainsBadArguments)
{
    startOn(adapters({"brisko", "orvela"}));
    const std::string syntax = "\nSyntax: AdpCli BriskoTest <wwpn> ";
    const std::string longest(103, 'n');
    EXPECT_EQ(run(1), "Error:  Invalid ObjectName" + syntax + "1 <ObjectName>\n4");
    EXPECT_EQ(run(7, ""), "Error:  ObjectName not specified" + syntax + "7 <ObjectName>\n4");
    EXPECT_EQ(run(5, "/a"), "Error:  Output FileName not specified" + syntax + "5 <ObjectName> <Output FileName>\n4");
    EXPECT_EQ(run(4, longest.c_str()), "Error: ObjectName too big, limit 103\n4");
    EXPECT_EQ(run(2, longest.c_str()), "Error: Cannot find object: " + longest + "\n3");
    EXPECT_THAT(run(6, "/a", "missing"), EndsWith("Error writing /a: status 1\n1"));
    EXPECT_EQ(run(9), "4");
    EXPECT_EQ(run(3, nullptr, nullptr, 2), "2");
    EXPECT_EQ(LRM_BriskoTest(kUnknownPort, 3, "", "", "", "", "", ""), 5U);
}

} // namespace
} // namespace rized::test
