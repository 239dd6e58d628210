// The example program, run against the shared library as a user would run it.
#include "firmware/fixture.h"

#include "base/process.h"
#include "core/locations.h"
#include "support/peer.h"

namespace rized::test {
namespace {

// Runs the built example as a process of its own and captures its output and exit status. The
// tests install the host and fill the repository first, and look at the flash of board 0
// afterwards.
ProgramResult runExample(const Arguments& arguments)
{
    return runProgram(commandFor(sim::buildPath("bin/firmware"), arguments), Output::Capture).value();
}

TEST(FirmwareExample, VerifiesDownloadsAndTests)
{
    constexpr uint32_t kNewFirmware = 0x02782110;
    sim::installHost("default");
    putInRepository("new.prg", prg({kNewFirmware}));

    const ProgramResult result = runExample({"0", "new.prg"});

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, "new.prg suits board 0\nDownloaded\nPCI loopback passed after 10 cycles\n");
    EXPECT_EQ(imageInFlash(kNewFirmware), prg({kNewFirmware}));
}

TEST(FirmwareExample, StopsAtAForeignImageOrAMistypedBoard)
{
    sim::installHost("default");
    putInRepository("foreign.prg", prg({0x02E82110}));
    putInRepository("new.prg", prg({0x02782110}));

    EXPECT_EQ(runExample({"0", "foreign.prg"}).exitStatus, 1);
    // The board is the letter O. If it were read as 0, new.prg would be written, since that image
    // suits board 0.
    EXPECT_EQ(runExample({"O", "new.prg"}).exitStatus, 1);
    EXPECT_TRUE(flashIsUntouched());
}

} // namespace
} // namespace rized::test
