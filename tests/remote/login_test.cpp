// Logins through the real PAM, the four groups, and their access entries.
#include "base/file.h"
#include "base/process.h"
#include "base/text.h"
#include "frame/log.h"
#include "frame/options.h"
#include "secure_host.h"
#include "support/files.h"
#include "support/kernel_setting.h"
#include "support/local_accounts.h"

#include <rized/security.h>

#include <gmock/gmock.h>

#include <filesystem>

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

// The rights of qvmadmin, qvmlocaladmin, qvmuser and qvmlocaluser, as in "rwx rwx r-x r-x"; empty when none has any.
std::string rightsOn(const std::string& path)
{
    const std::string entries = shell("getfacl -cEp '" + path + "'");
    std::string rights;
    bool any = false;
    for (const std::string group : {"qvmadmin", "qvmlocaladmin", "qvmuser", "qvmlocaluser"}) {
        std::string found = "none";
        for (const std::string_view line : splitLines(entries)) {
            if (line.starts_with("group:" + group + ":"))
                found = trimRight(line.substr(group.size() + 7));
        }
        any = any || found != "none";
        rights += (rights.empty() ? "" : " ") + found;
    }
    return any ? rights : "";
}

// A member of `group` made by the system's own tool, whose primary group is users.
void addMember(const std::string& user, const std::string& group)
{
    shell("useradd --no-create-home --no-user-group --gid users --groups " + group + " --shell /bin/false " + user);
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

// A good login is where a missing group word was written through.
TEST(Login, RefusesAMissingGroupWordAlsoForAGoodPassword)
{
    installAccounts();
    ASSERT_EQ(statusOf("ada"), 0U);
    EXPECT_EQ(SM_AuthenticateUser("ada", kPassword, nullptr), 4U);
    EXPECT_EQ(RM_AuthenticateUser("ada", kPassword, nullptr), 4U);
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
    for (const char* name : {"adpcli", "qvmanager", "convert_conf_file", "rm.log", "cnaboardmgmt.log", "Dump/old",
                             "RMRepository/old.all", "config/a b;c", "config/.hidden"})
        putFile(kInstalled + name, "");
    for (const char* path : {"/etc/tavrinDiscConfig", "/etc/tavrinRMConfig", "/etc/tavrinRMOptions",
                             "/etc/tavrinRMPref", "/etc/tavrinRMKeys"})
        putFile(path, "");
    ::setenv("INSTALL_DIR", "tmp", 1);
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    EXPECT_EQ(rightsOn(kInstalled + "qvmanager"), "") << "there is no Java runtime";

    putFile(kInstalled + "jre/bin/java", "");
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    const std::pair<std::string, const char*> granted[] = {
        {"", "rwx rwx r-x r-x"},
        {"adpcli", "r-x r-x r-x r-x"},
        {"jre/bin/java", "r-x r-x r-x r-x"},
        {"qvmanager", "r-x r-x r-x r-x"},
        {"config", "rwx rwx rwx rwx"},
        {"config/a b;c", "rw- rw- rw- rw-"},
        {"config/.hidden", ""},
        {"convert_conf_file", "r-x r-x r-x r-x"},
        {"rm.log", "rw- rw- rw- rw-"},
        {"cnaboardmgmt.log", "rw- rw- rw- rw-"},
        {"RMRepository", "rwx rwx rwx rwx"},
        {"RMRepository/old.all", ""},
        {"misc", "r-x r-x r-x r-x"},
        {"Dump", "rwx rwx rwx rwx"},
        {"Dump/old", ""},
        {"../../../etc/tavrinDiscConfig", "rw- rw- r-- r--"},
        {"../../../etc/tavrinRMConfig", "rw- rw- r-- r--"},
        {"../../../etc/tavrinRMOptions", "rw- rw- r-- r--"},
        {"../../../etc/tavrinRMPref", "rw- rw- r-- r--"},
        {"../../../etc/tavrinRMKeys", ""},
    };
    for (const auto& [name, rights] : granted)
        EXPECT_EQ(rightsOn(kInstalled + name), rights) << name;
    for (const char* name : {"misc/lockFile.sem", "misc/hbahost_lock.sem"})
        EXPECT_EQ(rightsOn(kInstalled + name), "rw- rw- rw- rw-") << name;

    ASSERT_EQ(RemoveGroupPrivileges(), 0U);
    for (const auto& [name, rights] : granted)
        EXPECT_EQ(rightsOn(kInstalled + name), "") << name;
    for (const char* name : {"misc/lockFile.sem", "misc/hbahost_lock.sem"})
        EXPECT_EQ(rightsOn(kInstalled + name), "rw- rw- rw- rw-") << name;
}

// Root may keep a lock file elsewhere through a link of root's: a missing one is made where the link points, as touch
// would make it, and the entries go onto it.
TEST(GroupPrivileges, MakeAMissingLockFileWhereRootsLinkPoints)
{
    installAccounts();
    std::filesystem::create_directories("/run/rized");
    putLink("/run/rized/lockFile.sem", kInstalled + "misc/lockFile.sem", kRootId);
    ASSERT_EQ(AddGroupPrivileges(), 0U);

    EXPECT_EQ(shell("stat -c %F /run/rized/lockFile.sem"), "regular empty file\n");
    EXPECT_EQ(rightsOn("/run/rized/lockFile.sem"), "rw- rw- rw- rw-");
    EXPECT_TRUE(std::filesystem::is_symlink(kInstalled + "misc/lockFile.sem"));
}

// An older install left misc/ open to its group as well, here one that an outsider is in: whoever may write it can put
// a link at a lock file's name, which root would then give the groups. The grant closes it to all but root and the
// groups' entries, and the members still hold the locks.
TEST(GroupPrivileges, CloseTheLockDirectoryToItsGroupAsWellAsToOthers)
{
    addLocalAccounts();
    const std::string misc = kInstalled + "misc";
    std::filesystem::create_directories(misc);
    shell("chgrp users " + misc + "; chmod 0775 " + misc);
    ASSERT_TRUE(userCan(kOutsider, "touch " + misc + "/planted; rm " + misc + "/planted"));

    ASSERT_EQ(AddGroupPrivileges(), 0U);
    EXPECT_EQ(shell("getfacl -cp " + misc + " | grep -E '^(group|other)::'"), "group::---\nother::---\n");
    EXPECT_FALSE(userCan(kOutsider, "ls " + misc));
    EXPECT_FALSE(userCan(kOutsider, "ln -s /etc/shadow " + misc + "/planted.sem"));
    EXPECT_TRUE(userCan(kMember, "exec 3<>" + misc + "/lockFile.sem"));
}

TEST(GroupPrivileges, LetOnlyTheAdministratorsChangeWhatRootRunsAndItsSettings)
{
    installAccounts();
    for (const char* name : {"adpcli", "rm.log", "Dump/old"})
        putFile(kInstalled + name, "");
    putFile("/etc/tavrinRMConfig", "SecureManagement:enabled\n");
    // As an older version left a host: every group could write both.
    shell("setfacl -m g:qvmuser:rwx,g:qvmlocaluser:rwx " + kInstalled + " /etc/tavrinRMConfig");
    ASSERT_EQ(AddGroupPrivileges(), 0U);

    const struct {
        const char* user;
        const char* group;
        bool administrator;
    } members[] = {
        {"adam", "qvmadmin", true},
        {"lara", "qvmlocaladmin", true},
        {"uma", "qvmuser", false},
        {"luke", "qvmlocaluser", false},
    };
    for (const auto& [user, group, administrator] : members) {
        addMember(user, group);
        const std::string own = kInstalled + user;
        const std::string tool = kInstalled + "adpcli";
        EXPECT_EQ(userCan(user, "touch " + own), administrator) << user;
        EXPECT_EQ(userCan(user, "mv -f " + tool + " " + own + " && mv -f " + own + " " + tool), administrator) << user;
        EXPECT_EQ(userCan(user, "echo SecureManagement:disabled >>/etc/tavrinRMConfig"), administrator) << user;

        EXPECT_TRUE(userCan(user, "echo logged >>" + kInstalled + "rm.log")) << user;
        EXPECT_TRUE(userCan(user, "echo dumped >" + kInstalled + "Dump/" + user)) << user;
    }
    EXPECT_TRUE(fileExists(kInstalled + "adpcli"));
    EXPECT_EQ(fileText(kInstalled + "rm.log"), "logged\nlogged\nlogged\nlogged\n");
}

TEST(GroupPrivileges, ReachOnlyTheRegularFilesOfTheSharedConfiguration)
{
    const KernelSetting protection{"/proc/sys/fs/protected_hardlinks", "1"};
    installAccounts();
    putFile(kInstalled + "jre/bin/java", "");
    putFile(kInstalled + "config/settings", "");
    putFile(kInstalled + "Dump/.keep", "");
    putFile("/etc/tavrinRMKeys", "");
    shell("setfacl -m g:users:r /etc/tavrinRMKeys");
    ASSERT_EQ(AddGroupPrivileges(), 0U);

    // The user groups may write config/, so a member can plant a link to a file of root's there. A hard link to it
    // needs a host without fs.protected_hardlinks, so root plants that one here. A member may also move a link of
    // root's there from another of the groups' folders, and it still leads to root's file outside them. A directory
    // of root's there gets the entries as a file does.
    addMember("uma", "qvmuser");
    ASSERT_TRUE(userCan("uma", "ln -s /etc/tavrinRMKeys " + kInstalled + "config/keys"));
    shell("ln /etc/shadow " + kInstalled + "config/shadow");
    putFile("/srv/outside/file", "root's");
    shell("chmod 755 /srv/outside; chmod 600 /srv/outside/file; ln -s /srv/outside/file " + kInstalled + "Dump/latest");
    shell("mkdir " + kInstalled + "config/saved");
    ASSERT_TRUE(userCan("uma", "mv " + kInstalled + "Dump/latest " + kInstalled + "config/"));
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    EXPECT_EQ(rightsOn(kInstalled + "config/settings"), "rw- rw- rw- rw-");
    EXPECT_EQ(rightsOn("/etc/tavrinRMKeys"), "");
    EXPECT_EQ(rightsOn("/etc/shadow"), "");
    EXPECT_EQ(rightsOn("/srv/outside/file"), "");
    EXPECT_EQ(rightsOn(kInstalled + "config/saved"), "rw- rw- rw- rw-");
    EXPECT_FALSE(userCan("uma", "echo >>/etc/tavrinRMKeys"));
    EXPECT_FALSE(userCan("uma", "cat /srv/outside/file"));

    ASSERT_EQ(RemoveGroupPrivileges(), 0U);
    EXPECT_EQ(rightsOn(kInstalled + "config/settings"), "");
    EXPECT_THAT(shell("getfacl -cEp /etc/tavrinRMKeys"), testing::HasSubstr("group:users:r--"));
}

// A member chooses the names in config/: what the log says of a name that the grant leaves as it is shows every byte
// outside printable ASCII as \xHH, so that the name can neither start a line of its own nor steer a terminal.
TEST(GroupPrivileges, NameWhatTheyLeaveInTheLogAsPrintableText)
{
    installAccounts();
    putFile(kInstalled + "jre/bin/java", "");
    putFile(kInstalled + "config/settings", "");
    putFile(kInstalled + "rm.conf", formatText("LOG_MODE=0x%08X\n", static_cast<unsigned>(Log::Security)));
    loadOptions();
    OpenLogFile();
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    addMember("uma", "qvmuser");
    ASSERT_TRUE(userCan("uma", "ln -s /etc/shadow \"" + kInstalled + "config/$(printf '\\033[2Jkeys\\nline')\""));

    ASSERT_EQ(AddGroupPrivileges(), 0U);
    const std::string log = fileText(kInstalled + "rm.log");
    EXPECT_THAT(log, testing::HasSubstr("config/\\x1b[2Jkeys\\x0aline left as it is: "));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("\x1b")));
}

// Each group's entries go on their own: a host that lacks one of the groups still gives the others theirs, on all four
// files, and no program is given the files' names.
TEST(GroupPrivileges, GoToTheConfigurationFilesGroupByGroup)
{
    installAccounts();
    shell("sed -i /^qvmlocaladmin:/d /etc/group; mv /usr/bin/setfacl /usr/bin/setfacl.real");
    const char* const files[] = {"tavrinDiscConfig", "tavrinRMConfig", "tavrinRMOptions", "tavrinRMPref"};
    for (const char* file : files)
        putFile(std::string{"/etc/"} + file, "");
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    shell("mv /usr/bin/setfacl.real /usr/bin/setfacl");

    for (const char* file : files)
        EXPECT_EQ(shell(std::string{"getfacl -cp /etc/"} + file + " | grep '^group:'"),
                  "group::r--\ngroup:qvmlocaluser:r--\ngroup:qvmuser:r--\ngroup:qvmadmin:rw-\n")
            << file;
}

// What an account may do, as getfacl shows it: the rights of its entry as far as the mask lets them.
std::string effectiveRightsOf(const std::string& entry, const std::string& path)
{
    const std::string list = shell("getfacl -cp '" + path + "'");
    for (const std::string_view line : splitLines(list)) {
        if (!line.starts_with(entry))
            continue;
        const size_t effective = line.find("#effective:");
        return std::string{trimRight(effective == std::string_view::npos ? line.substr(entry.size(), 3)
                                                                         : line.substr(effective + 11, 3))};
    }
    return "none";
}

// setfacl computes the mask anew from the entries that it limits, so a grant would give an entry that the mask held
// back all that it held back. Each entry keeps what it may do, and the groups still get all of theirs.
TEST(GroupPrivileges, NeverWidenAnEntryThatTheMaskHeldBack)
{
    const KernelSetting protection{"/proc/sys/fs/protected_hardlinks", "1"};
    installAccounts();
    addUser("otto", 2003);
    const std::string paths[] = {kInstalled + "config/settings", kInstalled + "rm.log", kInstalled + "jre/lib/tool",
                                 "/etc/tavrinRMConfig"};
    for (const std::string& path : paths) {
        putFile(path, "");
        shell("chmod 640 '" + path + "'; setfacl -m u:otto:rwx,g::rwx,m::r-- '" + path + "'");
    }

    ASSERT_EQ(AddGroupPrivileges(), 0U);
    for (const std::string& path : paths) {
        EXPECT_EQ(effectiveRightsOf("user:otto:", path), "r--") << path;
        EXPECT_EQ(effectiveRightsOf("group::", path), "r--") << path;
        EXPECT_FALSE(userCan("otto", "echo otto >>'" + path + "'")) << path;
    }
    EXPECT_EQ(rightsOn(paths[0]), "rw- rw- rw- rw-");
    EXPECT_EQ(rightsOn(paths[2]), "r-x r-x r-x r-x");
    EXPECT_TRUE(userCan("ursula", "echo member >>'" + paths[0] + "' && cat '" + paths[0] + "'"));
}

// A member whose group loses its entry is judged as one of the others, so an entry that keeps the group from what the
// others may do stays through the removal, even where it is what the grant gives.
TEST(GroupPrivileges, TakeNoEntryWhoseGroupTheOthersWouldLetDoMore)
{
    installAccounts();
    const std::string tool = kInstalled + "adpcli";
    putFile(tool, "");
    shell("chmod 757 " + tool + "; setfacl -m g:qvmuser:r-x " + tool);
    ASSERT_FALSE(userCan("ursula", "echo member >>" + tool));
    ASSERT_EQ(AddGroupPrivileges(), 0U);

    ASSERT_EQ(RemoveGroupPrivileges(), 0U);
    EXPECT_FALSE(userCan("ursula", "echo member >>" + tool));
    EXPECT_THAT(shell("getfacl -cp " + tool), testing::HasSubstr("group:qvmuser:r-x"));
}

} // namespace
} // namespace rized::test
