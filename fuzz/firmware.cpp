// Firmware files of each format, verified for and downloaded to each kind of adapter that takes them.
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

void feedFile(const std::string& name, uint8_t choice, Bytes file)
{
    if ((choice & kMendChecksum) != 0 && file.size() >= sizeof(uint32_t)) {
        file.resize((file.size() / sizeof(uint32_t) - 1) * sizeof(uint32_t));
        file = withChecksum(file);
    }
    putFile("/usr/sbin/qvmanager/RMRepository/" + name, file);

    const HBA_NAME port = portName((choice & kSecondAdapter) != 0 ? 1 : 0);
    if ((choice & kDownload) != 0)
        LRM_DownloadFirmware(port, name.c_str(), 0);
    else
        RM_VerifyFirmwareA({}, port, name.c_str());
}

Target format(const std::string& extension, const std::array<const char*, 2>& kinds, const Seeds& files)
{
    const auto prepare = [=] {
        startOn(adapters({{{"kind", kinds[0]}, {"ports", 1}}, {{"kind", kinds[1]}, {"ports", 1}}}));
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

const bool kAdded = addTargets({
    format("prg", {"orvela", "dravik"}, {prg({0x02782110}), prg({0x03796000, 0, bootRom(0x8330)}), prg(kSignedPrg)}),
    format("dwc", {"orvela", "dravik"}, {aif(kDwc), aif(kAwc), aif(kBwc), aif(kSignedAwc), aif(kFwc)}),
    format("all", {"orvela", "dravik"}, {allFile({kAwc, kDwc, kBwc}), allFile({kSignedAwc, kFwc})}),
    format("ufi", {"nerith", "istrelmoor"}, {ufi({"3"}), ufi({.build = "4", .listedDevice = 1})}),
    format("grp", {"brisko", "brisko-converged"}, {grp()}),
});

} // namespace
} // namespace rized::fuzz
