// Checking a firmware file, and the digest of a secured command.
#include "base/descriptor.h"
#include "figures.h"
#include "remote/crypto/anti_replay.h"
#include "support/files.h"
#include "support/firmware_images.h"
#include "support/host.h"

#include <rized/rized.h>

#include <fcntl.h>
#include <numeric>
#include <openssl/evp.h>

namespace rized::bench {
namespace {

using namespace test::images;

// Reading and summing the same file is the yardstick, so the figure says how many times longer the
// verification takes than merely touching each byte, and it depends less on how fast the host is.
double verifyRatio()
{
    constexpr uint32_t kImageSize = 8 << 20;
    const std::string path = "/usr/sbin/qvmanager/RMRepository/image.all";
    const Bytes file = allFile({
        {Kind::Awc, 0x01001200, 0x100000, awcData(0x78, kImageSize), 2 * kImageSize},
        {Kind::Dwc, 0x07732110, 0x180000, dwcData({{0x02782110}, {0x07732110}})},
    });
    test::startOn(test::adapters({"orvela"}));
    test::putFile(path, file);

    std::vector<uint32_t> words(file.size() / sizeof(uint32_t));
    // The file is opened again for each run because a read moves the offset: on a descriptor kept
    // open, the second run would start at the end of the file and read nothing.
    const double reading = secondsFor([&] {
        const Descriptor input = Descriptor::open(path, O_RDONLY);
        benchmark::DoNotOptimize(::read(input.get(), words.data(), file.size()));
        // The sum has no other use, so without this the compiler could drop the loop that is being
        // timed.
        benchmark::DoNotOptimize(std::accumulate(words.begin(), words.end(), 0U));
    });
    const HBA_NAME port = test::portName(0);
    sim::keepJournal(false);
    return secondsFor([&] { require(RM_VerifyFirmwareA({}, port, "image.all")); }) / reading;
}

double digestRatio()
{
    constexpr std::string_view kLogin = "administratorpassword";
    // One block is 21 bytes of login and 28 more, 49 in all, so the yardstick below hashes 1000 *
    // 49 = 49,000 bytes in each run.
    constexpr size_t kKeyAndTrailerSize = 28;
    constexpr int kBlocks = 1000;
    test::putFile("/etc/tavrinRMKeys", "AntiReplayStaticKey:" + std::string(48, '4') + "\n");

    const Bytes block(kLogin.size() + kKeyAndTrailerSize);
    EVP_MD_CTX* const context = EVP_MD_CTX_new();
    // The context is made once, outside the timed work, so its allocation does not count.
    // EVP_DigestInit starts a new digest in it for each run.
    const double openSsl = secondsFor([&] {
        uint8_t digest[EVP_MAX_MD_SIZE];
        EVP_DigestInit(context, EVP_sha1());
        for (int copy = 0; copy < kBlocks; ++copy)
            EVP_DigestUpdate(context, block.data(), block.size());
        EVP_DigestFinal(context, digest, nullptr);
    });
    EVP_MD_CTX_free(context);
    return secondsFor([&] { benchmark::DoNotOptimize(generateAntiReplayHash(kLogin, {}).value()); }) / openSsl;
}

} // namespace

void reportComputation()
{
    report("RM_VerifyFirmwareA, 8 MB / reading and summing", inFreshProcess(verifyRatio), 4);
    report("generateAntiReplayHash / OpenSSL's SHA-1", inFreshProcess(digestRatio), 1.2);
}

} // namespace rized::bench
