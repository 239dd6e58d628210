// Images reached through symbolic links or several names, and what a member of a management group can leave in the
// repository under the name of an image. Root's links lead to the image, as if it stood there, and so does any of its
// names; a link of a member's, wherever it stands, is refused, and a FIFO is never waited on.
#include "firmware/fixture.h"
#include "support/at_once.h"
#include "support/tree.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>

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
    startOn(adapters({read.adapter}));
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

} // namespace
} // namespace rized::test
