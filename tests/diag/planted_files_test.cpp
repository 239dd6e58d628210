// What a member of a management group may leave in the dump directory, which root writes: a link, a FIFO or a second
// name of another file under the name of the next dump file, one handed to the transfer of a dump file, and such names
// among an adapter's dump files.
#include "base/clock.h"
#include "base/text.h"
#include "dump_files.h"
#include "frame/log.h"
#include "support/at_once.h"
#include "support/tree.h"

#include <arpa/inet.h>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace rized::test {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr std::time_t kWindow = 30; // seconds within which a dump surely takes its name

std::string portId(uint32_t board = 0)
{
    return toHex(portName(board).bytes, LetterCase::Lower);
}

// The names that a dump of `id` started within the window would give its files.
std::vector<std::string> namesOfTheNextDump(const std::string& id, const std::vector<std::string>& extensions)
{
    std::vector<std::string> names;
    const std::time_t now = clock::wallSeconds();
    for (std::time_t second = now; second < now + kWindow; ++second) {
        std::tm fields{};
        ::localtime_r(&second, &fields);
        const std::string stamp = formatText("%02d%02d%02d-%02d%02d%02d", fields.tm_year % 100, fields.tm_mon + 1,
                                             fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
        for (const std::string& extension : extensions)
            names.push_back(thisHost() + "_" + id + "_" + stamp + extension);
    }
    return names;
}

struct Planted {
    const char* kind;
    fs::file_type type;
    void (*plant)(const std::string& path, const std::string& target);
};

// A new dump file is created exclusively, so not even root's link there is followed, nor a second name of a file that
// a member gave it where the kernel leaves hard links unprotected.
constexpr Planted kPlanted[] = {
    {"a member's link", fs::file_type::symlink,
     [](const std::string& path, const std::string& target) { putLink(target, path, kMemberId); }},
    {"root's link", fs::file_type::symlink,
     [](const std::string& path, const std::string& target) { putLink(target, path, kRootId); }},
    {"a FIFO", fs::file_type::fifo, [](const std::string& path, const std::string&) { ::mkfifo(path.c_str(), 0666); }},
    {"a second name", fs::file_type::regular,
     [](const std::string& path, const std::string& target) { fs::create_hard_link(target, path); }},
};

// On a host of an Orvela, a Gorvik, a Brisko and a converged adapter, two ports each.
struct DumpCall {
    const char* what;
    RM_STATUS (*call)();
    std::string (*id)();
    std::vector<std::string> planted; // the extensions under whose names something is put
    std::vector<std::string> written;
};

constexpr uint32_t kGorvik = 2;
constexpr uint32_t kBrisko = 4;

std::string briskoSerialNumber()
{
    return sim::get(sim::boardDocument(kBrisko), "/serialNumber");
}

std::string controllerSerialNumber()
{
    return treeValue(kController + "/SerialNumber");
}

const DumpCall kDumpCalls[] = {
    {"a user dump",
     [] { return LRM_GenerateDump({}, portName(0)); },
     [] { return portId(); },
     {".txt", ".dmp"},
     {".txt", ".dmp"}},
    {"a user dump of a Gorvik port",
     [] { return LRM_GenerateDump({}, portName(kGorvik)); },
     [] { return portId(kGorvik); },
     {".txt", ".dmp", ".cee"},
     {".txt", ".dmp", ".cee"}},
    {"a user dump of a Brisko port",
     [] { return LRM_GenerateDump({}, portName(kBrisko)); },
     briskoSerialNumber,
     {".txt", ".bin"},
     {".txt", ".bin"}},
    {"a driver dump",
     [] {
         RM_STATUS status = 0;
         outputOf([&] { status = Dump_DriverDumpEpt(0, nullptr, 0); });
         return status;
     },
     [] { return portId(); },
     {".txt", ".dmp"},
     {".txt", ".dmp"}},
    {"a temperature report",
     [] { return Dump_TemperatureDumpEpt(0, 1, 99); },
     [] { return portId(); },
     {".txt"},
     {".txt"}},
    {"a FAT dump", [] { return LRM_RetrieveFATDump2(functionName(kNic)); }, controllerSerialNumber, {".fat"}, {".fat"}},
    {"an EFD dump",
     [] { return LRM_GenerateEfdDump(functionName(kNic), RM_SNAPSHOT_RAM, 0); },
     controllerSerialNumber,
     {".efd", ".txt"},
     {".efd", ".txt"}},
    {"a core dump",
     [] { return LRM_GenerateCoreDump(functionName(kNic), nullptr); },
     controllerSerialNumber,
     {".core", ".core.part"},
     {".core"}},
};

TEST(PlantedNames, AreReplacedByTheDumpAndNeverWrittenThrough)
{
    startOn(adapters({"orvela", "gorvik", "brisko", "nerith"}));
    ASSERT_EQ(LRM_SetDumpRetentionCount({}, 500), 0U) << "so that no purge takes the planted names away";
    putFile("target", "secret\n");
    for (const DumpCall& dump : kDumpCalls) {
        for (const Planted& planted : kPlanted) {
            const std::string context = std::string{dump.what} + " over " + planted.kind;
            fs::remove_all(kDumps);
            fs::create_directory(kDumps);
            setTreeValue(kController + "/FATData/FATDataValid", "True");
            const std::vector<std::string> names = namesOfTheNextDump(dump.id(), dump.planted);
            for (const std::string& name : names)
                planted.plant(kDumps + name, fs::absolute("target"));

            EXPECT_EQ(promptly(dump.call), 0U) << context;
            EXPECT_EQ(fileText("target"), "secret\n") << context;
            for (const std::string& name : names) {
                const fs::file_type type = fs::symlink_status(kDumps + name).type();
                EXPECT_THAT(type, AnyOf(planted.type, fs::file_type::regular)) << context << ": " << name;
                if (type != fs::file_type::regular || fs::equivalent(kDumps + name, "target"))
                    fs::remove(kDumps + name);
            }
            std::vector<std::string> written;
            for (const std::string& extension : dump.written)
                written.push_back(dump.id() + extension);
            EXPECT_THAT(dumpKinds(), UnorderedElementsAreArray(written)) << context;
            EXPECT_TRUE(nothingIsHeld()) << context;
        }
    }
}

// A directory at the name of a dump's file fails the dump as any file that cannot be made does, and rm.log says why.
TEST(PlantedNames, ThatADumpCannotReplaceAreNamedInTheLog)
{
    sim::installHost(adapters({"orvela"}));
    setLogMode(static_cast<uint32_t>(Log::Error));
    startLibrary();
    fs::create_directory(kDumps);
    for (const std::string& name : namesOfTheNextDump(portId(), {".txt"}))
        fs::create_directory(kDumps + name);
    const size_t logged = logText().size();
    EXPECT_EQ(LRM_GenerateDump({}, portName(0)), RM_STATUS_ERROR_DUMP_CREATE);
    EXPECT_THAT(logText().substr(logged), ContainsRegex("Refused " + kDumps + "[^:]+\\.txt: a directory"));
}

TEST(PlantedNames, AreNotHandedOutAndHoldUpNoTransfer)
{
    sim::installHost("empty");
    putFile(kDumps + "a.txt", "0123456789");
    putFile("secret", "secret");
    const auto fetch = [](const char* name) -> std::string {
        char data[4];
        uint32_t length = sizeof data;
        uint32_t size = 0;
        const std::optional<uint32_t> status =
            resultAtOnce([&] { return CRM_GetDumpFile(name, 0, data, &length, &size); }, {kDumps + "fifo"});
        if (!status)
            return "waits";
        return *status == 0 ? std::string(data, ntohl(length)) : "status " + std::to_string(*status);
    };
    // What is handed to another host is never reached through a link at its name, not even root's own, nor is a file
    // with a second name, which a member could have given any file where the kernel leaves hard links unprotected.
    const std::string byMember = " && chown -h " + std::to_string(kMemberId);
    for (const auto& [name, command] : {
             std::pair{"outside", "ln -s " + fs::absolute("secret").native() + " outside" + byMember + " outside"},
             {"inside", "ln -s a.txt inside" + byMember + " inside"},
             {"roots", std::string{"ln -s a.txt roots"}},
             {"fifo", std::string{"mkfifo fifo"}},
             {"device", std::string{"ln /dev/null device 2>/dev/null || mknod device c 1 3"}},
             {"second", "ln " + fs::absolute("secret").native() + " second"},
         }) {
        shell("cd " + kDumps + " && " + command);
        EXPECT_EQ(fetch(name), "status 178") << name;
        EXPECT_EQ(fetch("a.txt"), "0123") << "after " << name;
    }

    const std::string directory = fs::path{kDumps}.parent_path();
    fs::rename(directory, "elsewhere");
    putLink(fs::absolute("elsewhere"), directory, kMemberId);
    EXPECT_EQ(fetch("a.txt"), "status 178") << "through a member's link to the directory";
}

TEST(PlantedNames, AreNeitherCountedNorRemovedWithAnAdaptersDumps)
{
    startOn(adapters({"orvela"}));
    ASSERT_EQ(LRM_SetDumpRetentionCount({}, 3), 0U);
    const std::string stem = kDumps + "h_" + portId() + "_";
    for (const char* age : {"1", "2"}) {
        putFile(stem + age + ".txt", "old");
        shell("touch -d '-" + std::string{age} + " hours' " + stem + age + ".txt");
    }
    putFile("read-only", "kept");
    putFile("writable", "kept");
    putFile("folder/inside", "kept");
    shell("chmod 444 read-only");
    const auto linkBy = [](uid_t owner, const char* target) {
        return [=](const std::string& path) { putLink(fs::absolute(target), path, owner); };
    };
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> planted = {
        {stem + "3.txt", linkBy(kMemberId, "read-only")},
        {stem + "4.txt", linkBy(kMemberId, "writable")},
        {stem + "5.txt", linkBy(kMemberId, "folder")},
        {stem + "6.txt", linkBy(kRootId, "writable")},
        {kDumps + "x.core.part", linkBy(kMemberId, "writable")},
        {stem + "7.txt", [](const std::string& path) { shell("mkfifo " + path); }},
    };
    for (const auto& [path, plant] : planted)
        plant(path);
    const auto untouched = [&] {
        for (const auto& [path, plant] : planted)
            EXPECT_NE(fs::symlink_status(path).type(), fs::file_type::not_found) << path;
        for (const char* file : {"read-only", "writable", "folder/inside"})
            EXPECT_EQ(fileText(file), "kept") << file;
    };

    ASSERT_EQ(Dump_TemperatureDumpEpt(0, 1, 99), 0U);
    EXPECT_EQ(fileText(stem + "1.txt") + fileText(stem + "2.txt"), "oldold") << "a third file has room";
    untouched();
    EXPECT_EQ(LRM_DeleteDumpFiles(portName(0)), 0U);
    EXPECT_EQ(Dump_CleanupDumpDir(), 0U);
    EXPECT_THAT(dumpNames(), SizeIs(planted.size()));
    untouched();
}

} // namespace
} // namespace rized::test
