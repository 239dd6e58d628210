// A member of a management group may take a lease on a file of theirs in a directory that the groups may write. An
// open of that file by root would then wait for the kernel's lease-break time, holding whatever root holds meanwhile;
// the library's opens there fail at once instead, as opens of a file that cannot be opened.
#include "../remote/secure_host.h"
#include "support/at_once.h"
#include "support/files.h"
#include "support/lease.h"
#include "wwn/log_file.h"
#include "wwn/state_file.h"

#include <rized/dumps.h>
#include <rized/security.h>

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <cstring>
#include <sys/stat.h>

namespace rized::test {
namespace {

const std::string kInstalled = "/usr/sbin/qvmanager/";

void putMembersFile(const std::string& path, ByteView content = bytesOf(std::string_view{"member's\n"}))
{
    putFile(path, content);
    ASSERT_EQ(::chown(path.c_str(), kMemberId, kMemberId), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
}

TEST(LeasedFile, HoldsUpNoTransferOfADump)
{
    putFile(kInstalled + "Dump/a.txt", "0123456789");
    putMembersFile(kInstalled + "Dump/leased.txt");
    const HeldLease lease{kInstalled + "Dump/leased.txt", kMemberId};
    char data[4];
    uint32_t length = sizeof data;
    uint32_t size = 0;

    EXPECT_EQ(promptly([&] { return CRM_GetDumpFile("leased.txt", 0, data, &length, &size); }), 178U);
    EXPECT_TRUE(lease.held()) << fileText("/proc/locks");
    length = sizeof data;
    ASSERT_EQ(promptly([&] { return CRM_GetDumpFile("a.txt", 0, data, &length, &size); }), 0U);
    EXPECT_EQ(std::string(data, ntohl(length)), "0123");
}

// A name change reads the changes that wait for a reboot while it holds the repository's lock.
TEST(LeasedFile, IsReadAsNoNameStateAtOnce)
{
    constexpr uint32_t kStoredBoard = 7;
    Bytes record(96);
    std::memcpy(record.data(), &kStoredBoard, sizeof kStoredBoard);
    putMembersFile(kInstalled + "RMRepository/wwnmgmt.dat", record);
    const auto storedBoard = [] {
        LogFile log;
        return ReadExecute(1, log).at(0).board;
    };
    ASSERT_EQ(storedBoard(), kStoredBoard);

    const HeldLease lease{kInstalled + "RMRepository/wwnmgmt.dat", kMemberId};
    EXPECT_EQ(promptly(storedBoard), kUnsetBoard);
    EXPECT_TRUE(lease.held()) << fileText("/proc/locks");
}

// Each of the four groups would otherwise wait for the lease in turn.
TEST(LeasedFile, IsLeftOutOfTheGroupsEntriesAtOnce)
{
    installAccounts();
    putFile(kInstalled + "jre/bin/java", "");
    putFile(kInstalled + "config/settings", "");
    putMembersFile(kInstalled + "config/leased");
    const HeldLease lease{kInstalled + "config/leased", kMemberId};

    EXPECT_EQ(promptly([] { return AddGroupPrivileges(); }), 0U);
    EXPECT_TRUE(lease.held()) << fileText("/proc/locks");
    EXPECT_EQ(shell("getfacl -cpE " + kInstalled + "config/leased"), "user::rw-\ngroup::r--\nother::r--\n\n");
    EXPECT_THAT(shell("getfacl -cpE " + kInstalled + "config/settings"), testing::HasSubstr("group:qvmuser:rw-"));
}

} // namespace
} // namespace rized::test
