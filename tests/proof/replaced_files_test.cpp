// What a file that root replaces in the directories that the management groups may write takes from the file that
// stood under its name. A member may move any of root's files there, so the new file is never more open than the
// road's own mode: it is root's, in root's group, with no access entry, and only root's own file with one name there
// may take bits away. In /etc, and in the install directory itself, which only the administrators may write, root's own
// file with one name still lends all its rights.
#include "../remote/secure_host.h"
#include "base/descriptor.h"
#include "base/process.h"
#include "base/text.h"
#include "proof/name_change.h"
#include "support/files.h"
#include "support/host.h"
#include "support/kernel_setting.h"
#include "support/lists.h"
#include "support/local_accounts.h"
#include "wwn/log_file.h"
#include "wwn/state_file.h"

#include <rized/rized.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stop_token>
#include <sys/stat.h>
#include <thread>

namespace rized::test {
namespace {

const std::string kMember = std::to_string(kMemberId);

// Which roads read the setting, hard-link protection, is this test's own: the name state file that root's own private
// file stands for is read only where hard links are protected.
constexpr const char* kHardLinkProtection = "/proc/sys/fs/protected_hardlinks";

struct Road {
    const char* name;
    const char* path;
    RM_STATUS (*replace)();
    mode_t mode; // of a new file there, less the sandbox's umask
    // In the install directory itself, which only the administrators may write: root's own file with one name lends
    // all its rights there, as in /etc.
    bool lends = false;
};

void PrintTo(const Road& road, std::ostream* stream)
{
    *stream << road.name;
}

RM_STATUS import()
{
    putFile("/root/private/site.prg", "root's image");
    shell("chmod 600 /root/private/site.prg");
    return RM_ImportHBAFileA("/root/private/site.prg");
}

RM_STATUS changeNames()
{
    return changeNamesForReboot(portName(0), nameFrom("2100112233445566"), nameFrom("2200112233445566"));
}

RM_STATUS askUdevName()
{
    std::array<char, RM_UDEV_NAME_SIZE> answer{};
    return get_udev_name("sdb", answer.data());
}

const Road kRoads[] = {
    {"Import", "/usr/sbin/qvmanager/RMRepository/site.prg", import, 0640},
    {"NameState", "/usr/sbin/qvmanager/RMRepository/wwnmgmt.dat", changeNames, 0644},
    {"UdevAnswer", "/usr/sbin/qvmanager/RMRepository/udev_sdb.dev", askUdevName, 0644},
    {"UdevNames", "/usr/sbin/qvmanager/udev.txt", establish_udev_hash_table, 0644, true},
    {"HostList", "/usr/sbin/qvmanager/hbahosts.lst",
     [] { return CRM_AddOrReplaceHostInHostFile(ipAddress("192.0.2.1"), "first"); }, 0644, true},
};

// What stood under the name, made by a shell command in which $f is the name.
struct Planted {
    const char* name;
    const char* command;
    mode_t keeps;               // the bits of the road's mode that are left
    const char* lent = nullptr; // the rights, as rightsOf shows them, where root's own file lends them
};

void PrintTo(const Planted& planted, std::ostream* stream)
{
    *stream << planted.name;
}

const Planted kPlanted[] = {
    {"AMembersFileWithAnEntry", "chown $m:$m $f; chmod 666 $f; setfacl -m u:$m:rw $f", 0777},
    {"AMembersSetUidFile", "chown $m:$m $f; chmod 4755 $f", 0777},
    // A host without hard-link protection lets a member give a set-user-ID program of root's a name there.
    {"RootsSetUidFileWithASecondName", "chmod 4755 $f; ln $f /root/tool", 0777},
    {"RootsSetIdFile", "chgrp 8 $f; chmod 6755 $f", 0755, "0:8 755\nuser::rwx\ngroup::r-x\nother::r-x\n\n"},
    {"RootsFileWithEntries", "chgrp 8 $f; chmod 640 $f; setfacl -m g:9:rw,u:2003:r $f", 0640,
     "0:8 660\nuser::rw-\nuser:2003:r--\ngroup::r--\ngroup:9:rw-\nmask::rw-\nother::---\n\n"},
    {"RootsPrivateFile", "chmod 600 $f", 0600},
    {"NothingInASetGroupIdDirectory", "rm $f; chgrp 8 ${f%/*}; chmod g+s ${f%/*}", 0777},
};

std::string rightsOf(const std::string& path)
{
    return shell("stat -c '%u:%g %a' " + path + "; getfacl -cnp " + path);
}

// As stat and getfacl show a file of root's, in root's group and without entries.
std::string rightsOfRootsFile(mode_t mode)
{
    const auto letters = [mode](int shift) {
        const mode_t bits = (mode >> shift) & 07;
        return std::string{(bits & 04) != 0 ? 'r' : '-', (bits & 02) != 0 ? 'w' : '-', (bits & 01) != 0 ? 'x' : '-'};
    };
    return formatText("0:0 %o\nuser::%s\ngroup::%s\nother::%s\n\n", mode, letters(6).c_str(), letters(3).c_str(),
                      letters(0).c_str());
}

class ReplacedFile : public testing::TestWithParam<std::tuple<Road, Planted>> {};

TEST_P(ReplacedFile, IsNeverMoreOpenThanTheRoadsMode)
{
    const auto& [road, planted] = GetParam();
    const KernelSetting protection{kHardLinkProtection, "1"};
    startOn(adapters({"orvela"}));
    putFile(road.path, "planted");
    shell(std::string{"m="} + std::to_string(kMemberId) + "; f=" + road.path + "; " + planted.command);

    EXPECT_EQ(road.replace(), 0U);
    EXPECT_NE(fileText(road.path), "planted");
    EXPECT_EQ(rightsOf(road.path),
              road.lends && planted.lent != nullptr ? planted.lent : rightsOfRootsFile(road.mode & planted.keeps));
    if (std::filesystem::exists("/root/tool")) {
        EXPECT_EQ(fileText("/root/tool"), "planted");
        EXPECT_EQ(shell("stat -c %a /root/tool"), "4755\n");
    }
}

INSTANTIATE_TEST_SUITE_P(In, ReplacedFile, testing::Combine(testing::ValuesIn(kRoads), testing::ValuesIn(kPlanted)),
                         [](const testing::TestParamInfo<ReplacedFile::ParamType>& param) {
                             return std::string{std::get<0>(param.param).name} + "Over" + std::get<1>(param.param).name;
                         });

// Root's own trees are no one else's to move files in, so there root's own file lends all its rights.
TEST(ReplacedFileInEtc, KeepsTheGroupTheModeAndTheEntriesOfRootsOwnFile)
{
    putFile("/etc/tavrinRMPref", "DumpFileRetentionCount:10\n");
    shell("chgrp 8 /etc/tavrinRMPref; chmod 640 /etc/tavrinRMPref; setfacl -m g:9:rw /etc/tavrinRMPref");
    const std::string rights = rightsOf("/etc/tavrinRMPref");

    ASSERT_EQ(LRM_SetDumpRetentionCount({}, 25), 0U);
    EXPECT_EQ(fileText("/etc/tavrinRMPref"), "DumpFileRetentionCount:25\n");
    EXPECT_EQ(rightsOf("/etc/tavrinRMPref"), rights);
}

// A member moves a dump that anyone may read, and then a file of the shared configuration with the groups' entries,
// to the name of the next import. Neither lends the copy of root's private image its bits or its entries.
TEST(ImportedCopy, TakesNothingFromAFileOfRootsThatAMemberMovedToItsName)
{
    const KernelSetting protection{kHardLinkProtection, "1"};
    startOn(adapters({"orvela"}));
    installAccounts();
    const std::string installed = "/usr/sbin/qvmanager/";
    const std::string copy = installed + "RMRepository/site.prg";
    putFile(installed + "jre/bin/java", "");
    putFile(installed + "Dump/h_dump.txt", "root's dump");
    putFile(installed + "config/settings", "root's settings");
    shell("chmod 644 " + installed + "Dump/h_dump.txt " + installed + "config/settings");
    putFile("/root/private/site.prg", "root's image");
    shell("chmod 700 /root/private; chmod 600 /root/private/site.prg");
    ASSERT_EQ(AddGroupPrivileges(), 0U);

    for (const char* moved : {"Dump/h_dump.txt", "config/settings"}) {
        ASSERT_TRUE(userCan("ursula", "mv -f " + installed + moved + " " + copy)) << moved;
        ASSERT_EQ(RM_ImportHBAFileUNIX("/root/private/site.prg"), 0U) << moved;
        EXPECT_EQ(fileText(copy), "root's image") << moved;
        EXPECT_EQ(rightsOf(copy), rightsOfRootsFile(0640)) << moved;
        EXPECT_FALSE(userCan("ursula", "cat " + copy)) << moved;
        EXPECT_FALSE(userCan("ursula", "echo written >>" + copy)) << moved;
    }
    shell("chmod 600 " + copy);
    ASSERT_EQ(RM_ImportHBAFileUNIX("/root/private/site.prg"), 0U);
    EXPECT_EQ(rightsOf(copy), rightsOfRootsFile(0600)) << "root's own private copy, imported again";
}

// A member swaps, over and over, root's name state file of mode 0640 with a dump of root's that anyone may read, while
// root stores a change of board 0. The record of board 1 comes from whichever file was read, and tells which: the new
// file is never more open than that one, whatever stood at the name when it was renamed there.
class SwappedNameState : public testing::Test {
protected:
    static constexpr const char* kState = "/usr/sbin/qvmanager/RMRepository/wwnmgmt.dat";
    static constexpr const char* kDump = "/usr/sbin/qvmanager/RMRepository/dump";
    static constexpr int kChanges = 2000;
    static constexpr size_t kRecordSize = 96;
    static constexpr size_t kNameAt = 4; // the first byte of the record's current port name
    static constexpr uint8_t kFromState = 0xAA;
    static constexpr uint8_t kFromDump = 0xBB;
    static constexpr uint8_t kChangedName = 0x21; // the first byte of board 0's new port name

    // Two records, of boards 0 and 1, in host order; board 1's port name starts with `marker`.
    static void plant(const std::string& path, uint8_t marker, mode_t mode)
    {
        Bytes content(2 * kRecordSize);
        for (const uint32_t board : {0U, 1U})
            std::memcpy(content.data() + board * kRecordSize, &board, sizeof board);
        content[kRecordSize + kNameAt] = marker;
        const std::string fresh = path + ".new";
        putFile(fresh, content);
        ASSERT_EQ(::chmod(fresh.c_str(), mode), 0);
        ASSERT_EQ(::rename(fresh.c_str(), path.c_str()), 0);
    }

    // Where the new file stands, whichever name the swaps have left it under, and where its board 1 came from.
    struct Stored {
        mode_t mode = 0;
        uint8_t marker = 0;
    };

    static std::optional<Stored> newFile()
    {
        // The content and the mode of one file, as the swaps go on.
        for (const char* name : {kState, kDump}) {
            const Descriptor file{::open(name, O_RDONLY | O_CLOEXEC)};
            Bytes content(2 * kRecordSize);
            struct stat facts {};
            if (file && ::fstat(file.get(), &facts) == 0 && file.read(content) == content.size() &&
                content[kNameAt] == kChangedName)
                return Stored{facts.st_mode & 07777, content[kRecordSize + kNameAt]};
        }
        return std::nullopt;
    }
};

TEST_F(SwappedNameState, IsNeverMoreOpenThanTheFileWhoseRecordsItHolds)
{
    const KernelSetting protection{kHardLinkProtection, "1"};
    plant(kState, kFromState, 0640);
    plant(kDump, kFromDump, 0644);
    ASSERT_EQ(::renameat2(AT_FDCWD, kState, AT_FDCWD, kDump, RENAME_EXCHANGE), 0) << std::strerror(errno);
    std::jthread swapper{[](const std::stop_token& stop) {
        while (!stop.stop_requested())
            ::renameat2(AT_FDCWD, kState, AT_FDCWD, kDump, RENAME_EXCHANGE);
    }};

    std::vector<CTvnWWN> records(2);
    records[0].board = 0;
    records[0].current.wwpn = nameFrom("2100112233445566");
    records[1].board = 1;
    LogFile log;
    int stored = 0;
    int widened = 0;
    for (int change = 0; change < kChanges; ++change) {
        WriteExecute(records, 0, log);
        if (const std::optional<Stored> file = newFile()) {
            ++stored;
            const mode_t mostOpen = file->marker == kFromState ? 0640 : 0644;
            widened += (file->mode & ~mostOpen) != 0 ? 1 : 0;
        }
        plant(kState, kFromState, 0640);
        plant(kDump, kFromDump, 0644);
    }
    swapper = {};
    EXPECT_EQ(widened, 0) << "of " << stored << " changes stored";
    EXPECT_GT(stored, 0);
}

} // namespace
} // namespace rized::test
