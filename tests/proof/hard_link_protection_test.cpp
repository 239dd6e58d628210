// Where the kernel leaves hard links unprotected, a member of a management group can give any file of the host a
// second name in a directory that the groups may write. Once root writes a new file over the first name, as passwd
// writes /etc/shadow, the member's name is the old file's only one. So what goes on from those directories to a peer,
// to the groups, or into a file that anyone may read is there only what every account may read already. The setting
// is this test's own: a file stands over it.
#include "../remote/secure_host.h"
#include "base/descriptor.h"
#include "base/text.h"
#include "support/files.h"
#include "support/kernel_setting.h"
#include "support/local_accounts.h"
#include "wwn/log_file.h"
#include "wwn/state_file.h"

#include <rized/dumps.h>
#include <rized/security.h>

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rized::test {
namespace {

const std::string kInstalled = "/usr/sbin/qvmanager/";
constexpr uint32_t kStoredBoard = 7;
constexpr unsigned kOtto = 2003; // an account in none of the groups

// Whether the file's content went on by each road.
struct Road {
    const char* name;
    const char* path; // in the install directory
    bool (*passesOn)();
};

bool isSent()
{
    char data[16];
    uint32_t length = sizeof data;
    uint32_t size = 0;
    return CRM_GetDumpFile("stale.txt", 0, data, &length, &size) == 0 && ntohl(length) > 0;
}

bool isReadAsNameState()
{
    LogFile log;
    return ReadExecute(1, log).at(0).board == kStoredBoard;
}

bool getsTheGroupsEntries()
{
    EXPECT_EQ(AddGroupPrivileges(), 0U);
    return shell("getfacl -cpE " + kInstalled + "config/stale").find("group:qvmuser:") != std::string::npos;
}

// The name state's records go into a new file that carries the library's mark and may be sent on, so it reads only
// what could have been sent already, as the dump fetch does.
const Road kRoads[] = {
    {"the dump fetch", "Dump/stale.txt", isSent},
    {"the name state", "RMRepository/wwnmgmt.dat", isReadAsNameState},
    {"the groups' entries", "config/stale", getsTheGroupsEntries},
};

// One stored record of board kStoredBoard, in host order.
Bytes storedRecord()
{
    Bytes record(96);
    std::memcpy(record.data(), &kStoredBoard, sizeof kStoredBoard);
    return record;
}

// Root's file of this mode, and these access entries, at the name, which is its only name once its first has been
// written over.
void putStaleName(const std::string& path, mode_t mode, const std::string& entries = {})
{
    const std::string original = "/root/original";
    putFile(original, storedRecord());
    ASSERT_EQ(::chmod(original.c_str(), mode), 0);
    if (!entries.empty())
        shell("setfacl -m " + entries + " " + original);
    ::unlink(path.c_str());
    ASSERT_EQ(::link(original.c_str(), path.c_str()), 0) << path;
    putFile(original + ".new", "new");
    ASSERT_EQ(::rename((original + ".new").c_str(), original.c_str()), 0);
    struct stat facts {};
    ASSERT_EQ(::stat(path.c_str(), &facts), 0);
    ASSERT_EQ(facts.st_nlink, 1U);
}

struct Host {
    const char* setting; // what /proc/sys/fs/protected_hardlinks holds
    mode_t mode;         // of root's file
    const char* entries; // its access entries, if any
    bool passesOn;
};

void PrintTo(const Host& host, std::ostream* stream)
{
    *stream << '"' << host.setting << "\" " << std::oct << host.mode << ' ' << host.entries;
}

class HardLinkProtection : public testing::TestWithParam<Host> {};

TEST_P(HardLinkProtection, DecidesWhetherAFileThatNotEveryoneMayReadGoesOn)
{
    const Host& host = GetParam();
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", host.setting};
    installAccounts();
    addUser("otto", kOtto);
    putFile(kInstalled + "jre/bin/java", "");
    putFile(kInstalled + "Dump/.keep", "");
    putFile(kInstalled + "RMRepository/.keep", "");
    shell("chgrp qvmuser " + kInstalled + "RMRepository && chmod 770 " + kInstalled + "RMRepository");
    putFile(kInstalled + "config/.keep", "");

    for (const Road& road : kRoads) {
        putStaleName(kInstalled + road.path, host.mode, host.entries);
        EXPECT_EQ(road.passesOn(), host.passesOn) << road.name;
    }
}

// An administrator may change the setting while the host runs, and the next fetch follows it.
TEST(HardLinkProtection, IsReadForEachFile)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "1"};
    putFile(kInstalled + "Dump/.keep", "");
    putStaleName(kInstalled + "Dump/stale.txt", 0600);

    EXPECT_TRUE(isSent());
    setting.set("0");
    EXPECT_FALSE(isSent());
    setting.set("1");
    EXPECT_TRUE(isSent());
}

// Taking an entry away widens nothing, so one that was given while hard links were protected goes all the same.
TEST(HardLinkProtection, LeavesNoEntryThatWasGivenBefore)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "1"};
    installAccounts();
    putFile(kInstalled + "jre/bin/java", "");
    putFile(kInstalled + "config/settings", "");
    ASSERT_EQ(::chmod((kInstalled + "config/settings").c_str(), 0640), 0);
    const auto hasEntries = [] {
        return shell("getfacl -cpE " + kInstalled + "config/settings").find("group:qvmuser:") != std::string::npos;
    };
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    ASSERT_TRUE(hasEntries());

    setting.set("0");
    EXPECT_EQ(RemoveGroupPrivileges(), 0U);
    EXPECT_FALSE(hasEntries());
}

// A 0644 library of root's that a daemon maps is upgraded, as a package manager does it, while a member's second name
// for the old one stands in config/. The grant gives the groups' entries to a new file of root's with the same content
// at that name: what the member writes there never reaches the file that root still has open, which keeps its rights.
TEST(HardLinkProtection, TheGrantNeverOpensAFileThatRootDidNotMakeThere)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    installAccounts();
    putFile(kInstalled + "jre/bin/java", "");
    putFile(kInstalled + "config/.keep", "");
    const std::string name = kInstalled + "config/libshared.so";
    putFile("/root/libshared.so", "root's code");
    ASSERT_EQ(::chmod("/root/libshared.so", 0644), 0);
    const Descriptor mapped{::open("/root/libshared.so", O_RDONLY | O_CLOEXEC)};
    ASSERT_TRUE(mapped);
    // The member's name: the sandbox's kernel protects hard links, so root makes it.
    ASSERT_EQ(::link("/root/libshared.so", name.c_str()), 0);
    putFile("/root/libshared.so.new", "root's new code");
    ASSERT_EQ(::rename("/root/libshared.so.new", "/root/libshared.so"), 0);
    const std::string outside = formatText("/proc/%d/fd/%d", ::getpid(), mapped.get());
    const std::string rightsBefore = shell("stat -L -c '%u:%g %a' " + outside + "; getfacl -cnp " + outside);

    ASSERT_EQ(AddGroupPrivileges(), 0U);
    EXPECT_TRUE(userCan("ursula", "echo member >>" + name));
    EXPECT_TRUE(userCan("ursula", "cat " + name));

    EXPECT_EQ(mapped.readToEnd(), "root's code");
    EXPECT_EQ(shell("stat -L -c '%u:%g %a' " + outside + "; getfacl -cnp " + outside), rightsBefore);
    EXPECT_EQ(fileText(name), "root's codemember\n");
    EXPECT_EQ(shell("stat -c '%u:%g %h' " + name), "0:0 1\n");
    EXPECT_EQ(shell("getfacl -cp " + name + " | grep -v qvm"), "user::rw-\ngroup::r--\nmask::rw-\nother::r--\n\n");
}

// The removal takes only what the grant gives, and only where that widens nothing: an outside file that a member gave
// a name in config/ keeps every entry of its own, a deny entry of a management group's above all, and the mask.
TEST(HardLinkProtection, AnOutsideFileKeepsItsAccessListThroughTheRemoval)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    installAccounts();
    addUser("otto", kOtto);
    putFile(kInstalled + "jre/bin/java", "");
    putFile(kInstalled + "config/.keep", "");
    const std::string listed = kInstalled + "config/outside";
    putStaleName(listed, 0640, "u:otto:rw-,g:qvmuser:r--,m::r--");
    shell("setfacl -n -m g:users:--- " + listed);
    const std::string denied = kInstalled + "config/denied";
    putStaleName(denied, 0644, "g:qvmuser:---");
    ASSERT_FALSE(userCan("ursula", "cat " + denied));
    const std::string lists = shell("getfacl -cnp " + listed + " " + denied);
    ASSERT_THAT(lists, testing::HasSubstr("user:2003:rw-\t#effective:r--"));

    ASSERT_EQ(RemoveGroupPrivileges(), 0U);
    EXPECT_EQ(shell("getfacl -cnp " + listed + " " + denied), lists);
    EXPECT_FALSE(userCan("ursula", "cat " + denied));
}

// What the grant gave, the removal takes away, and the file is as it was before.
TEST(HardLinkProtection, TheRemovalTakesWhatTheGrantGave)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    installAccounts();
    putFile(kInstalled + "jre/bin/java", "");
    putFile(kInstalled + "config/settings", "root's");
    ASSERT_EQ(::chmod((kInstalled + "config/settings").c_str(), 0644), 0);
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    ASSERT_TRUE(userCan("ursula", "echo more >>" + kInstalled + "config/settings"));

    ASSERT_EQ(RemoveGroupPrivileges(), 0U);
    EXPECT_EQ(shell("getfacl -cp " + kInstalled + "config/settings"), "user::rw-\ngroup::r--\nother::r--\n\n");
    EXPECT_FALSE(userCan("ursula", "echo more >>" + kInstalled + "config/settings"));
}

// An older install left misc/ open, and a member put a link to an outside file at one lock file's name and a second
// name of another at the other's. The grant gives the groups' entries to new lock files of root's in their place, and
// neither outside file gains an entry; misc/ is then closed to its group as well as to the others.
TEST(HardLinkProtection, TheGrantGivesTheLockFilesNamesToNewLockFiles)
{
    for (const char* protection : {"0", "1"}) {
        const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", protection};
        installAccounts();
        const std::string misc = kInstalled + "misc/";
        shell("rm -rf " + misc + " /root/outside /root/library; mkdir -p " + misc + "; chmod 777 " + misc);
        putFile("/root/outside", "secret");
        putFile("/root/library", "code");
        shell("chmod 600 /root/outside; chmod 644 /root/library");
        putLink("/root/outside", misc + "lockFile.sem", kMemberId);
        ASSERT_EQ(::link("/root/library", (misc + "hbahost_lock.sem").c_str()), 0);
        const std::string before = shell("getfacl -cn /root/outside /root/library");

        ASSERT_EQ(AddGroupPrivileges(), 0U) << protection;
        EXPECT_EQ(shell("getfacl -cn /root/outside /root/library"), before) << protection;
        EXPECT_EQ(shell("stat -c '%F %u %h' " + misc + "lockFile.sem " + misc + "hbahost_lock.sem"),
                  "regular empty file 0 1\nregular empty file 0 1\n")
            << protection;
        EXPECT_THAT(shell("getfacl -cp " + misc + "lockFile.sem"), testing::HasSubstr("group:qvmuser:rw-"));
        EXPECT_EQ(shell("stat -c %a " + misc), "750\n") << "the group bits show the mask of the groups' entries";
        EXPECT_EQ(shell("getfacl -cp " + misc + " | grep -v qvm"), "user::rwx\ngroup::---\nmask::r-x\nother::---\n\n");
    }
}

// The empty setting stands for one that says nothing, which protects nothing. An entry that shuts one account out
// makes a file that not everyone may read, whatever its mode says.
const Host kHosts[] = {
    {"0", 0600, "", false},
    {"0", 0640, "", false},
    {"0", 0644, "", true},
    {"0", 0644, "u:otto:---", false},
    {"0", 0644, "g:users:-w-", false},
    {"0", 0644, "u:otto:r--", true},
    {"", 0600, "", false},
    {"1", 0600, "", true},
    {"1", 0644, "", true},
    {"1", 0644, "u:otto:---", true},
};

INSTANTIATE_TEST_SUITE_P(On, HardLinkProtection, testing::ValuesIn(kHosts));

} // namespace
} // namespace rized::test
