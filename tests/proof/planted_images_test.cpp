// What a member of a management group can leave in the repository under the name of an image: a link to a file of
// root's, or a FIFO. Verifying or downloading the image neither follows the one nor waits on the other.
#include "firmware/fixture.h"
#include "support/at_once.h"
#include "support/tree.h"

#include <filesystem>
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
    {"DownloadGrpThroughTheTree", "brisko-converged", "x.grp", grp(), download, 200},
    {"DownloadAsicImage", "gorvik", "x.bin", asicFirmware(), downloadAsicImage, 200},
};

void PrintTo(const ImageRead& read, std::ostream* stream)
{
    *stream << read.what;
}

enum class Planted { Link, Fifo };

void PrintTo(Planted planted, std::ostream* stream)
{
    *stream << (planted == Planted::Link ? "a link" : "a FIFO");
}

// An erase or a write of flash, a flash object, the ASIC's firmware or the converged adapter's, or a reset.
testing::AssertionResult nothingIsWritten()
{
    if (testing::AssertionResult untouched = flashIsUntouched(); !untouched)
        return untouched;
    constexpr uint8_t kWriteObject = 0xAC;
    if (sim::countCalls({"", {{"opcode", kWriteObject}}}) != 0)
        return testing::AssertionFailure() << "a flash object was written";
    if (sim::countCalls({"NQD_SendPelkoCommand"}) != 0)
        return testing::AssertionFailure() << "the ASIC was sent a command";
    if (const std::vector<std::string> changes = treeChanges(); !changes.empty())
        return testing::AssertionFailure() << "the tree was changed: " << changes.front();
    return testing::AssertionSuccess();
}

class PlantedImage : public testing::TestWithParam<std::tuple<ImageRead, Planted>> {};

TEST_P(PlantedImage, IsRefusedAtOnceAndNothingIsWritten)
{
    const auto& [read, planted] = GetParam();
    startOn(adapters({read.adapter}));
    const std::string path = kRepository + read.name;
    std::filesystem::create_directories(kRepository);
    if (planted == Planted::Link) {
        putFile("/root/image", read.image);
        std::filesystem::create_symlink("/root/image", path);
    } else {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    sim::clearJournal();

    EXPECT_EQ(resultAtOnce([&] { return read.read(read.name); }, {path}), read.refused);
    EXPECT_TRUE(nothingIsWritten());
    EXPECT_TRUE(nothingIsHeld());
}

std::string caseName(const testing::TestParamInfo<PlantedImage::ParamType>& param)
{
    const ImageRead& read = std::get<0>(param.param);
    return std::string{read.what} + (std::get<1>(param.param) == Planted::Link ? "ThroughALink" : "FromAFifo");
}

INSTANTIATE_TEST_SUITE_P(In, PlantedImage,
                         testing::Combine(testing::ValuesIn(kReads), testing::Values(Planted::Link, Planted::Fifo)),
                         caseName);

} // namespace
} // namespace rized::test
