// Firmware files of each format, verified for and downloaded to each kind of adapter that takes them.
#include "access/jxi_config/files.h"
#include "firmware/check/classify.h"
#include "firmware/check/ufi_check.h"
#include "frame/capability.h"
#include "queries/attributes/builders.h"
#include "support/files.h"
#include "support/firmware_images.h"
#include "support/host.h"
#include "target.h"

#include <rized/rized.h>

namespace rized::fuzz {
namespace {

using namespace test;
using namespace test::images;

// The bits of a choice.
constexpr uint8_t kMendChecksum = 1;
constexpr uint8_t kDownload = 2;
constexpr uint8_t kSecondAdapter = 4;

const Signature kSigned{"key-0"};
const Aif kAwc{Kind::Awc, 0x01001200, 0x100000, awcData(0x78)};
const Aif kBwc{Kind::Bwc, 0x03796000, 0x140000, bootRom(0x8330)};
const Aif kDwc{Kind::Dwc, 0x07732110, 0x180000, dwcData({{0x02782110, 7}, {0x07732110}, {0x0B732110}})};
const Aif kSignedAwc{Kind::Awc, 1, 0x100000, awcData(0x72, 1024, kSigned)};
const Aif kFwc{Kind::Fwc, 0x00300000, 0x180000, fwcData(0x00301000, kSigned)};
const Prg kSignedPrg{0x02722110, 0, pattern(200), kSigned};

using Verifier = std::function<RM_STATUS(const std::string& path)>;

// The public verification first reads the port's whole attribute block, through dozens of mailboxes, for the few
// values that the checks compare with the file. Those are the same for every input, so they are read once.
Verifier verifierFor(HBA_NAME port)
{
    if (hasCapability(port, RM_FEATURE_BRISKO_CNA) || hasCapability(port, RM_FEATURE_BRISKO_FC))
        return FFS_VerifyFirmware;

    AttrBlockBuffer block;
    buildHbaAttributes(port, block.writer());
    const AttrRecords attributes = block.records();
    if (hasCapability(port, RM_FEATURE_ISTRELMOOR)) {
        const CnaImageRequest identity{
            .deviceId = attributes.int32(RM_ATTR_DEVICE_ID).value_or(0),
            .vendorId = attributes.int32(RM_ATTR_VENDOR_ID).value_or(0),
            .subDeviceId = attributes.int32(RM_ATTR_SUBSYSTEM_ID).value_or(0),
            .subVendorId = attributes.int32(RM_ATTR_SUBSYSTEM_VENDOR_ID).value_or(0),
            .hwRevisionId = attributes.int32(RM_ATTR_PCI_REVISION).value_or(0),
        };
        return [identity](const std::string& path) {
            CnaImageRequest request = identity;
            request.fileName = path;
            return VerifyCNAImage(request);
        };
    }
    const ImageTarget target{
        .family = attributes.int32(RM_ATTR_ADAPTER_FAMILY).value_or(0),
        .pSeries = hasCapability(port, RM_FEATURE_IBM_PSERIES),
        .vpdProgType = attributes.text(RM_ATTR_VPD_PROGRAM_TYPES).value_or(""),
    };
    return [target](const std::string& path) {
        Sra sra;
        const RM_STATUS status = RM_GetSra(target, path, sra);
        return status != RM_STATUS_OK || isAccepted(target.family, sra) ? status : RM_STATUS_ERROR_INCOMP_IMAGE;
    };
}

std::array<Verifier, 2>& verifiers()
{
    static std::array<Verifier, 2> each;
    return each;
}

void feedFile(const std::string& name, uint8_t choice, Bytes file)
{
    if ((choice & kMendChecksum) != 0 && file.size() >= sizeof(uint32_t)) {
        file.resize((file.size() / sizeof(uint32_t) - 1) * sizeof(uint32_t));
        file = withChecksum(file);
    }
    // A download takes a name in the repository; the converged adapters' checks open the path that they are given.
    const std::string path = "/usr/sbin/qvmanager/RMRepository/" + name;
    putFile(path, file);

    const uint32_t adapter = (choice & kSecondAdapter) != 0 ? 1 : 0;
    if ((choice & kDownload) != 0)
        LRM_DownloadFirmware(portName(adapter), name.c_str(), 0);
    else
        verifiers()[adapter](path);
}

Target format(const std::string& extension, const std::array<const char*, 2>& kinds, const Seeds& files)
{
    const auto prepare = [=] {
        startOn(adapters({{{"kind", kinds[0]}, {"ports", 1}}, {{"kind", kinds[1]}, {"ports", 1}}}));
        verifiers() = {verifierFor(portName(0)), verifierFor(portName(1))};
        Seeds seeds;
        for (const Bytes& file : files) {
            for (const uint8_t choice : {0, +kDownload, +kSecondAdapter, kDownload | kSecondAdapter})
                seeds.push_back(seed(choice | kMendChecksum, file));
        }
        return seeds;
    };
    return {"firmware-" + extension, prepare,
            [=](uint8_t choice, const Bytes& file) { feedFile("image." + extension, choice, file); }};
}

// The FCoE ASIC's files: little-endian words, with a header of 8 words and a trailer of 4 whose last is the XOR of
// the words before the trailer.
constexpr size_t kAsicTrailerWords = 4;

Bytes asicFile(std::span<const uint32_t> words)
{
    Bytes file(words.size() * sizeof(uint32_t));
    ByteWriter writer{file, ByteOrder::Little};
    for (const uint32_t word : words)
        writer.u32(word);
    return file;
}

void mendAsicChecksum(Bytes& file)
{
    const size_t words = file.size() / sizeof(uint32_t);
    if (words < kAsicTrailerWords)
        return;
    uint32_t sum = 0;
    ByteReader reader{file, ByteOrder::Little};
    for (size_t word = 0; word < words - kAsicTrailerWords; ++word)
        sum ^= reader.u32();
    ByteWriter{std::span{file}.subspan((words - 1) * sizeof(uint32_t)), ByteOrder::Little}.u32(sum);
}

void feedAsicFile(uint8_t choice, Bytes file)
{
    if ((choice & kMendChecksum) != 0)
        mendAsicChecksum(file);
    const std::string path = "/usr/sbin/qvmanager/RMRepository/asic.bin";
    putFile(path, file);
    if ((choice & kDownload) != 0)
        LRM_PelkoDownload(portName(0), "asic.bin", 0);
    else
        RM_VerifyPelkoFirmwareFileA(path.c_str());
}

Seeds asicSeeds()
{
    startOn(adapters({"gorvik"}));
    // Version 2.5b4: an image of 40 bytes, not padded, of the operational type.
    const std::array<uint32_t, 14> words{0,  0,          0x02056204, 56, 40, 0,          0,
                                         52, 0xDEADBEEF, 0x12345678, 0,  2,  0x02056204, 0};
    Seeds seeds;
    for (const uint8_t choice : {+kMendChecksum, kMendChecksum | kDownload})
        seeds.push_back(seed(choice, asicFile(words)));
    return seeds;
}

const bool kAdded = addTargets({
    format("prg", {"orvela", "dravik"}, {prg({0x02782110}), prg({0x03796000, 0, bootRom(0x8330)}), prg(kSignedPrg)}),
    format("dwc", {"orvela", "dravik"}, {aif(kDwc), aif(kAwc), aif(kBwc), aif(kSignedAwc), aif(kFwc)}),
    // The same layout, but the name's extension tells an Orvela adapter what to expect, and an ".aif" has no checksum.
    format("bwc", {"orvela", "dravik"}, {aif(kBwc)}),
    format("fwc", {"orvela", "dravik"}, {aif(kFwc)}),
    format("aif", {"orvela", "dravik"}, {aif(kAwc), aif(kDwc)}),
    format("all", {"orvela", "dravik"}, {allFile({kAwc, kDwc, kBwc}), allFile({kSignedAwc, kFwc})}),
    format("ufi", {"nerith", "istrelmoor"}, {ufi({"3"}), ufi({.build = "4", .listedDevice = 1})}),
    format("grp", {"brisko", "brisko-converged"}, {grp()}),
    {"firmware-asic", asicSeeds, feedAsicFile},
});

} // namespace
} // namespace rized::fuzz
