// The library's own files in the directories that the management groups may write, with a member's link, a FIFO or a
// second name of another file planted under the name of each: root must neither write through the link or the second
// name nor wait on the FIFO.
#include "frame/log.h"
#include "proof/name_change.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"
#include "support/lists.h"
#include "support/peer.h"

#include <rized/rized.h>

#include <gmock/gmock.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>

namespace rized::test {
namespace {

constexpr const char* kTarget = "/root/target";
constexpr const char* kNowhere = "/root/nowhere";

struct OwnFile {
    const char* name;
    const char* path;
    // Makes the library open the file, in a process that loads it afresh.
    RM_STATUS (*open)();
    RM_STATUS whenPlanted; // for a link, a FIFO and a second name alike
};

void PrintTo(const OwnFile& file, std::ostream* stream)
{
    *stream << file.name;
}

RM_STATUS start()
{
    return LRM_InitLib();
}

RM_STATUS addHost()
{
    return CRM_AddOrReplaceHostInHostFile(ipAddress("192.0.2.1"), "first");
}

RM_STATUS changeNames()
{
    startLibrary();
    return changeNamesForReboot(portName(0), nameFrom("2100112233445566"), nameFrom("2200112233445566"));
}

RM_STATUS listUdevNames()
{
    return establish_udev_hash_table();
}

RM_STATUS askUdevName()
{
    std::array<char, RM_UDEV_NAME_SIZE> answer{};
    return get_udev_name("sdb", answer.data());
}

// A log or an options file that is no regular file is done without; a file that is rewritten whole, and a lock file,
// replace whatever stood under its name.
const OwnFile kOwnFiles[] = {
    {"Log", "/usr/sbin/qvmanager/rm.log", start, 0},
    {"Options", "/usr/sbin/qvmanager/rm.conf", start, 0},
    {"FeatureLog", "/usr/sbin/qvmanager/featuremgmt.log", start, 0},
    {"BoardLog", "/usr/sbin/qvmanager/cnaboardmgmt.log", start, 0},
    {"NameLog", "/usr/sbin/qvmanager/wwnmgmt.log", start, 0},
    {"HostListLock", "/usr/sbin/qvmanager/misc/hbahost_lock.sem", addHost, 0},
    {"NameState", "/usr/sbin/qvmanager/RMRepository/wwnmgmt.dat", changeNames, 0},
    {"UdevNames", "/usr/sbin/qvmanager/udev.txt", listUdevNames, 0},
    {"UdevAnswer", "/usr/sbin/qvmanager/RMRepository/udev_sdb.dev", askUdevName, 0},
};

PEER(OpensAPlantedFile)
{
    for (const OwnFile& file : kOwnFiles) {
        if (arguments.at(0) == file.name)
            outputOf([&] { EXPECT_EQ(file.open(), file.whenPlanted); });
    }
}

// Some of the files are opened while the library loads, so the time limit is the test's. A call that waits on a FIFO
// never returns at all, and a peer that is still there after a minute is killed.
bool openedInTime(const OwnFile& file)
{
    Child peer = startPeer("OpensAPlantedFile", {file.name});
    const bool ended = eventually([&] {
        siginfo_t end{};
        return ::waitid(P_PID, static_cast<id_t>(peer.id()), &end, WEXITED | WNOHANG | WNOWAIT) == 0 && end.si_pid != 0;
    });
    if (!ended)
        ::kill(peer.id(), SIGKILL);
    return peer.succeeded() && ended;
}

// All debug logs on, and a port of each kind.
void installHost()
{
    sim::installHost(adapters({"orvela", "nerith"}));
    putFile("/usr/sbin/qvmanager/rm.conf", "LOG_MODE=0x00008000\n");
    std::filesystem::create_directories("/usr/sbin/qvmanager/misc");
    std::filesystem::create_directories("/usr/sbin/qvmanager/RMRepository");
    putFile(kTarget, "secret\n");
    ::chmod(kTarget, 0640);
}

class PlantedLink : public testing::TestWithParam<std::tuple<OwnFile, const char*>> {};

TEST_P(PlantedLink, IsNotWrittenThrough)
{
    const auto& [file, target] = GetParam();
    installHost();
    std::filesystem::remove(file.path);
    putLink(target, file.path, kMemberId);

    EXPECT_TRUE(openedInTime(file));
    EXPECT_EQ(fileText(kTarget), "secret\n");
    EXPECT_EQ(std::filesystem::status(kTarget).permissions(), std::filesystem::perms{0640});
    EXPECT_FALSE(std::filesystem::exists(kNowhere));
}

std::string linkName(const testing::TestParamInfo<PlantedLink::ParamType>& planted)
{
    const auto& [file, target] = planted.param;
    return std::string{file.name} + (target == kTarget ? "ToAFile" : "ToNowhere");
}

INSTANTIATE_TEST_SUITE_P(Under, PlantedLink,
                         testing::Combine(testing::ValuesIn(kOwnFiles), testing::Values(kTarget, kNowhere)), linkName);

class PlantedFifo : public testing::TestWithParam<OwnFile> {};

TEST_P(PlantedFifo, HoldsNothingUp)
{
    const OwnFile& file = GetParam();
    installHost();
    std::filesystem::remove(file.path);
    ASSERT_EQ(::mkfifo(file.path, 0666), 0);

    EXPECT_TRUE(openedInTime(file));
}

INSTANTIATE_TEST_SUITE_P(Under, PlantedFifo, testing::ValuesIn(kOwnFiles), testing::PrintToStringParamName());

// Where a road turns what the door refused into a status, rm.log says what stood at the name.
TEST(RefusedName, IsNamedInTheLogWhereARoadFailsForIt)
{
    installHost();
    setLogMode(static_cast<uint32_t>(Log::Error));
    startLibrary();
    const struct {
        const char* what;
        const char* path;
        std::function<RM_STATUS()> call;
        RM_STATUS status;
    } roads[] = {
        {"the import", "/root/incoming.prg", [] { return RM_ImportHBAFileA("/root/incoming.prg"); }, 1},
        {"the host list", "/usr/sbin/qvmanager/hbahosts.lst", addHost, 1},
        {"the transfer", "/usr/sbin/qvmanager/RMRepository/outgoing.all",
         [] {
             return RRM_SendSoftwareResource(nameFrom("ff00ae0000000065"), portName(0), "fw.all", "outgoing.all", 0);
         },
         200},
    };
    for (const auto& road : roads) {
        std::filesystem::remove(road.path);
        ASSERT_EQ(::mkfifo(road.path, 0666), 0) << road.what;
        const size_t logged = logText().size();
        outputOf([&] { EXPECT_EQ(road.call(), road.status) << road.what; });
        EXPECT_THAT(logText().substr(logged),
                    testing::HasSubstr(std::string{"Refused "} + road.path + ": no regular file"))
            << road.what;
    }
}

RM_STATUS listDumps()
{
    RM_DUMP_FILE_LIST list{.numberOfEntries = 1};
    return LRM_GetDumpFileNames({}, &list);
}

// The same where a road fails because its new file cannot take the name, or the directory there cannot be listed.
TEST(RefusedName, IsNamedInTheLogWhereAWrittenRoadFailsForIt)
{
    installHost();
    setLogMode(static_cast<uint32_t>(Log::Error));
    startLibrary();
    putFile("/root/incoming.prg", "image");
    const struct {
        const char* what;
        const char* path;
        bool directory; // what is planted at the name: a directory, or else a file
        std::function<RM_STATUS()> call;
        RM_STATUS status;
        const char* why;
    } roads[] = {
        {"the import's copy", "/usr/sbin/qvmanager/RMRepository/incoming.prg", true,
         [] { return RM_ImportHBAFileA("/root/incoming.prg"); }, 200, "a directory"},
        {"the script's output", "/usr/sbin/qvmanager/RMRepository/udev_sdb.dev", true, askUdevName, 178, "a directory"},
        {"the dumps' listing", "/usr/sbin/qvmanager/Dump", false, listDumps, 1, "no directory"},
    };
    for (const auto& road : roads) {
        std::filesystem::remove_all(road.path);
        if (road.directory)
            std::filesystem::create_directory(road.path);
        else
            putFile(road.path, "");
        const size_t logged = logText().size();
        outputOf([&] { EXPECT_EQ(road.call(), road.status) << road.what; });
        EXPECT_THAT(logText().substr(logged), testing::HasSubstr(std::string{"Refused "} + road.path + ": " + road.why))
            << road.what;
    }
}

class PlantedSecondName : public testing::TestWithParam<OwnFile> {};

// Where the kernel leaves hard links unprotected, a member can give any file of the host a second name in these
// directories; root gives it here. Such a file is neither written through, truncated nor locked, and a file that is
// rewritten whole takes the name from it.
TEST_P(PlantedSecondName, LeavesTheFileBehindItAlone)
{
    const OwnFile& file = GetParam();
    installHost();
    std::filesystem::remove(file.path);
    std::filesystem::create_hard_link(kTarget, file.path);

    EXPECT_TRUE(openedInTime(file));
    EXPECT_EQ(fileText(kTarget), "secret\n");
    EXPECT_EQ(std::filesystem::status(kTarget).permissions(), std::filesystem::perms{0640});
}

INSTANTIATE_TEST_SUITE_P(Under, PlantedSecondName, testing::ValuesIn(kOwnFiles), testing::PrintToStringParamName());

class FifoBehindRootsLink : public testing::TestWithParam<OwnFile> {};

// Root's link is followed, but what it leads to is still only taken if it is a regular file.
TEST_P(FifoBehindRootsLink, HoldsNothingUp)
{
    const OwnFile& file = GetParam();
    installHost();
    std::filesystem::remove(file.path);
    ASSERT_EQ(::mkfifo("/root/fifo", 0666), 0);
    putLink("/root/fifo", file.path, kRootId);

    EXPECT_TRUE(openedInTime(file));
    EXPECT_EQ(std::filesystem::status("/root/fifo").type(), std::filesystem::file_type::fifo);
}

INSTANTIATE_TEST_SUITE_P(Under, FifoBehindRootsLink, testing::ValuesIn(kOwnFiles), testing::PrintToStringParamName());

} // namespace
} // namespace rized::test
