// Each file that the library rewrites, on a disk that has no room for the new content.
#include "core/files.h"
#include "proof/name_change.h"
#include "support/files.h"
#include "support/host.h"
#include "support/lists.h"
#include "support/ram_disk.h"

#include <rized/rized.h>

#include <array>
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
    const char* host = nullptr;   // in place of one adapter with that driver
    void (*prepare)() = nullptr;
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

// A stored module option also rebuilds the ram disk in the background, which holds the host's semaphore meanwhile.
RM_STATUS storeModuleOption(uint32_t setting)
{
    const size_t rebuilds = ramDiskRebuilds();
    const RM_STATUS status = storeParameter(setting);
    if (status == RM_STATUS_OK) {
        EXPECT_TRUE(ramDiskRebuilt(rebuilds + 1));
    }
    return status;
}

RM_STATUS storeBindingSupport(uint32_t setting)
{
    return LRM_SetBindingSupport(portName(0), setting != 0 ? HBA_CAN_BIND_TO_WWPN : HBA_CAN_BIND_TO_WWNN);
}

// Only the main file of the driver changes, as the legacy one holds no competing line.
RM_STATUS storeSolarisParameter(uint32_t setting)
{
    return SdpSolarisPermGlobal(portName(0), setting != 0 ? "nodev-tmo=17" : "nodev-tmo=16", 0);
}

// The legacy file, as a caller edits it through a line block with one extra row.
RM_STATUS writeLegacyBlock(uint32_t setting)
{
    int32_t lines = 0;
    int32_t width = 0;
    char* block = nullptr;
    uint8_t* states = nullptr;
    const RM_STATUS status =
        SolarisReadConfFile(&lines, &width, &block, &states, 1, RM_DRIVER_SOLARIS_TVRNS, "tvrns_legacy");
    if (status != RM_STATUS_OK)
        return status;
    const std::string line = setting != 0 ? "nodev-tmo=17;\n" : "nodev-tmo=16;\n";
    EXPECT_GT(width, static_cast<int32_t>(line.size())) << "the comment line sets the width";
    line.copy(block + static_cast<ptrdiff_t>(lines) * width, static_cast<size_t>(width) - 1);
    states[lines] = RM_ROW_TO_WRITE;
    return SolarisWriteConfFile(lines, 1, width, block, states, RM_DRIVER_SOLARIS_TVRNS, "tvrns_legacy");
}

void chooseSharedModprobeFile()
{
    std::filesystem::remove_all("/etc/modprobe.d");
    putFile("/etc/modprobe.conf", "options tvfc tvfc_automap=0x0\n");
}

// The scripts about udev's names print what the test leaves for them elsewhere.
void printPlantedText()
{
    sim::writeScript("/usr/sbin/qvmanager/get_udev_name.pl", "cat /tmp/planted\n");
    sim::writeScript("/usr/sbin/qvmanager/get_udev_name", "cat /tmp/planted\n");
}

// Longer for 1 than for 0, so that the new text needs more than the pages that the earlier one frees.
std::string manyLines(uint32_t setting, const std::string& line)
{
    std::string lines;
    while (lines.size() <= (1 + setting) * static_cast<size_t>(::getpagesize()))
        lines += line;
    return lines;
}

RM_STATUS listUdevNames(uint32_t setting)
{
    putFile("/tmp/planted", manyLines(setting, "3sdb:disk/by-id/scsi-" + std::to_string(setting) + "\n"));
    return establish_udev_hash_table();
}

RM_STATUS askUdevName(uint32_t setting)
{
    putFile("/tmp/planted", manyLines(setting, "disk/by-id/scsi-" + std::to_string(setting) + "\n"));
    std::array<char, RM_UDEV_NAME_SIZE> answer{};
    return get_udev_name("sdb", answer.data());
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
    return changeNamesForReboot(portName(setting), nameFrom("21001122334455" + std::to_string(10 + setting)),
                                nameFrom("2200112233445566"));
}

const Rewrite kRewrites[] = {
    {"HostSettings", "/etc/tavrinRMConfig", [](uint32_t setting) { return setManagementHostMode(&setting); }, 200},
    {"DumpRetention", "/etc/tavrinRMPref", [](uint32_t setting) { return LRM_SetDumpRetentionCount({}, 5 + setting); },
     200},
    {"ModprobeOptions", "/etc/modprobe.d/tvn-tvfc.conf", storeModuleOption, 159},
    {"DriverParameters", "/usr/src/tvfc/tvfc.conf", storeParameter, 159, "7.4.0"},
    {"Repository", "/usr/sbin/qvmanager/RMRepository/image.all", importFile, 200},
    {"HostList", "/usr/sbin/qvmanager/hbahosts.lst", addHost, 1},
    // The names are in the adapter's flash by then, so the change has succeeded.
    {"PendingNames", "/usr/sbin/qvmanager/RMRepository/wwnmgmt.dat", changeNames, 0},
    {"BindingSupport", "/usr/src/tvfc/tvfc.conf", storeBindingSupport, 1, "7.4.0"},
    {"SharedModprobeOptions", "/etc/modprobe.conf", storeModuleOption, 159, nullptr, nullptr, chooseSharedModprobeFile},
    {"SolarisDriverFile", "/etc/driver/drv/tvrns.conf", storeSolarisParameter, 159, nullptr, "solaris"},
    {"SolarisLegacyFile", "/kernel/drv/tvrns.conf", writeLegacyBlock, 159, nullptr, "solaris"},
    {"UdevNames", "/usr/sbin/qvmanager/udev.txt", listUdevNames, 178, nullptr, nullptr, printPlantedText},
    {"UdevAnswer", "/usr/sbin/qvmanager/RMRepository/udev_sdb.dev", askUdevName, 178, nullptr, nullptr,
     printPlantedText},
};

class FullDisk : public testing::TestWithParam<Rewrite> {};

TEST_P(FullDisk, KeepsTheEarlierContent)
{
    const Rewrite& rewrite = GetParam();
    Json adapter{{"kind", "orvela"}};
    if (rewrite.driver != nullptr)
        adapter["driver"]["version"] = rewrite.driver;
    if (rewrite.host != nullptr)
        startOn(rewrite.host);
    else
        startOn(adapters({adapter}));
    if (rewrite.prepare != nullptr)
        rewrite.prepare();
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

// A global change takes the competing lines out of the legacy file first, and puts them back when the main file fails.
class FullDiskUnderSolaris : public testing::TestWithParam<const char*> {};

TEST_P(FullDiskUnderSolaris, ChangesBothFilesOrNeither)
{
    const std::string legacy = "/kernel/drv/tvrns.conf";
    const std::string main = "/etc/driver/drv/tvrns.conf";
    startOn("solaris");
    putFile(legacy, "nodev-tmo=50;\ntvrns1-nodev-tmo=5;\n");
    putFile(main, "nodev-tmo=40;\n");
    const std::pair before{fileText(legacy), fileText(main)};

    const std::string disk = GetParam();
    for (size_t pages = 0; std::pair{fileText(legacy), fileText(main)} == before; ++pages) {
        ASSERT_LE(pages, 4U);
        limitDisk(disk, pages * static_cast<size_t>(::getpagesize()));
        const RM_STATUS status = storeSolarisParameter(1);
        const std::pair after{fileText(legacy), fileText(main)};
        if (after == before) {
            EXPECT_EQ(status, RM_STATUS_ERROR_DP_CONF_WRITE) << pages << " pages";
        } else {
            EXPECT_EQ(status, 0U) << pages << " pages";
            const std::pair<std::string, std::string> changed{"nodev-tmo=30;\n", "nodev-tmo=17;\n"};
            EXPECT_EQ(after, changed);
        }
        EXPECT_TRUE(nothingIsHeld());
    }
}

INSTANTIATE_TEST_SUITE_P(Under, FullDiskUnderSolaris, testing::Values("/kernel/drv", "/etc"), [](const auto& disk) {
    return std::string{disk.param == std::string{"/etc"} ? "Main" : "Legacy"};
});

} // namespace
} // namespace rized::test
