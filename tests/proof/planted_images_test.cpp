// Images reached through symbolic links or several names, and what a member of a management group can leave in the
// repository under the name of an image. Root's links lead to the image, as if it stood there, and so does any of its
// names; a link of a member's, wherever it stands, is refused, and a FIFO is never waited on.
#include "base/descriptor.h"
#include "firmware/fixture.h"
#include "frame/log.h"
#include "support/at_once.h"
#include "support/files.h"
#include "support/kernel_setting.h"
#include "support/lists.h"
#include "support/permission_events.h"
#include "support/tree.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rized::test {
namespace {

const std::string kRepository = "/usr/sbin/qvmanager/RMRepository/";

// The converged adapters' checks, the Brisko check and the ASIC check open the path as given, the others a name in
// the repository.
RM_STATUS verifyByName(const std::string& name)
{
    return RM_VerifyFirmwareA({}, portName(0), name.c_str());
}

RM_STATUS verifyByPath(const std::string& name)
{
    return verifyByName(kRepository + name);
}

RM_STATUS download(const std::string& name)
{
    return LRM_DownloadFirmware(portName(0), name.c_str(), 0);
}

RM_STATUS verifyAsicImage(const std::string& name)
{
    return RM_VerifyPelkoFirmwareFileA((kRepository + name).c_str());
}

RM_STATUS downloadAsicImage(const std::string& name)
{
    return LRM_PelkoDownload(portName(0), name.c_str(), 0);
}

const Aif kAwc{Kind::Awc, 0x01001200, kAwcBase, awcData(0x78)};
const Aif kBwc{Kind::Bwc, 0x03796000, kBwcBase, bootRom(0x8330)};
const Aif kDwc{Kind::Dwc, 0x07732110, kDwcBase, dwcData({{0x02782110, 7}})};
const Aif kFwc{Kind::Fwc, 0x00300000, kDwcBase, fwcData(0x00301000, {"key-1"})};

struct ImageRead {
    const char* what;
    const char* adapter;
    const char* name;
    Bytes image; // one that suits the adapter, where the link leads
    RM_STATUS (*read)(const std::string& name);
    RM_STATUS refused; // as for a file that cannot be opened
};

const ImageRead kReads[] = {
    {"VerifyPrg", "orvela", "x.prg", prg({0x02782110}), verifyByName, 200},
    {"VerifyAll", "orvela", "x.all", allFile({kAwc, kBwc}), verifyByName, 200},
    {"VerifyDwc", "orvela", "x.dwc", aif(kDwc), verifyByName, 200},
    {"VerifyBwc", "orvela", "x.bwc", aif(kBwc), verifyByName, 200},
    {"VerifyFwc", "dravik", "x.fwc", aif(kFwc), verifyByName, 200},
    {"VerifyUfi", "nerith", "x.ufi", ufi({"3"}), verifyByPath, 199},
    {"VerifyGrp", "brisko", "x.grp", grp(), verifyByPath, 194},
    {"VerifyAsicImage", "gorvik", "x.bin", asicFirmware(), verifyAsicImage, 200},
    {"DownloadPrg", "orvela", "x.prg", prg({0x02782110}), download, 1},
    {"DownloadAll", "orvela", "x.all", allFile({kAwc, kBwc}), download, 1},
    {"DownloadDwc", "orvela", "x.dwc", aif(kDwc), download, 1},
    {"DownloadBwc", "orvela", "x.bwc", aif(kBwc), download, 1},
    {"DownloadFwc", "dravik", "x.fwc", aif(kFwc), download, 1},
    {"DownloadUfi", "nerith", "x.ufi", ufi({"3"}), download, 200},
    {"DownloadGrp", "brisko", "x.grp", grp(), download, 1},
    // The converged adapters' library takes its own kind of image, whatever the name says.
    {"DownloadGrpThroughTheTree", "brisko-converged", "x.grp", ufi({"3"}), download, 200},
    {"DownloadAsicImage", "gorvik", "x.bin", asicFirmware(), downloadAsicImage, 200},
};

void PrintTo(const ImageRead& read, std::ostream* stream)
{
    *stream << read.what;
}

void makeFifo(const std::string& path)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

// What stands under the name of the image, where root's image is /root/image.
struct Planted {
    const char* what;
    // Plants it at `path`, and gives the FIFO that a read could wait on, if there is one.
    std::optional<std::string> (*plant)(const std::string& path);
};

const Planted kPlanted[] = {
    {"ThroughAMembersLink",
     [](const std::string& path) -> std::optional<std::string> {
         putLink("/root/image", path, kMemberId);
         return std::nullopt;
     }},
    {"FromAFifo",
     [](const std::string& path) -> std::optional<std::string> {
         makeFifo(path);
         return path;
     }},
    {"ThroughRootsLinkToAMembersLink",
     [](const std::string& path) -> std::optional<std::string> {
         putLink("/root/image", "/usr/sbin/qvmanager/Dump/latest", kMemberId);
         putLink("/usr/sbin/qvmanager/Dump/latest", path, kRootId);
         return std::nullopt;
     }},
    {"FromAFifoBehindRootsLink",
     [](const std::string& path) -> std::optional<std::string> {
         makeFifo("/root/fifo");
         putLink("/root/fifo", path, kRootId);
         return "/root/fifo";
     }},
};

void PrintTo(const Planted& planted, std::ostream* stream)
{
    *stream << planted.what;
}

bool hasNumber(const sim::Json& call, const char* key, std::initializer_list<int> values)
{
    return call.contains(key) && call[key].is_number() && std::ranges::count(values, call[key].get<int>()) != 0;
}

// Since the journal was cleared: each erase or write of flash, write of a flash object, command to the ASIC, reset,
// and action or write in the tree, with its details.
std::vector<sim::Json> writes()
{
    constexpr uint8_t kWriteObject = 0xAC;
    std::vector<sim::Json> found;
    for (const sim::Json& call : sim::journal()) {
        const std::string name = call.value("call", "");
        if (hasNumber(call, "command", {0x01, 0x1B, 0x1C, 0x1D, 0x81, 0x9C}) ||
            hasNumber(call, "opcode", {kWriteObject}) || name == "NQD_SendPelkoCommand" || name == "NQD_ResetAdapter" ||
            (name.starts_with("QUNA_") && (call.contains("value") || call.contains("arguments"))))
            found.push_back(call);
    }
    return found;
}

testing::AssertionResult nothingIsWritten()
{
    const std::vector<sim::Json> found = writes();
    if (found.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << found.size() << " writes, the first " << found.front().dump();
}

class PlantedImage : public testing::TestWithParam<std::tuple<ImageRead, Planted>> {};

TEST_P(PlantedImage, IsRefusedAtOnceAndNothingIsWritten)
{
    const auto& [read, planted] = GetParam();
    sim::installHost(adapters({read.adapter}));
    setLogMode(static_cast<uint32_t>(Log::Error));
    startLibrary();
    const std::string path = kRepository + read.name;
    std::filesystem::create_directories(kRepository);
    putFile("/root/image", read.image);
    const std::optional<std::string> fifo = planted.plant(path);
    sim::clearJournal();

    std::vector<std::string> fifos;
    if (fifo)
        fifos.push_back(*fifo);
    EXPECT_EQ(resultAtOnce([&] { return read.read(read.name); }, fifos), read.refused);
    EXPECT_TRUE(nothingIsWritten());
    EXPECT_TRUE(nothingIsHeld());
    EXPECT_THAT(logText(), testing::ContainsRegex("Refused [^\n]*" + std::string{read.name} + ": [a-z]"))
        << "the log says what stood at the name";
}

std::string caseName(const testing::TestParamInfo<PlantedImage::ParamType>& param)
{
    return std::string{std::get<0>(param.param).what} + std::get<1>(param.param).what;
}

INSTANTIATE_TEST_SUITE_P(In, PlantedImage, testing::Combine(testing::ValuesIn(kReads), testing::ValuesIn(kPlanted)),
                         caseName);

// What a read of the image gave, and what it wrote.
struct Outcome {
    RM_STATUS status;
    std::vector<sim::Json> writes;
};

Outcome readOn(const ImageRead& read, const std::function<void(const std::string& path)>& place)
{
    startOn(adapters({read.adapter}));
    std::filesystem::remove_all(kRepository);
    std::filesystem::remove_all("/root/fw");
    std::filesystem::create_directories(kRepository);
    place(kRepository + read.name);
    sim::clearJournal();
    const RM_STATUS status = read.read(read.name);
    return {status, writes()};
}

class RootsLink : public testing::TestWithParam<std::tuple<ImageRead, int>> {};

// The image lies in a folder of root's, reached from the repository through one link of root's or two in a row.
TEST_P(RootsLink, LeadsToTheImageAsIfItStoodThere)
{
    const auto& [read, links] = GetParam();
    const Outcome itself = readOn(read, [&](const std::string& path) { putFile(path, read.image); });
    ASSERT_NE(itself.status, read.refused);

    const Outcome linked = readOn(read, [&](const std::string& path) {
        putFile("/root/fw/v2.img", read.image);
        if (links == 1) {
            putLink("/root/fw/v2.img", path, kRootId);
        } else {
            putLink("v2.img", "/root/fw/latest.img", kRootId);
            putLink("/root/fw/latest.img", path, kRootId);
        }
    });
    EXPECT_EQ(linked.status, itself.status);
    EXPECT_EQ(linked.writes, itself.writes);
    EXPECT_TRUE(nothingIsHeld());
}

INSTANTIATE_TEST_SUITE_P(In, RootsLink, testing::Combine(testing::ValuesIn(kReads), testing::Values(1, 2)),
                         [](const testing::TestParamInfo<RootsLink::ParamType>& param) {
                             return std::string{std::get<0>(param.param).what} +
                                    (std::get<1>(param.param) == 1 ? "ThroughOneLink" : "ThroughTwoLinks");
                         });

class ImageWithASecondName : public testing::TestWithParam<ImageRead> {};

// An administrator may keep an image under several names, and one that is only read is taken with them all.
TEST_P(ImageWithASecondName, IsReadAsIfItHadOnlyOne)
{
    const ImageRead& read = GetParam();
    const Outcome itself = readOn(read, [&](const std::string& path) { putFile(path, read.image); });
    ASSERT_NE(itself.status, read.refused);

    const Outcome named = readOn(read, [&](const std::string& path) {
        putFile("/root/fw/v2.img", read.image);
        std::filesystem::create_hard_link("/root/fw/v2.img", path);
    });
    EXPECT_EQ(named.status, itself.status);
    EXPECT_EQ(named.writes, itself.writes);
    EXPECT_TRUE(nothingIsHeld());
}

INSTANTIATE_TEST_SUITE_P(In, ImageWithASecondName, testing::ValuesIn(kReads), testing::PrintToStringParamName());

class ImageOnAnUnprotectedHost : public testing::TestWithParam<ImageRead> {};

// Where hard links are unprotected, a member may give a file of root's that no one else may read a second name in the
// repository: it is refused as a file that cannot be read, and nothing of it reaches an adapter. One that every account
// may read, or root's own in a folder of root's behind root's link, is read as before.
TEST_P(ImageOnAnUnprotectedHost, TakesASecondNameOnlyOfWhatEveryoneMayRead)
{
    const ImageRead& read = GetParam();
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "0"};
    const Outcome itself = readOn(read, [&](const std::string& path) { putFile(path, read.image); });
    ASSERT_NE(itself.status, read.refused);
    const auto secondNameOf = [&](mode_t mode) {
        return readOn(read, [&](const std::string& path) {
            putFile("/root/fw/v2.img", read.image);
            std::filesystem::permissions("/root/fw/v2.img", static_cast<std::filesystem::perms>(mode));
            std::filesystem::create_hard_link("/root/fw/v2.img", path);
        });
    };

    const Outcome members = secondNameOf(0600);
    EXPECT_EQ(members.status, read.refused);
    EXPECT_TRUE(members.writes.empty());
    const Outcome open = secondNameOf(0644);
    EXPECT_EQ(open.status, itself.status);
    EXPECT_EQ(open.writes, itself.writes);
    const Outcome linked = readOn(read, [&](const std::string& path) {
        putFile("/root/fw/v2.img", read.image);
        std::filesystem::permissions("/root/fw/v2.img", std::filesystem::perms::owner_read);
        putLink("/root/fw/v2.img", path, kRootId);
    });
    EXPECT_EQ(linked.status, itself.status);
    EXPECT_EQ(linked.writes, itself.writes);
}

INSTANTIATE_TEST_SUITE_P(In, ImageOnAnUnprotectedHost, testing::ValuesIn(kReads), testing::PrintToStringParamName());

// The roads that read a file that the caller names whole into memory, where each finds it, and what each gives for a
// file that it cannot read. The images are ones that the roads take.
struct WholeRead {
    const char* what;
    const char* adapter;
    Bytes image;
    const char* path;
    RM_STATUS (*read)(const std::string& path);
    RM_STATUS unreadable;
};

const std::string kImported = kRepository + "x.prg";

const WholeRead kWholeReads[] = {
    {"DownloadGrp", "brisko", grp(), "x.grp", [](const std::string&) { return download("x.grp"); }, 1},
    {"ObjectConsoleWrite", "brisko", grp(), "x.grp",
     [](const std::string& path) {
         return LRM_BriskoTest(portName(0), 6, "/own/x", path.c_str(), nullptr, nullptr, nullptr, nullptr);
     },
     1},
    {"Import", "orvela", prg({0x02782110}), "/root/fw/x.prg",
     [](const std::string& path) { return RM_ImportHBAFileA(path.c_str()); }, 1},
    {"VerifyAsicImage", "gorvik", asicFirmware(), "x.bin", [](const std::string&) { return verifyAsicImage("x.bin"); },
     200},
    {"DownloadAsicImage", "gorvik", asicFirmware(), "x.bin",
     [](const std::string&) { return downloadAsicImage("x.bin"); }, 200},
    {"VerifyPrg", "orvela", prg({0x02782110}), "x.prg", [](const std::string&) { return verifyByName("x.prg"); }, 199},
    {"DownloadPrg", "orvela", prg({0x02782110}), "x.prg", [](const std::string&) { return download("x.prg"); }, 1},
    // The administrators may write the install directory; the new host goes into the list that was read, here one
    // line: "192.0.2.7 # seventh".
    {"HostList", "orvela", hex("3139322e302e322e37202320736576656e74680a"), "/usr/sbin/qvmanager/hbahosts.lst",
     [](const std::string&) { return CRM_AddOrReplaceHostInHostFile(ipAddress("192.0.2.1"), "first"); }, 1},
};

void PrintTo(const WholeRead& read, std::ostream* stream)
{
    *stream << read.what;
}

std::string placeOf(const WholeRead& read)
{
    return read.path[0] == '/' ? read.path : kRepository + read.path;
}

class WholeFile : public testing::TestWithParam<WholeRead> {};

// A sparse file larger than any flash costs no room on disk, and would cost as much of root's memory as its size.
TEST_P(WholeFile, TooLargeIsRefusedBeforeItIsRead)
{
    const WholeRead& read = GetParam();
    startOn(adapters({read.adapter}));
    const std::string path = placeOf(read);
    putFile(path, read.image);
    std::filesystem::create_directories(kRepository);
    ASSERT_EQ(::truncate(path.c_str(), (off_t{256} << 20) + 4), 0); // whole words, as the ASIC wants
    sim::clearJournal();

    const size_t before = peakMemory();
    EXPECT_EQ(read.read(path), read.unreadable);
    EXPECT_LT(peakMemoryGrowthSince(before), size_t{32} << 20U);
    EXPECT_TRUE(nothingIsWritten());
    EXPECT_EQ(std::filesystem::exists(kImported), path == kImported) << "nothing imported";
}

// How a file changes whenever it is read, before that read goes on: it grows by a word, as a copy that is still
// being written does, or loses its last word, as a file that is rewritten in place.
enum class Change { Grows, IsCutShort };

void changeAsRead(const Descriptor& file, Change change)
{
    constexpr std::array<uint8_t, 4> kWord{0xAA, 0xBB, 0xCC, 0xDD};
    struct stat facts {};
    ASSERT_EQ(::fstat(file.get(), &facts), 0);
    if (change == Change::Grows) {
        EXPECT_EQ(::pwrite(file.get(), kWord.data(), kWord.size(), facts.st_size), static_cast<ssize_t>(kWord.size()));
    } else if (facts.st_size >= static_cast<off_t>(kWord.size())) {
        EXPECT_EQ(::ftruncate(file.get(), facts.st_size - static_cast<off_t>(kWord.size())), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(In, WholeFile, testing::ValuesIn(kWholeReads), testing::PrintToStringParamName());

// The ASIC's image is judged by its size before it is read: one that is not whole words is refused as such, however
// large it is.
TEST(WholeAsicImage, OfPartWordsIsRefusedAsSuchUnread)
{
    startOn(adapters({"gorvik"}));
    const std::string path = kRepository + "x.bin";
    putFile(path, asicFirmware());
    for (const off_t size : {off_t{4098}, (off_t{256} << 20) + 2}) {
        ASSERT_EQ(::truncate(path.c_str(), size), 0);
        const size_t before = peakMemory();
        EXPECT_EQ(verifyAsicImage("x.bin"), RM_STATUS_ERROR_BAD_CHECKSUM) << size;
        EXPECT_LT(peakMemoryGrowthSince(before), size_t{32} << 20U) << size;
    }
}

class ChangingFile : public testing::TestWithParam<std::tuple<WholeRead, Change>> {};

// Part of a file, or the start of one that is still being written, is never taken for the whole: a file that changes
// its size while it is read is refused, as one that cannot be read.
TEST_P(ChangingFile, IsRefusedAsUnreadable)
{
    const auto& [read, change] = GetParam();
    startOn(adapters({read.adapter}));
    const std::string path = placeOf(read);
    std::filesystem::create_directories(kRepository);
    putFile(path, read.image);
    ASSERT_NE(read.read(path), read.unreadable) << "as it stands, the road takes it";
    std::filesystem::remove(kImported);
    putFile(path, read.image);
    sim::clearJournal();

    const PermissionEvents changing{path, FAN_ACCESS_PERM, [change](const Descriptor& file) {
                                        changeAsRead(file, change);
                                        return true;
                                    }};
    if (!changing.watching())
        GTEST_SKIP() << "no access-permission events here";
    EXPECT_EQ(promptly([&] { return read.read(path); }), read.unreadable) << "never read to its end";
    EXPECT_TRUE(nothingIsWritten());
    EXPECT_EQ(std::filesystem::exists(kImported), path == kImported) << "nothing imported";
}

INSTANTIATE_TEST_SUITE_P(In, ChangingFile,
                         testing::Combine(testing::ValuesIn(kWholeReads),
                                          testing::Values(Change::Grows, Change::IsCutShort)),
                         [](const testing::TestParamInfo<ChangingFile::ParamType>& param) {
                             return std::string{std::get<0>(param.param).what} +
                                    (std::get<1>(param.param) == Change::Grows ? "ThatGrows" : "ThatIsCutShort");
                         });

} // namespace
} // namespace rized::test
