// What the door gives each purpose at each name that a member may have arranged, with hard links protected and not.
#include "base/file_door.h"

#include "base/file.h"
#include "base/private_directory.h"
#include "base/text.h"

#include "support/accounts_mount.h"
#include "support/at_once.h"
#include "support/files.h"
#include "support/kernel_setting.h"
#include "support/local_accounts.h"
#include "support/outsider.h"
#include "support/permission_events.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/fanotify.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace rized::test {
namespace {

using namespace std::literals;

bool carriesTheMark(const std::string& path)
{
    char value = 0;
    return ::getxattr(path.c_str(), "trusted.rized.written", &value, sizeof value) == 1 && value == '1';
}

// Root's file, whose first name is written over, so that `name` is the only one left, as a member's second name is
// once root writes a new file over the first.
void putOutlivedName(const std::string& name)
{
    putFile("roots/first", "outlived");
    shell("chmod 600 roots/first; ln roots/first " + name +
          "; echo new >roots/first.new; mv roots/first.new roots/first");
}

// The names, in "groups", a folder that the groups may write, and in "roots", root's alone.
void arrangeNames()
{
    addLocalAccounts();
    shell("mkdir -p roots groups; chmod 775 groups");
    putFile("roots/own", "root's");
    putFile("groups/own", "root's");
    putFile("groups/open", "anyone's");
    putFile("groups/marked", "the library's");
    putFile("roots/other", "root's");
    putFile("groups/denied", "not the outsider's");
    shell("chmod 600 roots/own groups/own groups/marked roots/other; chmod 644 groups/open groups/denied");
    shell("setfacl -m u:"s + kOutsider + ":--- groups/denied");
    const char mark = '1';
    ASSERT_EQ(::setxattr("groups/marked", "trusted.rized.written", &mark, 1, 0), 0);
    shell("ln -s ../roots/own groups/link; chown -h "s + kMember + " groups/link");
    shell("mkfifo groups/fifo; mkdir groups/directory; ln roots/other groups/second");
    putOutlivedName("groups/outlived");
    // Root's own link, which a member may have moved here from another of the groups' folders.
    shell("ln -s ../roots/own groups/roots-link");
}

const std::array kNames{"roots/own",       "groups/own",    "groups/open",      "groups/marked",
                        "groups/link",     "groups/fifo",   "groups/directory", "groups/second",
                        "groups/outlived", "groups/denied", "groups/missing",   "groups/roots-link"};

using Door = std::function<DoorFile(const std::string&)>;

Door through(Purpose purpose)
{
    return [purpose](const std::string& name) { return openThroughDoor(purpose, name); };
}

DoorFile appendingTo(const std::string& name)
{
    return appendThroughDoor(name, 0640);
}

// What a new file at the name leaves as it was: the file that a link there led to, and a second name's other file.
void expectNothingElseChanged(const std::string& name)
{
    EXPECT_EQ(fileText("roots/other"), "root's") << name << ": the other name's file is left as it was";
    if (name != "roots/own") {
        EXPECT_EQ(fileText("roots/own"), "root's") << name << ": what a link led to is left as it was";
    }
}

// The new file of root's that the door wrote at the name, opened, or why it wrote none.
DoorFile standingAt(const std::string& name, const DoorOutcome& written)
{
    if (!written)
        return DoorFile{.refusal = written.refusal, .judged = written.judged};
    expectNothingElseChanged(name);
    return DoorFile{.file = Descriptor::open(name, O_RDONLY | O_NOFOLLOW)};
}

// A caller's file written at the name.
DoorFile writtenAt(const std::string& name)
{
    return standingAt(name, writeThroughDoor(name, bytesOf("written"sv), 0644));
}

// A copy of a file that was read elsewhere, written at the name as the grant's copy and the import write theirs.
DoorFile copiedTo(const std::string& name)
{
    struct stat read {};
    EXPECT_EQ(::stat("roots/other", &read), 0);
    return standingAt(name, writeCopyThroughDoor(name, bytesOf("copied"sv), 0644, read, Mark::WrittenHere));
}

// A new file made at the name, in place of whatever stood there, as a dump is made.
DoorFile madeAt(const std::string& name)
{
    DoorFile made = createThroughDoor(name, 0600, Existing::Replaced);
    if (made)
        expectNothingElseChanged(name);
    return made;
}

// What the door gave: "file" for the file that stood at the name, "+mark" where its copy may carry the mark, "copy"
// for a new file of root's with its content at the name, "new" for a new empty one, or the refusal's errno.
std::string outcomeOf(const Door& open, const std::string& name)
{
    struct stat before {};
    const bool stood = ::stat(name.c_str(), &before) == 0 || ::lstat(name.c_str(), &before) == 0;
    errno = 0;
    const DoorFile door = open(name);
    if (!door) {
        const int reason = errno;
        EXPECT_NE(door.refusal, nullptr) << name;
        // A missing name is no verdict, nor is a directory that the kernel will not let a written file replace.
        EXPECT_EQ(door.judged, reason != ENOENT && reason != EISDIR) << name << ": what stands there is judged";
        return strerrorname_np(reason);
    }
    struct stat opened {};
    struct stat now {};
    EXPECT_EQ(::fstat(door.file.get(), &opened), 0);
    EXPECT_TRUE(::stat(name.c_str(), &now) == 0 || ::lstat(name.c_str(), &now) == 0);
    if (stood && opened.st_ino == before.st_ino)
        return door.copyMark == Mark::WrittenHere ? "file+mark" : "file";
    EXPECT_EQ(opened.st_ino, now.st_ino) << name << ": the new file stands at the name";
    EXPECT_EQ(opened.st_uid, 0U) << name;
    EXPECT_EQ(opened.st_nlink, 1U) << name;
    EXPECT_EQ(carriesTheMark(name), name.starts_with("groups/")) << name << ": marked in a folder of the groups' alone";
    return opened.st_size == 0 ? "new" : "copy";
}

std::string outcomeOf(Purpose purpose, const std::string& name)
{
    return outcomeOf(through(purpose), name);
}

struct Row {
    Door open;
    const char* what;
    // For each of kNames: what the door gives where hard links are unprotected, and where they are protected.
    std::array<std::pair<const char*, const char*>, kNames.size()> outcomes;
};

// clang-format off
const Row kTable[] = {
    {through(Purpose::ReadForCaller), "read for a caller", {{
        {"file", "file"}, {"EACCES", "file"}, {"file", "file"}, {"file", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"EINVAL", "EINVAL"}, {"EACCES", "file"}, {"EACCES", "file"}, {"EACCES", "file"},
        {"ENOENT", "ENOENT"}, {"ELOOP", "file"}}}},
    {through(Purpose::Send), "send", {{
        {"EACCES", "file"}, {"EACCES", "file"}, {"file", "file"}, {"EACCES", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"EINVAL", "EINVAL"}, {"EMLINK", "EMLINK"}, {"EACCES", "file"}, {"EACCES", "file"},
        {"ENOENT", "ENOENT"}, {"ELOOP", "ELOOP"}}}},
    {through(Purpose::SendOrWrittenHere), "send, or what the library wrote", {{
        {"EACCES", "file"}, {"EACCES", "file"}, {"file", "file"}, {"file", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"EINVAL", "EINVAL"}, {"EMLINK", "EMLINK"}, {"EACCES", "file"}, {"EACCES", "file"},
        {"ENOENT", "ENOENT"}, {"ELOOP", "ELOOP"}}}},
    {through(Purpose::CopyIn), "copy in", {{
        {"file+mark", "file+mark"}, {"EACCES", "file+mark"}, {"file+mark", "file+mark"}, {"file+mark", "file+mark"},
        {"ELOOP", "ELOOP"}, {"EINVAL", "EINVAL"}, {"EINVAL", "EINVAL"}, {"EACCES", "file"}, {"EACCES", "file+mark"},
        {"EACCES", "file+mark"}, {"ENOENT", "ENOENT"}, {"ELOOP", "file+mark"}}}},
    {through(Purpose::GiveEntries), "give entries", {{
        {"file", "file"}, {"EACCES", "file"}, {"copy", "file"}, {"file", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"file", "file"}, {"EMLINK", "EMLINK"}, {"EACCES", "file"}, {"EACCES", "file"},
        {"ENOENT", "ENOENT"}, {"ELOOP", "file"}}}},
    {through(Purpose::GiveEntriesAtName), "give entries at the name itself", {{
        {"file", "file"}, {"EACCES", "file"}, {"copy", "file"}, {"file", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"file", "file"}, {"EMLINK", "EMLINK"}, {"EACCES", "file"}, {"EACCES", "file"},
        {"ENOENT", "ENOENT"}, {"ELOOP", "ELOOP"}}}},
    {through(Purpose::GiveEntriesToLockFile), "give a lock file entries", {{
        {"file", "file"}, {"new", "new"}, {"new", "new"}, {"new", "new"}, {"new", "new"},
        {"new", "new"}, {"new", "new"}, {"new", "new"}, {"new", "new"}, {"new", "new"},
        {"new", "new"}, {"new", "file"}}}},
    {through(Purpose::Lock), "lock", {{
        {"file", "file"}, {"new", "new"}, {"new", "new"}, {"new", "new"}, {"new", "new"},
        {"new", "new"}, {"new", "new"}, {"new", "new"}, {"new", "new"}, {"new", "new"},
        {"new", "new"}, {"new", "file"}}}},
    {through(Purpose::TakeEntries), "take entries", {{
        {"file", "file"}, {"file", "file"}, {"file", "file"}, {"file", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"file", "file"}, {"EMLINK", "EMLINK"}, {"file", "file"}, {"file", "file"},
        {"ENOENT", "ENOENT"}, {"ELOOP", "file"}}}},
    {through(Purpose::TakeEntriesAtName), "take entries at the name itself", {{
        {"file", "file"}, {"file", "file"}, {"file", "file"}, {"file", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"file", "file"}, {"EMLINK", "EMLINK"}, {"file", "file"}, {"file", "file"},
        {"ENOENT", "ENOENT"}, {"ELOOP", "ELOOP"}}}},
    {writtenAt, "write for a caller", {{
        {"copy", "copy"}, {"copy", "copy"}, {"copy", "copy"}, {"copy", "copy"}, {"copy", "copy"},
        {"copy", "copy"}, {"EISDIR", "EISDIR"}, {"copy", "copy"}, {"copy", "copy"}, {"copy", "copy"},
        {"copy", "copy"}, {"copy", "copy"}}}},
    {copiedTo, "write a copy", {{
        {"copy", "copy"}, {"copy", "copy"}, {"copy", "copy"}, {"copy", "copy"}, {"copy", "copy"},
        {"copy", "copy"}, {"EISDIR", "EISDIR"}, {"copy", "copy"}, {"copy", "copy"}, {"copy", "copy"},
        {"copy", "copy"}, {"copy", "copy"}}}},
    {madeAt, "make a new file", {{
        {"new", "new"}, {"new", "new"}, {"new", "new"}, {"new", "new"}, {"new", "new"},
        {"new", "new"}, {"EISDIR", "EISDIR"}, {"new", "new"}, {"new", "new"}, {"new", "new"},
        {"new", "new"}, {"new", "new"}}}},
    {appendingTo, "append to a log", {{
        {"file", "file"}, {"new", "file"}, {"copy", "file"}, {"file", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"EINVAL", "EINVAL"}, {"EMLINK", "EMLINK"}, {"new", "file"}, {"new", "file"},
        {"new", "new"}, {"ELOOP", "file"}}}},
};
// clang-format on

TEST(FileDoor, GivesEachPurposeWhatItsRowSays)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    for (const bool protectedLinks : {false, true}) {
        setting.set(protectedLinks ? "1" : "0");
        for (const Row& row : kTable) {
            for (size_t name = 0; name < kNames.size(); ++name) {
                shell("rm -rf roots groups");
                arrangeNames();
                const auto [unprotected, protectedOutcome] = row.outcomes.at(name);
                EXPECT_EQ(outcomeOf(row.open, kNames.at(name)), protectedLinks ? protectedOutcome : unprotected)
                    << row.what << ", " << kNames.at(name) << (protectedLinks ? ", protected" : ", unprotected");
            }
        }
    }
}

// A link of root's at the last name leads to the file that it names, and that file's own folder decides. Where hard
// links are unprotected, root's link in a folder of the groups' may be a member's name for it that outlived root's
// own, so only one in a folder of root's is followed there: a member's outlived name of root's link to a file that
// only root may read gives nothing.
TEST(FileDoor, JudgesTheFileThatRootsLinkLeadsTo)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    arrangeNames();
    shell("ln -s ../roots/own groups/roots-link; ln -s own roots/to-groups; ln -s ../groups/own roots/into-groups");
    shell("ln -s ../roots/own roots/first-link; ln roots/first-link groups/outlived-link; rm roots/first-link");
    for (const auto& [purpose, taken] : {std::pair{Purpose::ReadForCaller, "file"}, {Purpose::CopyIn, "file+mark"}}) {
        EXPECT_EQ(outcomeOf(purpose, "roots/to-groups"), taken) << static_cast<int>(purpose);
        EXPECT_EQ(outcomeOf(purpose, "roots/into-groups"), "EACCES") << static_cast<int>(purpose);
        EXPECT_EQ(outcomeOf(purpose, "groups/roots-link"), "ELOOP") << static_cast<int>(purpose);
        EXPECT_EQ(outcomeOf(purpose, "groups/outlived-link"), "ELOOP") << static_cast<int>(purpose);
    }
    EXPECT_EQ(outcomeOf(Purpose::Send, "groups/roots-link"), "ELOOP") << "what is sent is taken as it stands";
    setting.set("1");
    EXPECT_EQ(outcomeOf(Purpose::ReadForCaller, "groups/roots-link"), "file");
    EXPECT_EQ(outcomeOf(Purpose::CopyIn, "groups/roots-link"), "file+mark");
}

// A lock file holds nothing: root's empty one stands, in a folder of root's, one that the library marked, or wherever
// hard links are protected; a missing one is made where root's link leads. In a folder of root's alone, what the
// groups' entries let a member write into root's lock file leaves it standing, as another process may hold it; and
// wherever it stands, so does a second name that she gives root's lock file.
TEST(FileDoor, KeepsOnlyAnEmptyLockFileOfRoots)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    shell("mkdir -p roots groups elsewhere; chmod 775 groups; touch roots/lock groups/lock groups/marked");
    const char mark = '1';
    ASSERT_EQ(::setxattr("groups/marked", "trusted.rized.written", &mark, 1, 0), 0);
    shell("ln -s ../elsewhere/lock roots/missing");
    EXPECT_EQ(outcomeOf(Purpose::GiveEntriesToLockFile, "roots/lock"), "file");
    shell("echo written >roots/lock; echo written >groups/marked");
    EXPECT_EQ(outcomeOf(Purpose::Lock, "roots/lock"), "file");
    EXPECT_EQ(outcomeOf(Purpose::Lock, "groups/marked"), "new") << "a member may have moved root's file there";
    EXPECT_EQ(outcomeOf(Purpose::GiveEntriesToLockFile, "groups/marked"), "file");
    EXPECT_EQ(outcomeOf(Purpose::GiveEntriesToLockFile, "groups/lock"), "new");
    // A directory goes, with what it holds, but for what is mounted in it, which stays in root's directory until
    // the next use of the folder finds it there free.
    shell("mkdir -p groups/held/inner groups/held/mounted; touch groups/held/inner/file; chown -R " +
          std::to_string(kOutsiderId) + " groups/held");
    ASSERT_EQ(::mount("tmpfs", "groups/held/mounted", "tmpfs", 0, "size=64k"), 0);
    putFile("groups/held/mounted/file", "on another mount");
    const Descriptor mounted = Descriptor::open("groups/held/mounted", O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(outcomeOf(Purpose::Lock, "groups/held"), "new");
    EXPECT_EQ(fileText(formatText("/proc/self/fd/%d/file", mounted.get())), "on another mount");
    EXPECT_EQ(shell("cd groups && find . -name inner | wc -l"), "0\n");
    ASSERT_EQ(::umount2(formatText("/proc/self/fd/%d", mounted.get()).c_str(), MNT_DETACH), 0);
    shell("mkdir groups/again");
    EXPECT_EQ(outcomeOf(Purpose::Lock, "groups/again"), "new");
    EXPECT_EQ(shell("ls -A groups"), "again\nheld\nlock\nmarked\n");
    // The lock file that the door took is known as one from then on: a second name that a member gives it elsewhere, as
    // the groups' entries let her, splits no lock, and it keeps its entries. Another file of root's with a second name
    // is no lock file of the library's, and a new one takes its place.
    shell("ln roots/lock elsewhere/second; touch roots/other; ln roots/other elsewhere/other");
    EXPECT_EQ(outcomeOf(Purpose::Lock, "roots/lock"), "file");
    EXPECT_EQ(outcomeOf(Purpose::GiveEntriesToLockFile, "roots/lock"), "file");
    EXPECT_EQ(outcomeOf(Purpose::Lock, "roots/other"), "new");
    setting.set("1");
    shell("touch groups/other");
    EXPECT_EQ(outcomeOf(Purpose::GiveEntriesToLockFile, "groups/other"), "file");
    ASSERT_TRUE(openThroughDoor(Purpose::GiveEntriesToLockFile, "roots/missing"));
    EXPECT_EQ(shell("stat -c %F elsewhere/lock; stat -c %F roots/missing"), "regular empty file\nsymbolic link\n");
}

// Only what the table refuses at a lock file's name is replaced. Root's lock file there that the system merely fails to
// open (here every open of it is refused, as a security module may refuse one) stays at the name, since another
// process of root's may hold it, and the failure is given back as the system gave it.
TEST(FileDoor, KeepsALockFileThatMerelyFailedToOpen)
{
    shell("mkdir -p roots; touch roots/lock");
    const Descriptor held = Descriptor::open("roots/lock", O_RDONLY);
    ASSERT_TRUE(held);
    ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
    struct stat locked {};
    ASSERT_EQ(::fstat(held.get(), &locked), 0);
    const PermissionEvents refused{"roots/lock", FAN_OPEN_PERM, [](const Descriptor&) { return false; }};
    if (!refused.watching())
        GTEST_SKIP() << "no open-permission events here";
    for (const Purpose purpose : {Purpose::Lock, Purpose::GiveEntriesToLockFile}) {
        errno = 0;
        const DoorFile door = openThroughDoor(purpose, "roots/lock");
        EXPECT_FALSE(door) << static_cast<int>(purpose);
        EXPECT_EQ(errno, EPERM) << static_cast<int>(purpose);
        EXPECT_FALSE(door.judged) << static_cast<int>(purpose);
        struct stat standing {};
        ASSERT_EQ(::stat("roots/lock", &standing), 0);
        EXPECT_EQ(standing.st_ino, locked.st_ino) << static_cast<int>(purpose) << ": the held lock file stands";
    }
}

// What a directory at a lock file's name held is removed only as far as the process's share reaches, as its account
// may keep filling it through a descriptor that it holds: the rest waits in root's directory for a later process.
TEST(FileDoor, RemovesOfWhatWentAsideOnlyTheProcesssShare)
{
    const int planted = kMostRemovedByAProcess + 500;
    shell("mkdir -p groups/big; chmod 775 groups; cd groups/big && seq " + std::to_string(planted) + " | xargs touch");
    EXPECT_EQ(outcomeOf(Purpose::Lock, "groups/big"), "new");
    const int left = std::stoi(shell("find groups -mindepth 2 -type f | wc -l"));
    EXPECT_GT(left, 0);
    EXPECT_LT(left, planted);
}

// The door never opens what it refuses, so a FIFO that no one writes holds no one up, and a lease that another
// account holds is never waited for.
TEST(FileDoor, NeverWaitsOnWhatStandsAtTheName)
{
    shell("mkfifo fifo");
    for (const Purpose purpose : {Purpose::ReadForCaller, Purpose::CopyIn, Purpose::GiveEntries, Purpose::TakeEntries})
        EXPECT_EQ(outcomeOf(purpose, "fifo"), "EINVAL");
}

// Where the system fails the door, nothing at the name was judged, and errno says what failed.
TEST(FileDoor, TellsAFailureOfTheSystemFromARefusalOfTheTable)
{
    arrangeNames();
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit few = before;
    few.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    std::vector<Descriptor> taken;
    for (Descriptor more{::dup(0)}; more; more = Descriptor{::dup(0)})
        taken.push_back(std::move(more));
    std::map<std::string, std::pair<bool, int>> outcomes;
    for (const char* name : {"roots/own", "groups/link", "groups/second"}) {
        const DoorFile door = openThroughDoor(Purpose::Send, name);
        outcomes[name] = {door.judged, errno};
    }
    taken.clear();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    for (const auto& [name, outcome] : outcomes) {
        EXPECT_FALSE(outcome.first) << name;
        EXPECT_EQ(outcome.second, EMFILE) << name;
    }
    const DoorFile second = openThroughDoor(Purpose::Send, "groups/second");
    EXPECT_TRUE(second.judged);
    EXPECT_EQ(errno, EMLINK);
}

// A new file takes the name in place of what stood there only where asked, and never opens or follows it; only in a
// folder of the groups' does it carry the mark.
TEST(FileDoor, CreatesANewFileInPlaceOfWhatStoodOnlyWhereAsked)
{
    arrangeNames();
    EXPECT_FALSE(createThroughDoor("groups/link", 0644));
    EXPECT_EQ(errno, EEXIST);
    for (const char* name : {"groups/link", "groups/fifo", "groups/second", "roots/own"}) {
        const Descriptor made = createThroughDoor(name, 0644, Existing::Replaced).file;
        ASSERT_TRUE(made) << name;
        ASSERT_TRUE(made.writeAll(bytesOf(std::string_view{"dump"})));
        EXPECT_EQ(shell("stat -c '%F %h %U' "s + name), "regular file 1 root\n") << name;
        EXPECT_EQ(carriesTheMark(name), std::string_view{name}.starts_with("groups/")) << name;
    }
    EXPECT_EQ(fileText("roots/own"), "dump");
    EXPECT_EQ(fileText("roots/other"), "root's") << "the second name's other file is left as it was";
    EXPECT_FALSE(createThroughDoor("groups/directory", 0644, Existing::Replaced));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(createThroughDoor("groups/link/below", 0644, Existing::Replaced)) << "never through a member's link";
}

// A name goes, never what a link there leads to, and no name is reached through a member's link.
TEST(FileDoor, RemovesANameAndNeverWhatItLeadsTo)
{
    arrangeNames();
    shell("mkdir groups/directory/inner; touch roots/inner; ln -s ../roots groups/roots; chown -h "s + kMember +
          " groups/roots");
    EXPECT_TRUE(removeThroughDoor("groups/link"));
    EXPECT_EQ(fileText("roots/own"), "root's");
    EXPECT_FALSE(removeThroughDoor("groups/roots/inner"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_TRUE(fileExists("roots/inner"));
    EXPECT_FALSE(removeThroughDoor("groups/directory"));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(removeThroughDoor("groups/link"));
    EXPECT_EQ(errno, ENOENT);
}

// The names come in the directory's own order, as ls -U gives them, each with what stands at it, a link as itself; a
// directory reached through a member's link is never listed.
TEST(FileDoor, ListsWhatStandsInADirectoryAsItStands)
{
    arrangeNames();
    shell("ln -s ../roots groups/roots; chown -h "s + kMember + " groups/roots");
    const DoorListing listing = listThroughDoor("groups");
    ASSERT_TRUE(listing);
    std::string names;
    std::vector<std::string> listed;
    for (const DoorEntry& entry : *listing.entries) {
        names += entry.name + "\n";
        listed.push_back(entry.name + (S_ISLNK(entry.facts.st_mode) ? "@" : S_ISDIR(entry.facts.st_mode) ? "/" : ""));
    }
    EXPECT_EQ(names, shell("ls -AU groups")) << "in the directory's own order";
    std::ranges::sort(listed);
    EXPECT_THAT(listed, testing::ElementsAre("denied", "directory/", "fifo", "link@", "marked", "open", "outlived",
                                             "own", "roots-link@", "roots@", "second"));
    EXPECT_FALSE(listThroughDoor("groups/roots"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_FALSE(listThroughDoor("groups/open"));
    EXPECT_EQ(errno, ENOTDIR);
}

// A file system that an account mounted in the directory, which may never answer, is left out, never asked.
TEST(FileDoor, ListsADirectoryWithoutAskingWhatIsMountedInIt)
{
    ownMountNamespace();
    shell(
        "mkdir -p groups/directory; chmod 777 groups/directory; touch groups/file groups/other; chmod 666 groups/file");
    const AccountsMount directory{AccountsMount::Kind::Silent, "groups/directory"};
    const AccountsMount file{AccountsMount::Kind::Silent, "groups/file"};
    std::string listed;
    promptly([&] {
        for (const DoorEntry& entry : listThroughDoor("groups").entries.value_or(std::vector<DoorEntry>{}))
            listed += entry.name + " ";
        return 0U;
    });
    EXPECT_EQ(listed, "other ");
}

// An account may mount a file system of its own over a directory or a file that it may write, where fusermount3 lets
// it: one that never answers would hold whoever asks it, and one that answers says what it likes of its files, such as
// that a link in it is root's. The door enters neither on any road, and says so; a file system that root mounted is
// walked as any other.
TEST(FileDoor, NeverEntersAFileSystemThatAnAccountMounted)
{
    ownMountNamespace();
    shell("mkdir -p groups/directory groups/answering roots/mounted; chmod 775 groups; touch groups/file; "
          "echo -n \"root's\" >roots/own");
    const AccountsMount file{AccountsMount::Kind::Silent, "groups/file"};
    const AccountsMount directory{AccountsMount::Kind::Silent, "groups/directory"};
    const AccountsMount answering{"groups/answering", "own", std::filesystem::absolute("roots/own")};
    ASSERT_EQ(::mount("tmpfs", "roots/mounted", "tmpfs", 0, nullptr), 0) << std::strerror(errno);
    putFile("roots/mounted/own", "root's");
    const auto refusal = [](const DoorFile& door) {
        return door ? "opened" : std::string{door.judged ? "judged " : ""} + strerrorname_np(errno);
    };
    promptly([&] {
        for (const char* name : {"groups/file", "groups/directory/below", "groups/answering/own"}) {
            for (const Purpose purpose : {Purpose::ReadForCaller, Purpose::Send, Purpose::SendOrWrittenHere,
                                          Purpose::CopyIn, Purpose::GiveEntries, Purpose::TakeEntries})
                EXPECT_EQ(refusal(openThroughDoor(purpose, name)), "judged EXDEV") << name << static_cast<int>(purpose);
            EXPECT_EQ(refusal(appendThroughDoor(name, 0640)), "judged EXDEV") << name;
        }
        EXPECT_FALSE(openThroughDoor(Purpose::Lock, "groups/file")) << "no new lock file can take the name";
        EXPECT_FALSE(writeThroughDoor("groups/directory/below", bytesOf("written"sv), 0644));
        EXPECT_EQ(errno, EXDEV);
        EXPECT_FALSE(listThroughDoor("groups/answering"));
        EXPECT_EQ(errno, EXDEV);
        EXPECT_EQ(refusal(openThroughDoor(Purpose::ReadForCaller, "roots/mounted/own")), "opened");
        return 0U;
    });
}

// In a directory that only the administrators write, root's own file lends the new one its group, bits and entries;
// a member's file there, or anything but root's own file with one name, lends nothing.
TEST(FileDoor, WritesANewFileThatRootsOwnFileLendsItsRights)
{
    addLocalAccounts();
    shell("mkdir install; touch install/roots install/members; chgrp qvmuser install/roots; chmod 664 install/roots;"s +
          "setfacl -m g:qvmadmin:rw install/roots; chown "s + kMember + " install/members; chmod 666 install/members");
    ASSERT_TRUE(
        writeThroughDoor("install/roots", bytesOf(std::string_view{"new"}), 0600, Mark::None, Lend::RootsOwnFile));
    EXPECT_EQ(shell("stat -c '%U %G %a' install/roots; getfacl -cp install/roots | grep qvmadmin"),
              "root qvmuser 664\ngroup:qvmadmin:rw-\n");
    ASSERT_TRUE(
        writeThroughDoor("install/members", bytesOf(std::string_view{"new"}), 0600, Mark::None, Lend::RootsOwnFile));
    EXPECT_EQ(shell("stat -c '%U %G %a' install/members"), "root root 600\n");
    EXPECT_EQ(fileText("install/members"), "new");
}

// A log that the door makes is root's, with the log's mode less the umask, and takes what is appended at its end.
TEST(FileDoor, AppendsToALogOfRootsAndMakesAMissingOne)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    arrangeNames();
    for (const char* name : {"groups/missing", "roots/own"}) {
        const DoorFile log = appendThroughDoor(name, 0640);
        ASSERT_TRUE(log) << name;
        ASSERT_TRUE(log.file.writeAll(bytesOf(std::string_view{" line"}))) << name;
    }
    EXPECT_EQ(fileText("roots/own"), "root's line");
    EXPECT_EQ(fileText("groups/missing"), " line");
    EXPECT_EQ(shell("stat -c '%U %a' groups/missing"), "root 640\n");
    EXPECT_TRUE(carriesTheMark("groups/missing"));
    EXPECT_EQ(outcomeOf(appendingTo, "groups/missing"), "file") << "the library's own log stands from then on";
}

} // namespace
} // namespace rized::test
