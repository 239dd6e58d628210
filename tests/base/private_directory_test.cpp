// Directories of root's alone and copies in memory, for the files that another library opens by their names.
#include "base/path_walk.h"
#include "base/private_directory.h"
#include "support/accounts_mount.h"
#include "support/at_once.h"
#include "support/files.h"
#include "support/local_accounts.h"
#include "support/pid_namespace.h"

#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rized::test {
namespace {

using namespace std::literals;
using testing::ElementsAre;
using testing::IsEmpty;

std::optional<PrivateDirectory> makeIn(const std::string& parent)
{
    return PrivateDirectory::makeIn(Descriptor::open(parent, O_PATH | O_DIRECTORY), parent);
}

std::vector<std::string> namesIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator{directory})
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

// As a call that ended without its clean-up leaves one, or as someone else may make one of that form.
void putDirectory(const std::string& path, mode_t mode, uid_t owner = kRootId)
{
    putFile(path + "/inside/file", "left");
    ASSERT_EQ(::chmod(path.c_str(), mode) | ::chown(path.c_str(), owner, owner), 0);
}

TEST(PrivateDirectory, TakesWhatItHoldsAlongWhenItGoes)
{
    std::filesystem::create_directory("parent");
    {
        const std::optional<PrivateDirectory> directory = makeIn("parent");
        ASSERT_TRUE(directory.has_value());
        ASSERT_EQ(::mkdir(directory->namesOf("below").reached().c_str(), 0700), 0);
        putFile(directory->namesOf("below/deeper/file").reached(), "written");
        ASSERT_TRUE(directory->putFile("copy", ByteView{}));
        EXPECT_THAT(namesIn("parent"), testing::SizeIs(1));
    }
    EXPECT_THAT(namesIn("parent"), IsEmpty());
}

// What a call left where it stopped is taken by the next one there, but only where it is root's alone: a directory of
// that form that another account may write, or that is another's, may hold what is not root's.
TEST(PrivateDirectory, TakesWhatAnEndedCallLeftAndNothingElse)
{
    putDirectory("parent/.private.1.left.part", 0700);
    putDirectory("parent/.private.1.groups.part", 0770);
    putDirectory("parent/.private.1.others.part", 0705);
    putDirectory("parent/.private.1.members.part", 0700, kMemberId);
    putDirectory("parent/.private.1.unlike", 0700);
    const std::optional<PrivateDirectory> held = makeIn("parent");
    ASSERT_TRUE(held.has_value());
    const std::string heldName = std::filesystem::path{held->namesOf("x").shown()}.parent_path().filename();

    const std::optional<PrivateDirectory> next = makeIn("parent");
    ASSERT_TRUE(next.has_value());
    const std::string nextName = std::filesystem::path{next->namesOf("x").shown()}.parent_path().filename();
    std::vector<std::string> expected{".private.1.groups.part",
                                      ".private.1.members.part",
                                      ".private.1.others.part",
                                      ".private.1.unlike",
                                      heldName,
                                      nextName};
    std::ranges::sort(expected);
    EXPECT_EQ(namesIn("parent"), expected) << "the held one is a call's under way";
    for (const char* kept : {"groups.part", "members.part", "others.part"})
        EXPECT_EQ(fileText(std::string{"parent/.private.1."} + kept + "/inside/file"), "left") << kept;
}

// Whatever fails once the directory is made, nothing of it stays: here no descriptor is left to open it with.
TEST(PrivateDirectory, LeavesNothingWhenItCannotBeSetUp)
{
    std::filesystem::create_directory("parent");
    Descriptor parent = Descriptor::open("parent", O_PATH | O_DIRECTORY);
    const Descriptor highest{::dup(parent.get())};
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit saved = limit;
    limit.rlim_cur = static_cast<rlim_t>(highest.get()) + 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    std::vector<Descriptor> fillers; // for every free number below the limit
    for (Descriptor filler; (filler = Descriptor::open("/dev/null", O_RDONLY));)
        fillers.push_back(std::move(filler));

    const std::optional<PrivateDirectory> directory = PrivateDirectory::makeIn(std::move(parent), "parent");
    fillers.clear();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_FALSE(directory.has_value());
    EXPECT_THAT(namesIn("parent"), IsEmpty());
}

// Whether the file carries the mark that only root can set, by the kernel's own reading of it.
bool carriesTheMark(const std::string& path)
{
    char value = 0;
    return ::getxattr(path.c_str(), "trusted.rized.written", &value, sizeof value) == 1 && value == '1';
}

// What another library writes in the directory reaches the caller's name as a new file of root's would: the default
// access list that the folder passed on to the directory and to the file, the folder's group and the library's own
// odd bits all stay behind, root's own file at the name may only take bits away, and the file carries the mark of what
// root wrote there.
TEST(PrivateDirectory, MovesOutANewFileOfRoots)
{
    const struct {
        const char* what;
        mode_t umask;
        mode_t made;          // as the library makes it
        const char* standing; // what stands at the name before
        const char* rights;
    } cases[] = {
        {"under the usual one", 022, 0666, "", "0:0 644"},
        {"made narrower", 022, 0604, "", "0:0 604"},
        {"made with a set-user-ID bit", 0, 04777, "", "0:0 666"},
        {"under a strict umask", 077, 0666, "", "0:0 600"},
        {"over root's own file that only root may read", 022, 0666, "chmod 600", "0:0 600"},
        {"over a member's file that only she may read", 022, 0666, "chmod 600 folder/written; chown 4001", "0:0 644"},
    };
    shell("mkdir folder; chgrp users folder; chmod 2777 folder; setfacl -d -m u:4001:rw,o::r folder");
    for (const auto& [what, umask, made, standing, rights] : cases) {
        std::filesystem::remove("folder/written");
        if (*standing != '\0')
            shell("touch folder/written; setfacl -b folder/written; "s + standing + " folder/written");
        const mode_t previous = ::umask(umask);
        {
            const std::optional<PrivateDirectory> directory = makeIn("folder");
            ASSERT_TRUE(directory.has_value()) << what;
            const Descriptor file{::open(directory->namesOf("made").reached().c_str(), O_WRONLY | O_CREAT, made)};
            ASSERT_TRUE(file && ::fchmod(file.get(), made & ~umask) == 0 &&
                        file.writeAll(bytesOf(std::string_view{"dump"})))
                << what;
            EXPECT_TRUE(directory->moveOut("made", "written")) << what;
        }
        ::umask(previous);
        EXPECT_EQ(shell("stat -c '%u:%g %a' folder/written; getfacl --skip-base -cn folder/written"),
                  std::string{rights} + "\n")
            << what;
        EXPECT_TRUE(carriesTheMark("folder/written")) << what;
        EXPECT_EQ(fileText("folder/written"), "dump") << what;
    }
    // The entry that the folder's default list gave the member is gone from the last one too.
    EXPECT_EQ(
        shell(
            "setpriv --reuid=4001 --regid=4001 --clear-groups sh -c 'echo x >> folder/written' </dev/null 2>/dev/null "
            "|| echo refused"),
        "refused\n");
}

// A member may mount a file system that never answers in the folder: making, using and removing the directory asks it
// nothing, even once she has renamed the directory.
TEST(PrivateDirectory, NeverAsksAFileSystemMountedInTheFolder)
{
    ownMountNamespace();
    shell("mkdir -p folder/directory; touch folder/file; chmod -R 777 folder");
    const AccountsMount directory{AccountsMount::Kind::Silent, "folder/directory"};
    const AccountsMount file{AccountsMount::Kind::Silent, "folder/file"};
    putDirectory("folder/.private.1.left.part", 0700);
    promptly([] {
        std::optional<PrivateDirectory> made = makeIn("folder");
        EXPECT_TRUE(made.has_value());
        if (made) {
            const std::string shown = std::filesystem::path{made->namesOf("x").shown()}.parent_path();
            EXPECT_EQ(::rename(shown.c_str(), "folder/renamed"), 0);
            made.reset();
        }
        return 0U;
    });
    EXPECT_THAT(namesIn("folder"), ElementsAre("directory", "file")) << "the names alone, as the mounts never answer";
}

// A name that is no place for a file takes nothing, and nothing of the directory is left.
TEST(PrivateDirectory, MovesNothingOntoADirectory)
{
    shell("mkdir -p folder/taken/inside");
    {
        const std::optional<PrivateDirectory> directory = makeIn("folder");
        ASSERT_TRUE(directory.has_value());
        putFile(directory->namesOf("made").reached(), "dump");
        EXPECT_FALSE(directory->moveOut("made", "taken"));
    }
    EXPECT_EQ(shell("cd folder && find . | sort"), ".\n./taken\n./taken/inside\n");
}

TEST(PrivateCopy, HoldsWhatWasReadAndNoMore)
{
    putFile("source", "content");
    const Descriptor source = Descriptor::open("source", O_RDONLY);
    const std::optional<PrivateCopy> copy = PrivateCopy::readFrom(source, 7);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(fileText(copy->name().reached()), "content");
    const Descriptor writer = Descriptor::open(copy->name().reached(), O_WRONLY);
    const uint8_t byte = 'x';
    EXPECT_FALSE(writer && writer.writeAll(ByteView{&byte, 1})) << "nobody changes it";
    EXPECT_EQ(Descriptor::open(copy->nameOfNothing().reached(), O_RDONLY | O_CREAT, 0600).get(), -1);

    const Descriptor again = Descriptor::open("source", O_RDONLY);
    EXPECT_FALSE(PrivateCopy::readFrom(again, 6).has_value()) << "one byte too long";

    // As a file that grows while it is read: a pipe's size says that it holds nothing, so whatever it gives is more
    // than was checked, within the bound or beyond it.
    for (const char* written : {"content", "content!"}) {
        std::array<int, 2> pipe{};
        ASSERT_EQ(::pipe(pipe.data()), 0);
        const Descriptor reader{pipe[0]};
        ASSERT_EQ(::write(pipe[1], written, std::strlen(written)), static_cast<ssize_t>(std::strlen(written)));
        ::close(pipe[1]);
        EXPECT_FALSE(PrivateCopy::readFrom(reader, 7).has_value()) << written;
    }
}

// A private directory is known by root's mark, whatever a member renames it to in a folder that the groups may write:
// one that a crash left is taken at the next use of the folder, and one renamed while it is in use goes with its owner.
// A directory of root's alone that carries no mark, and whose name is of no such form, stays.
TEST(PrivateDirectory, IsKnownByItsMarkWhateverItsName)
{
    addLocalAccounts();
    shell("mkdir parent; chgrp qvmuser parent; chmod 775 parent; mkdir -m 700 parent/roots");
    const pid_t crashed = ::fork();
    if (crashed == 0) {
        std::optional<PrivateDirectory> left = makeIn("parent");
        ::_exit(left && left->putFile("file", ByteView{}) ? 0 : 1); // no clean-up runs
    }
    int status = -1;
    ASSERT_EQ(::waitpid(crashed, &status, 0), crashed);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(userCan(kMember, "cd parent && mv .private.* left"));

    std::optional<PrivateDirectory> held = makeIn("parent");
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(namesIn("parent").size(), 2U) << "the one that the crash left is gone";
    removeLeftPrivateDirectories("parent");
    EXPECT_EQ(namesIn("parent").size(), 2U) << "the one in use stays";
    ASSERT_TRUE(userCan(kMember, "cd parent && mv .private.* renamed"));
    held.reset();
    EXPECT_THAT(namesIn("parent"), ElementsAre("roots"));
}

// Whether the name leads to the open file itself, looked at without opening it, so that a FIFO of another process's
// holds nothing up.
bool leadsTo(const std::string& name, int descriptor)
{
    struct stat reached {};
    struct stat own {};
    return ::stat(name.c_str(), &reached) == 0 && ::fstat(descriptor, &own) == 0 && reached.st_dev == own.st_dev &&
           reached.st_ino == own.st_ino;
}

TEST(PrivateName, LeadsToThisProcesssFileWhateverItsPidNamespace)
{
    const int status = inPidNamespaceOfItsOwn([] {
        if (::getpid() != 1)
            return 3;
        const std::optional<PrivateCopy> copy = PrivateCopy::of(bytesOf(std::string_view{"inside"}));
        if (!copy || fileText(copy->name().reached()) != "inside")
            return 4;
        std::optional<PrivateDirectory> directory = makeIn(".");
        if (!directory || !directory->putFile("file", bytesOf(std::string_view{"put"})))
            return 5;
        return fileText(directory->namesOf("file").reached()) == "put" ? 0 : 6;
    });
    EXPECT_EQ(status, 0);
    const Descriptor here = Descriptor::open(".", O_PATH | O_DIRECTORY);
    EXPECT_TRUE(leadsTo(nameThroughCallingThread(here.get()), here.get())) << "and outside it";
}

} // namespace
} // namespace rized::test
