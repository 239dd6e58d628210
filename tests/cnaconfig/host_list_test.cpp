// The list of remote hosts.
#include "base/text.h"
#include "cnaconfig/host_entry.h"
#include "support/at_once.h"
#include "support/files.h"
#include "support/host.h"
#include "support/kernel_setting.h"
#include "support/lists.h"
#include "support/local_accounts.h"

#include <rized/rized.h>
#include <rized/security.h>

#include <filesystem>
#include <sys/stat.h>

namespace rized::test {
namespace {

constexpr const char* kList = "/usr/sbin/qvmanager/hbahosts.lst";

std::string line(std::string address, const std::string& name)
{
    address.resize(48, ' ');
    return address + "# " + name + "\n";
}

TEST(HostList, ALineIsTakenApart)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  10.0.0.5   # alpha more\n", "10.0.0.5|-|alpha"},
        {"[fe80::1]:8080 # h", "fe80::1|8080|h"},
        {"fe80::1 : 010 #\th", "fe80::1|8|h"},
        {"10.1.2.3:0x10", "10.1.2.3|16|"},
        {"10.1.2.3# lost", "10.1.2.3|-|"},
        {"# a comment", "# a comment|-|"},
        {"# note", "no entry"},
        {"[] # h", "no entry"},
        {"[fe80::1 # h", "no entry"},
        {"alpha.example # h", "no entry"},
    };
    for (const auto& [text, expected] : cases) {
        const auto entry = CRM_ParseHostFileEntry(text);
        const std::string port = entry && entry->port ? std::to_string(*entry->port) : "-";
        EXPECT_EQ(entry ? std::string{entry->address} + "|" + port + "|" + std::string{entry->name} : "no entry",
                  expected);
    }
}

TEST(HostList, AHostReplacesThoseWithItsAddressOrName)
{
    sim::installHost("empty");
    EXPECT_EQ(CRM_RemoveHostInHostFile(ipAddress("10.0.0.5"), "alpha"), 0U);
    EXPECT_FALSE(std::filesystem::exists(kList));

    putFile(kList, "# our hosts\n\n10.0.0.5 # alpha");
    EXPECT_EQ(CRM_AddOrReplaceHostInHostFile(ipAddress("10.0.0.5"), "alpha"), 0U);
    EXPECT_EQ(CRM_AddOrReplaceHostInHostFile(ipAddress("2001:db8::"), "beta"), 0U);
    EXPECT_EQ(fileText(kList), "# our hosts\n\n10.0.0.5 # alpha\n" + line("2001:db8::0", "beta"));

    EXPECT_EQ(CRM_AddOrReplaceHostInHostFile(ipAddress("10.0.0.5"), "beta"), 0U);
    EXPECT_EQ(CRM_AddOrReplaceHostInHostFile(ipAddress("10.0.0.6"), ""), 0U);
    EXPECT_EQ(fileText(kList), "# our hosts\n" + line("10.0.0.5", "beta") + line("10.0.0.6", ""));

    EXPECT_EQ(CRM_RemoveHostInHostFile(ipAddress("10.0.0.6"), ""), 0U);
    EXPECT_EQ(CRM_RemoveHostInHostFile(ipAddress("10.9.9.9"), "beta"), 0U);
    EXPECT_EQ(fileText(kList), "# our hosts\n");
}

TEST(HostList, ABadNameOrAFullDiskLeavesTheListAlone)
{
    sim::installHost("empty");
    ASSERT_EQ(CRM_AddOrReplaceHostInHostFile(ipAddress("10.0.0.5"), "alpha"), 0U);
    EXPECT_EQ(CRM_AddOrReplaceHostInHostFile(ipAddress("10.0.0.6"), "x\n10.6.6.6 # evil"), 1U);
    EXPECT_EQ(CRM_AddOrReplaceHostInHostFile(ipAddress("10.0.0.6"), std::string(980, 'x').c_str()), 1U);
    EXPECT_EQ(CRM_RemoveHostInHostFile(ipAddress("10.0.0.5"), nullptr), 4U);

    limitDisk("/usr/sbin/qvmanager", 0);
    EXPECT_EQ(CRM_AddOrReplaceHostInHostFile(ipAddress("10.0.0.6"), "alpha"), 1U);
    EXPECT_EQ(fileText(kList), line("10.0.0.5", "alpha"));
}

// A member's link or FIFO in its place is neither followed nor waited on. Root's link is read, and the new list then
// takes the name, so that root's file is never written through either.
TEST(HostList, IsReadThroughRootsLinkButNeverThroughAMembersNorFromAFifo)
{
    sim::installHost("empty");
    putFile("/root/hosts", line("10.0.0.5", "alpha"));
    const auto add = [] { return CRM_AddOrReplaceHostInHostFile(ipAddress("10.0.0.6"), "beta"); };
    for (const char* planted : {"ln -s /root/hosts", "mkfifo"}) {
        shell(formatText("%s %s; chown -h %u %s", planted, kList, kMemberId, kList));
        EXPECT_EQ(resultAtOnce(add, {kList}), 1U) << planted;
        std::filesystem::remove(kList);
    }

    putLink("/root/hosts", kList, kRootId);
    EXPECT_EQ(add(), 0U);
    EXPECT_EQ(shell(std::string{"stat -c %F "} + kList), "regular file\n");
    EXPECT_EQ(fileText(kList), line("10.0.0.5", "alpha") + line("10.0.0.6", "beta"));
    EXPECT_EQ(fileText("/root/hosts"), line("10.0.0.5", "alpha"));
}

// Where hard links are unprotected, an administrator may give any file of the host the list's name, and that name
// outlives the first once root writes a new file over it. The list would then go on with that file's content, marked
// as the library's own: it is read only where every account may read it, or where the library wrote it.
TEST(HostList, NeverTakesInAFileThatAMemberNamedWhereHardLinksAreUnprotected)
{
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    addLocalAccounts();
    sim::installHost("empty");
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    const auto add = [] { return CRM_AddOrReplaceHostInHostFile(ipAddress("10.0.0.6"), "beta"); };

    struct Stale {
        mode_t mode;
        RM_STATUS status;
    };
    for (const auto& [mode, status] : {Stale{0600, 1}, Stale{0640, 1}, Stale{0644, 0}}) {
        std::filesystem::remove(kList);
        putFile("/root/hosts", line("10.0.0.9", "secret"));
        ASSERT_EQ(::chmod("/root/hosts", mode), 0);
        std::filesystem::create_hard_link("/root/hosts", kList);
        putFile("/root/hosts.new", "new");
        std::filesystem::rename("/root/hosts.new", "/root/hosts");

        EXPECT_EQ(add(), status) << std::oct << mode;
        EXPECT_EQ(fileText(kList), line("10.0.0.9", "secret") + (status == 0 ? line("10.0.0.6", "beta") : ""))
            << std::oct << mode;
    }

    // The library's own list, which only root may read, is read as ever.
    std::filesystem::remove(kList);
    const mode_t before = ::umask(077);
    EXPECT_EQ(CRM_AddOrReplaceHostInHostFile(ipAddress("10.0.0.5"), "alpha"), 0U);
    EXPECT_EQ(add(), 0U);
    ::umask(before);
    EXPECT_EQ(fileText(kList), line("10.0.0.5", "alpha") + line("10.0.0.6", "beta"));
}

} // namespace
} // namespace rized::test
