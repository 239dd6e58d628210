// Logins through the real PAM, the four groups, and their access entries.
#include "base/file.h"
#include "base/text.h"
#include "secure_host.h"
#include "support/files.h"

#include <rized/security.h>

#include <gmock/gmock.h>

namespace rized::test {
namespace {

const std::string kInstalled = "/usr/sbin/qvmanager/";

RM_STATUS statusOf(const std::string& user, const std::string& password = kPassword)
{
    uint32_t group = 0;
    return RM_AuthenticateUser(user.c_str(), password.c_str(), &group);
}

// 0 for a user without a group.
uint32_t groupOf(const char* user)
{
    uint32_t group = 0;
    const RM_STATUS status = SM_AuthenticateUser(user, kPassword, &group);
    EXPECT_EQ(status, group == 0 ? 183U : 0U) << user;
    return group;
}

// The rights of the four groups, which must agree; empty when they have no entries.
std::string rightsOn(const std::string& path)
{
    const std::string entries = shell("getfacl -cEp '" + path + "' | sed -n 's/^group:qvm[a-z]*://p'");
    const std::string first = entries.substr(0, 4);
    EXPECT_EQ(entries, first + first + first + first) << path;
    return first.substr(0, 3);
}

TEST(Login, NeedsTheRightPasswordOfALiveAccount)
{
    installAccounts();
    addUser("open", 2010, ":::::::");
    addUser("expired", 2011, kPasswordHash + "::::::2:");
    addUser("locked", 2012, "!" + kPasswordHash + ":::::::");

    EXPECT_EQ(statusOf("ada"), 0U);
    EXPECT_EQ(statusOf("ada", "wrong"), 206U);
    EXPECT_EQ(statusOf("nobody"), 180U);
    for (const char* user : {"open", "expired", "locked"})
        EXPECT_EQ(statusOf(user), 206U) << user;

    EXPECT_EQ(statusOf(""), 165U);
    EXPECT_EQ(statusOf("ada", ""), 165U);
    EXPECT_EQ(statusOf(std::string(31, 'u'), std::string(63, 'p')), 180U);
    EXPECT_EQ(statusOf(std::string(32, 'u')), 165U);
    EXPECT_EQ(statusOf("ada", std::string(64, 'p')), 165U);
}

TEST(Login, FollowsWhateverThePamStackSays)
{
    installAccounts();
    const std::string account = "account required pam_unix.so\n";
    putFile("/etc/pam.d/passwd", "auth optional pam_echo.so Hello\nauth required pam_unix.so nodelay\n"
                                 "auth optional pam_echo.so Bye\n" +
                                     account);
    EXPECT_EQ(statusOf("ada"), 0U) << "three conversations";
    putFile("/etc/pam.d/passwd", "auth required pam_debug.so auth=cred_insufficient\n" + account);
    EXPECT_EQ(statusOf("ada"), 181U);
    putFile("/etc/pam.d/passwd", "auth required pam_debug.so auth=maxtries\n" + account);
    EXPECT_EQ(statusOf("ada"), 206U);
}

TEST(Groups, AreTakenInTheOrderOfTheUsersOwnList)
{
    installAccounts();
    putFile("/etc/group", "");
    unsigned userId = 2100;
    for (const char* user : {"both", "capitals", "local", "none"})
        addUser(user, ++userId);
    addGroup("staff", 3000, "both,none");
    addGroup("qvmuser", 3002, "both");
    addGroup("qvmadmin", 3004, "both,ada");
    addGroup("QVMLOCALADMIN", 3005, "capitals");
    addGroup("qvmlocaluser", 3006, "local,ada");

    EXPECT_EQ(groupOf("both"), 2U);
    EXPECT_EQ(groupOf("ada"), 4U);
    EXPECT_EQ(groupOf("capitals"), 3U);
    EXPECT_EQ(groupOf("local"), 1U);
    EXPECT_EQ(groupOf("none"), 0U);

    for (unsigned id = 4000; id < 4064; ++id)
        addGroup(formatText("other%u", id), id, "ada");
    EXPECT_EQ(groupOf("ada"), 1U) << "beyond 64 groups the member lists decide";
}

TEST(Groups, IgnoreTheCaseOfAMemberOnlyForTheSameAccount)
{
    installAccounts();
    addUser("Ada", 2050);
    addUser("ADA", 2001);
    EXPECT_EQ(groupOf("Ada"), 0U);
    EXPECT_EQ(groupOf("ADA"), 4U);
}

TEST(GroupPrivileges, AreGrantedAndRemoved)
{
    putFile("/etc/group", "root:x:0:\n");
    EXPECT_EQ(AddGroupPrivileges(), 701U);
    EXPECT_EQ(RemoveGroupPrivileges(), 701U);

    installAccounts();
    for (const char* name : {"adpcli", "qvmanager", "rm.log", "Dump/old", "config/a b;c", "config/.hidden"})
        putFile(kInstalled + name, "");
    putFile("/etc/tavrinRMPref", "");
    putFile("/etc/tavrinRMKeys", "");
    ::setenv("INSTALL_DIR", "tmp", 1);
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    EXPECT_EQ(rightsOn(kInstalled + "qvmanager"), "") << "there is no Java runtime";

    putFile(kInstalled + "jre/bin/java", "");
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    const std::pair<std::string, const char*> granted[] = {
        {"", "rwx"},
        {"adpcli", "r-x"},
        {"jre/bin/java", "r-x"},
        {"qvmanager", "r-x"},
        {"config", "rwx"},
        {"config/a b;c", "rw-"},
        {"config/.hidden", ""},
        {"rm.log", "rw-"},
        {"misc", "r-x"},
        {"Dump", "rwx"},
        {"Dump/old", ""},
        {"../../../etc/tavrinRMPref", "rw-"},
        {"../../../etc/tavrinRMKeys", ""},
    };
    for (const auto& [name, rights] : granted)
        EXPECT_EQ(rightsOn(kInstalled + name), rights) << name;

    ASSERT_EQ(RemoveGroupPrivileges(), 0U);
    for (const auto& [name, rights] : granted)
        EXPECT_EQ(rightsOn(kInstalled + name), "") << name;
    EXPECT_EQ(rightsOn(kInstalled + "misc/lockFile.sem"), "rw-");
    EXPECT_EQ(rightsOn(kInstalled + "misc/hbahost_lock.sem"), "rw-");
}

} // namespace
} // namespace rized::test
