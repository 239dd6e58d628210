// What a file that root replaces in the directories that the management groups may write takes from the file that
// stood under its name. Only root's own file, with no second name, lends its group, its mode (without the set-ID and
// sticky bits) and its access list; anything else lends nothing, and the new file is as a new one would be.
#include "proof/name_change.h"
#include "support/files.h"
#include "support/host.h"
#include "support/lists.h"

#include <rized/rized.h>

#include <array>
#include <filesystem>

namespace rized::test {
namespace {

const std::string kMember = std::to_string(kMemberId);

struct Road {
    const char* name;
    const char* path;
    RM_STATUS (*replace)();
    const char* newFile; // the rights of a new file there: owner, mode and access list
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

constexpr const char* kNewOwnersFile = "0:0 640\nuser::rw-\ngroup::r--\nother::---\n\n";
constexpr const char* kNewSharedFile = "0:0 644\nuser::rw-\ngroup::r--\nother::r--\n\n";

const Road kRoads[] = {
    {"Import", "/usr/sbin/qvmanager/RMRepository/site.prg", import, kNewOwnersFile},
    {"NameState", "/usr/sbin/qvmanager/RMRepository/wwnmgmt.dat", changeNames, kNewSharedFile},
    {"UdevAnswer", "/usr/sbin/qvmanager/RMRepository/udev_sdb.dev", askUdevName, kNewSharedFile},
    {"UdevNames", "/usr/sbin/qvmanager/udev.txt", establish_udev_hash_table, kNewSharedFile},
    {"HostList", "/usr/sbin/qvmanager/hbahosts.lst",
     [] { return CRM_AddOrReplaceHostInHostFile(ipAddress("192.0.2.1"), "first"); }, kNewSharedFile},
};

// What stood under the name, made by a shell command in which $f is the name.
struct Planted {
    const char* name;
    const char* command;
    const char* kept; // the rights that the new file keeps; null for those of a new file
};

void PrintTo(const Planted& planted, std::ostream* stream)
{
    *stream << planted.name;
}

const Planted kPlanted[] = {
    {"AMembersFileWithAnEntry", "chown $m:$m $f; chmod 666 $f; setfacl -m u:$m:rw $f", nullptr},
    {"AMembersSetUidFile", "chown $m:$m $f; chmod 4755 $f", nullptr},
    // A host without hard-link protection lets a member give a set-user-ID program of root's a name there.
    {"RootsSetUidFileWithASecondName", "chmod 4755 $f; ln $f /root/tool", nullptr},
    {"RootsSetIdFile", "chgrp 8 $f; chmod 6755 $f", "0:8 755\nuser::rwx\ngroup::r-x\nother::r-x\n\n"},
    {"RootsFileWithAGroupEntry", "chgrp 8 $f; chmod 640 $f; setfacl -m g:9:r $f",
     "0:8 640\nuser::rw-\ngroup::r--\ngroup:9:r--\nmask::r--\nother::---\n\n"},
};

std::string rightsOf(const std::string& path)
{
    return shell("stat -c '%u:%g %a' " + path + "; getfacl -cnp " + path);
}

class ReplacedFile : public testing::TestWithParam<std::tuple<Road, Planted>> {};

TEST_P(ReplacedFile, TakesOnlyTheRightsOfRootsOwnFile)
{
    const auto& [road, planted] = GetParam();
    startOn(adapters({"orvela"}));
    putFile(road.path, "planted");
    shell(std::string{"m="} + kMember + "; f=" + road.path + "; " + planted.command);

    EXPECT_EQ(road.replace(), 0U);
    EXPECT_NE(fileText(road.path), "planted");
    EXPECT_EQ(rightsOf(road.path), planted.kept != nullptr ? planted.kept : road.newFile);
    if (std::filesystem::exists("/root/tool")) {
        EXPECT_EQ(fileText("/root/tool"), "planted");
        EXPECT_EQ(shell("stat -c %a /root/tool"), "4755\n");
    }
}

INSTANTIATE_TEST_SUITE_P(In, ReplacedFile, testing::Combine(testing::ValuesIn(kRoads), testing::ValuesIn(kPlanted)),
                         [](const testing::TestParamInfo<ReplacedFile::ParamType>& param) {
                             return std::string{std::get<0>(param.param).name} + "Over" + std::get<1>(param.param).name;
                         });

} // namespace
} // namespace rized::test
