// What the door gives each purpose at each name that a member may have arranged, with hard links protected and not.
#include "base/file_door.h"

#include "support/files.h"
#include "support/kernel_setting.h"
#include "support/local_accounts.h"

#include <gmock/gmock.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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

// The names, in "shared", a folder that the groups may write, and in "roots", root's alone.
void arrangeNames()
{
    addLocalAccounts();
    shell("mkdir -p roots shared; chmod 775 shared");
    putFile("roots/own", "root's");
    putFile("shared/own", "root's");
    putFile("shared/open", "anyone's");
    putFile("shared/marked", "the library's");
    putFile("roots/other", "root's");
    putFile("shared/denied", "not the outsider's");
    shell("chmod 600 roots/own shared/own shared/marked roots/other; chmod 644 shared/open shared/denied");
    shell("setfacl -m u:"s + kOutsider + ":--- shared/denied");
    const char mark = '1';
    ASSERT_EQ(::setxattr("shared/marked", "trusted.rized.written", &mark, 1, 0), 0);
    shell("ln -s ../roots/own shared/link; chown -h "s + kMember + " shared/link");
    shell("mkfifo shared/fifo; mkdir shared/directory; ln roots/other shared/second");
    putOutlivedName("shared/outlived");
}

const std::array kNames{"roots/own",   "shared/own",       "shared/open",   "shared/marked",   "shared/link",
                        "shared/fifo", "shared/directory", "shared/second", "shared/outlived", "shared/denied"};

// What the door gave: "file" for the file that stood at the name, "+mark" where its copy may carry the mark, "copy"
// for a new file of root's with its content at the name, "new" for a new empty one, or the refusal's errno.
std::string outcomeOf(Purpose purpose, const std::string& name)
{
    struct stat before {};
    const bool stood = ::stat(name.c_str(), &before) == 0 || ::lstat(name.c_str(), &before) == 0;
    errno = 0;
    const DoorFile door = openThroughDoor(purpose, name);
    if (!door) {
        EXPECT_NE(door.refusal, nullptr) << name;
        return strerrorname_np(errno);
    }
    struct stat opened {};
    struct stat now {};
    EXPECT_EQ(::fstat(door.file.get(), &opened), 0);
    EXPECT_TRUE(::stat(name.c_str(), &now) == 0 || ::lstat(name.c_str(), &now) == 0);
    if (stood && opened.st_ino == before.st_ino)
        return door.copyMark == Mark::WrittenHere ? "file+mark" : "file";
    EXPECT_EQ(opened.st_ino, now.st_ino) << name << ": the new file stands at the name";
    EXPECT_EQ(opened.st_uid, 0U) << name;
    EXPECT_EQ(carriesTheMark(name), name.starts_with("shared/")) << name << ": marked in a folder of the groups' alone";
    return opened.st_size == 0 ? "new" : "copy";
}

struct Row {
    Purpose purpose;
    const char* what;
    // For each of kNames: what the door gives where hard links are unprotected, and where they are protected.
    std::array<std::pair<const char*, const char*>, kNames.size()> outcomes;
};

// clang-format off
const Row kTable[] = {
    {Purpose::ReadForCaller, "read for a caller", {{
        {"file", "file"}, {"EACCES", "file"}, {"file", "file"}, {"file", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"EINVAL", "EINVAL"}, {"EACCES", "file"}, {"EACCES", "file"}, {"EACCES", "file"}}}},
    {Purpose::Send, "send", {{
        {"EACCES", "file"}, {"EACCES", "file"}, {"file", "file"}, {"EACCES", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"EINVAL", "EINVAL"}, {"EMLINK", "EMLINK"}, {"EACCES", "file"}, {"EACCES", "file"}}}},
    {Purpose::SendOrWrittenHere, "send, or what the library wrote", {{
        {"EACCES", "file"}, {"EACCES", "file"}, {"file", "file"}, {"file", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"EINVAL", "EINVAL"}, {"EMLINK", "EMLINK"}, {"EACCES", "file"}, {"EACCES", "file"}}}},
    {Purpose::CopyIn, "copy in", {{
        {"file+mark", "file+mark"}, {"EACCES", "file+mark"}, {"file+mark", "file+mark"}, {"file+mark", "file+mark"},
        {"ELOOP", "ELOOP"}, {"EINVAL", "EINVAL"}, {"EINVAL", "EINVAL"}, {"EACCES", "file"}, {"EACCES", "file+mark"},
        {"EACCES", "file+mark"}}}},
    {Purpose::GiveEntries, "give entries", {{
        {"file", "file"}, {"EACCES", "file"}, {"copy", "file"}, {"file", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"file", "file"}, {"EMLINK", "EMLINK"}, {"EACCES", "file"}, {"EACCES", "file"}}}},
    {Purpose::GiveEntriesToLockFile, "give a lock file entries", {{
        {"new", "new"}, {"new", "new"}, {"new", "new"}, {"new", "new"}, {"new", "new"},
        {"new", "new"}, {"EISDIR", "EISDIR"}, {"new", "new"}, {"new", "new"}, {"new", "new"}}}},
    {Purpose::TakeEntries, "take entries", {{
        {"file", "file"}, {"file", "file"}, {"file", "file"}, {"file", "file"}, {"ELOOP", "ELOOP"},
        {"EINVAL", "EINVAL"}, {"file", "file"}, {"EMLINK", "EMLINK"}, {"file", "file"}, {"file", "file"}}}},
};
// clang-format on

TEST(FileDoor, GivesEachPurposeWhatItsRowSays)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    for (const bool protectedLinks : {false, true}) {
        setting.set(protectedLinks ? "1" : "0");
        for (const Row& row : kTable) {
            for (size_t name = 0; name < kNames.size(); ++name) {
                shell("rm -rf roots shared");
                arrangeNames();
                const auto [unprotected, protectedOutcome] = row.outcomes.at(name);
                EXPECT_EQ(outcomeOf(row.purpose, kNames.at(name)), protectedLinks ? protectedOutcome : unprotected)
                    << row.what << ", " << kNames.at(name) << (protectedLinks ? ", protected" : ", unprotected");
            }
        }
    }
}

// A link of root's at the last name leads to the file that it names, and that file's own folder decides.
TEST(FileDoor, JudgesTheFileThatRootsLinkLeadsTo)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    arrangeNames();
    shell("ln -s ../roots/own shared/roots-link; ln -s own roots/to-shared; ln -s ../shared/own roots/into-shared");
    EXPECT_EQ(outcomeOf(Purpose::ReadForCaller, "shared/roots-link"), "file");
    EXPECT_EQ(outcomeOf(Purpose::ReadForCaller, "roots/into-shared"), "EACCES");
    EXPECT_EQ(outcomeOf(Purpose::Send, "shared/roots-link"), "ELOOP") << "what is sent is taken as it stands";
}

// A lock file holds nothing: root's empty one stands, in a folder of root's, one that the library marked, or wherever
// hard links are protected; a missing one is made where root's link leads.
TEST(FileDoor, KeepsOnlyAnEmptyLockFileOfRoots)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    shell("mkdir -p roots shared elsewhere; chmod 775 shared; touch roots/lock shared/lock shared/marked");
    const char mark = '1';
    ASSERT_EQ(::setxattr("shared/marked", "trusted.rized.written", &mark, 1, 0), 0);
    shell("ln -s ../elsewhere/lock roots/missing");
    EXPECT_EQ(outcomeOf(Purpose::GiveEntriesToLockFile, "roots/lock"), "file");
    EXPECT_EQ(outcomeOf(Purpose::GiveEntriesToLockFile, "shared/marked"), "file");
    EXPECT_EQ(outcomeOf(Purpose::GiveEntriesToLockFile, "shared/lock"), "new");
    setting.set("1");
    shell("touch shared/other");
    EXPECT_EQ(outcomeOf(Purpose::GiveEntriesToLockFile, "shared/other"), "file");
    ASSERT_TRUE(openThroughDoor(Purpose::GiveEntriesToLockFile, "roots/missing"));
    EXPECT_EQ(shell("stat -c %F elsewhere/lock; stat -c %F roots/missing"), "regular empty file\nsymbolic link\n");
}

// The door never opens what it refuses, so a FIFO that no one writes holds no one up, and a lease that another
// account holds is never waited for.
TEST(FileDoor, NeverWaitsOnWhatStandsAtTheName)
{
    shell("mkfifo fifo");
    for (const Purpose purpose : {Purpose::ReadForCaller, Purpose::CopyIn, Purpose::GiveEntries, Purpose::TakeEntries})
        EXPECT_EQ(outcomeOf(purpose, "fifo"), "EINVAL");
}

} // namespace
} // namespace rized::test
