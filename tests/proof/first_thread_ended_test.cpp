// A hosting daemon's main() may end its own thread and leave the work to others. The process's entry in the proc file
// system then names a zombie, so neither the walks from the root, the reopening of what they found, nor the names
// handed to setfacl and to the converged adapters' library may go through it.
#include "../remote/secure_host.h"
#include "base/text.h"
#include "support/files.h"
#include "support/host.h"
#include "support/peer.h"
#include "support/tree.h"

#include <rized/rized.h>
#include <rized/security.h>

#include <gmock/gmock.h>

#include <filesystem>

namespace rized::test {
namespace {

using testing::HasSubstr;

const std::string kInstalled = "/usr/sbin/qvmanager/";
constexpr const char* kStatuses = "statuses";

struct Road {
    const char* name;
    RM_STATUS (*take)();
};

// A file that is replaced in a directory that the groups may write, the groups' entries on a file of their settings,
// which setfacl is given by name, and a dump that the converged library writes by the name that it is given.
const Road kRoads[] = {
    {"Import", [] { return RM_ImportHBAFileA("/root/fw/site.prg"); }},
    {"GroupPrivileges", AddGroupPrivileges},
    {"FatDump", [] { return LRM_RetrieveFATDump2(functionName(kNic)); }},
};

void takeRoads()
{
    std::string statuses;
    for (const Road& road : kRoads)
        statuses += formatText("%s %u\n", road.name, road.take());
    putFile(kStatuses, statuses);
}

PEER(TakesTheRoadsOnAnotherThread)
{
    startLibrary();
    onceTheFirstThreadEnded(takeRoads);
}

TEST(FirstThreadEnded, LeavesTheGuardedOpensAndTheHandedOnNamesWorking)
{
    startOn(adapters({"nerith"}));
    installAccounts();
    putFile("/root/fw/site.prg", "root's image");
    putFile(kInstalled + "jre/bin/java", "");
    putFile(kInstalled + "config/settings", "");

    const std::optional<bool> ran = runPeerWhoseFirstThreadEnds("TakesTheRoadsOnAnotherThread");
    if (!ran)
        GTEST_SKIP() << "the first thread is not seen to end here";
    ASSERT_TRUE(*ran);

    EXPECT_EQ(fileText(kStatuses), "Import 0\nGroupPrivileges 0\nFatDump 0\n");
    EXPECT_EQ(fileText(kInstalled + "RMRepository/site.prg"), "root's image");
    EXPECT_THAT(shell("getfacl -cp " + kInstalled + "config/settings"), HasSubstr("group:qvmadmin:rw-\n"));
    std::vector<std::string> dumps;
    for (const auto& entry : std::filesystem::directory_iterator{kInstalled + "Dump"}) {
        const std::string name = entry.path().filename();
        dumps.push_back(name.ends_with(".fat") ? fileText(entry.path()) : name);
    }
    EXPECT_THAT(dumps, testing::Contains("FAT data of RZ41000001\n"));
    EXPECT_THAT(dumps, testing::Not(testing::Contains(testing::StartsWith(".private."))));
}

} // namespace
} // namespace rized::test
