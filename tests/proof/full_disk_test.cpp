// Each file that the library rewrites, on a disk that has no room for the new content.
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"
#include "support/lists.h"

#include <rized/rized.h>

#include <filesystem>
#include <unistd.h>

namespace rized::test {
namespace {

struct Rewrite {
    const char* name;
    const char* file;
    // Stores one of two settings, 0 or 1.
    RM_STATUS (*store)(uint32_t setting);
    RM_STATUS whenFull;
    const char* driver = nullptr; // its version decides which file holds the driver's settings
};

void PrintTo(const Rewrite& rewrite, std::ostream* stream)
{
    *stream << rewrite.name;
}

RM_STATUS storeParameter(uint32_t setting)
{
    return LRM_SetDriverParam(portName(0), setting != 0 ? "nodev-tmo=17" : "nodev-tmo=16",
                              RM_DP_SET_PERMANENT | RM_DP_SET_GLOBAL);
}

RM_STATUS importFile(uint32_t setting)
{
    putFile("image.all", std::string(100, setting != 0 ? 'b' : 'a'));
    return RM_ImportHBAFileA("image.all");
}

RM_STATUS addHost(uint32_t setting)
{
    return CRM_AddOrReplaceHostInHostFile(ipAddress("192.0.2.1"), setting != 0 ? "second" : "first");
}

RM_STATUS changeNames(uint32_t setting)
{
    RM_STATUS status = RM_STATUS_OK;
    RM_WWN_STATUS detail = 0;
    EXPECT_TRUE(eventually([&] {
        status = LRM_ChangeWWN(portName(setting), nameFrom("21001122334455" + std::to_string(10 + setting)),
                               nameFrom("2200112233445566"), RM_WWN_CHANGE_NON_VOLATILE, &detail);
        return status != RM_STATUS_ERROR_WWN_MGMT_IN_PROGRESS;
    }));
    return status;
}

const Rewrite kRewrites[] = {
    {"HostSettings", "/etc/tavrinRMConfig", [](uint32_t setting) { return setManagementHostMode(&setting); }, 200},
    {"DumpRetention", "/etc/tavrinRMPref", [](uint32_t setting) { return LRM_SetDumpRetentionCount({}, 5 + setting); },
     200},
    {"ModprobeOptions", "/etc/modprobe.d/tvn-tvfc.conf", storeParameter, 159},
    {"DriverParameters", "/usr/src/tvfc/tvfc.conf", storeParameter, 159, "7.4.0"},
    {"Repository", "/usr/sbin/qvmanager/RMRepository/image.all", importFile, 200},
    {"HostList", "/usr/sbin/qvmanager/hbahosts.lst", addHost, 1},
    // The names are in the adapter's flash by then, so the change has succeeded.
    {"PendingNames", "/usr/sbin/qvmanager/RMRepository/wwnmgmt.dat", changeNames, 0},
};

class FullDisk : public testing::TestWithParam<Rewrite> {};

TEST_P(FullDisk, KeepsTheEarlierContent)
{
    const Rewrite& rewrite = GetParam();
    Json adapter{{"kind", "orvela"}};
    if (rewrite.driver != nullptr)
        adapter["driver"]["version"] = rewrite.driver;
    startOn(adapters({adapter}));
    ASSERT_EQ(rewrite.store(0), 0U);
    const std::string before = fileText(rewrite.file);
    ASSERT_NE(before, "");

    const std::filesystem::path file{rewrite.file};
    const std::string disk = file.string().starts_with("/etc/") ? "/etc" : file.parent_path();
    limitDisk(disk, 0);
    outputOf([&] { EXPECT_EQ(rewrite.store(1), rewrite.whenFull); });
    EXPECT_EQ(fileText(file), before);
    EXPECT_TRUE(nothingIsHeld());

    // With more and more room, each of the work files and backups in turn is the one that does not fit.
    for (size_t pages = 1; fileText(file) == before; ++pages) {
        ASSERT_LE(pages, 4U);
        limitDisk(disk, pages * static_cast<size_t>(::getpagesize()));
        RM_STATUS status = RM_STATUS_OK;
        outputOf([&] { status = rewrite.store(1); });
        EXPECT_EQ(status, fileText(file) == before ? rewrite.whenFull : 0U) << pages << " pages";
    }
}

INSTANTIATE_TEST_SUITE_P(Under, FullDisk, testing::ValuesIn(kRewrites), testing::PrintToStringParamName());

} // namespace
} // namespace rized::test
