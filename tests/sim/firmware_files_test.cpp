// The firmware files that a host file asks for.
#include "support/files.h"
#include "support/firmware_images.h"
#include "support/host.h"

#include <rized/firmware.h>

namespace rized::test {
namespace {

// The image is the one that the tests' own builder makes, and the library takes it for the board it names.
TEST(HostFile, PutsAProgramImageInTheRepository)
{
    startOn("repository");
    const std::string image = "/usr/sbin/qvmanager/RMRepository/TR830.prg";
    EXPECT_EQ(fileBytes(image), images::prg({0x02782110}));
    EXPECT_EQ(RM_VerifyFirmwareA({}, portName(0), "TR830.prg"), 0U);
    EXPECT_EQ(LRM_DownloadFirmware(portName(0), "TR830.prg", 0), 0U);
}

} // namespace
} // namespace rized::test
