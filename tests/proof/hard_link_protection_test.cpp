// Where the kernel leaves hard links unprotected, a member of a management group can give any file of the host a
// second name in a directory that the groups may write. Once root writes a new file over the first name, as passwd
// writes /etc/shadow, the member's name is the old file's only one. So what goes on from those directories to a peer,
// to the groups, or into a file that anyone may read is there only what every account may read already. The setting
// is this test's own: a file stands over it.
#include "../remote/secure_host.h"
#include "support/files.h"
#include "support/kernel_setting.h"
#include "wwn/log_file.h"
#include "wwn/state_file.h"

#include <rized/dumps.h>
#include <rized/security.h>

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace rized::test {
namespace {

const std::string kInstalled = "/usr/sbin/qvmanager/";
constexpr uint32_t kStoredBoard = 7;

// Whether the file's content went on by each road.
struct Road {
    const char* name;
    const char* path; // in the install directory
    bool (*passesOn)();
    bool takesRootsOwn; // root's own file in root's group goes on too: what it goes into lends no one anything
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

const Road kRoads[] = {
    {"the dump fetch", "Dump/stale.txt", isSent, false},
    {"the name state", "RMRepository/wwnmgmt.dat", isReadAsNameState, true},
    {"the groups' entries", "config/stale", getsTheGroupsEntries, false},
};

// One stored record of board kStoredBoard, in host order.
Bytes storedRecord()
{
    Bytes record(96);
    std::memcpy(record.data(), &kStoredBoard, sizeof kStoredBoard);
    return record;
}

// Root's file of this mode at the name, which is its only name once its first has been written over.
void putStaleName(const std::string& path, mode_t mode)
{
    const std::string original = "/root/original";
    putFile(original, storedRecord());
    ASSERT_EQ(::chmod(original.c_str(), mode), 0);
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
    bool passesOn;
};

void PrintTo(const Host& host, std::ostream* stream)
{
    *stream << '"' << host.setting << "\" " << std::oct << host.mode;
}

class HardLinkProtection : public testing::TestWithParam<Host> {};

TEST_P(HardLinkProtection, DecidesWhetherAFileThatNotEveryoneMayReadGoesOn)
{
    const Host& host = GetParam();
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", host.setting};
    installAccounts();
    putFile(kInstalled + "jre/bin/java", "");
    putFile(kInstalled + "Dump/.keep", "");
    putFile(kInstalled + "RMRepository/.keep", "");
    putFile(kInstalled + "config/.keep", "");

    for (const Road& road : kRoads) {
        putStaleName(kInstalled + road.path, host.mode);
        EXPECT_EQ(road.passesOn(), host.passesOn || road.takesRootsOwn) << road.name;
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

// The empty setting stands for one that says nothing, which protects nothing.
const Host kHosts[] = {
    {"0", 0600, false}, {"0", 0640, false}, {"0", 0644, true}, {"", 0600, false}, {"1", 0600, true}, {"1", 0644, true},
};

INSTANTIATE_TEST_SUITE_P(On, HardLinkProtection, testing::ValuesIn(kHosts));

} // namespace
} // namespace rized::test
