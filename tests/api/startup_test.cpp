// LRM_InitLib and LRM_ExitLib.
#include "frame/board_map.h"
#include "frame/host_endian.h"
#include "frame/port_lock.h"
#include "remote/ct/transaction_id.h"
#include "support/files.h"
#include "support/host.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

// Checks how the library starts and stops: that starts are counted, what a restart resets and what
// it keeps, and which failures still count as a start. The tests install a host, call LRM_InitLib
// and read the outcome from the status, the log, the port lock and the board functions. This
// banner is what a start adds to the log, so its repetition tells how many times the library
// really started.
const std::string kBanner = "\n\nQVM VERSION:  10.0.727.65 (RiZed.DLL)";

TEST(Startup, IsCountedAndCanBeRepeated)
{
    sim::installHost(adapters({"orvela"}));
    EXPECT_EQ(LRM_ExitLib(), 0U);
    EXPECT_EQ(LRM_InitLib(), 0U);
    EXPECT_EQ(LRM_InitLib(), 0U);
    EXPECT_EQ(logText(), kBanner);
    EXPECT_EQ(gHostEndian, kHostIsBigEndian ? 1U : 0U);

    LRM_ExitLib();
    // Two starts need two exits: after the first the lock can still be taken, after the second it
    // gives 1.
    EXPECT_TRUE(PortLock{portName(0)});
    LRM_ExitLib();
    EXPECT_EQ(PortLock{portName(0)}.status(), 1U);

    // A value that the restart has to set back to 1.
    gTransactionId = 9;
    sim::clearJournal();
    EXPECT_EQ(LRM_InitLib(), 0U);
    EXPECT_EQ(logText(), kBanner + kBanner);
    EXPECT_EQ(gTransactionId, 1U);
    EXPECT_TRUE(PortLock{portName(0)});
    EXPECT_EQ(sim::countCalls({"NQD_GetDrvInfo"}), 0U) << "the board map is built once";
    EXPECT_TRUE(nothingIsHeld());
}

TEST(Startup, AsksForTheRealUser)
{
    sim::installHost(adapters({"orvela"}));
    // Only the real user changes; the effective one stays root, which also lets the next call
    // restore it.
    ASSERT_EQ(::setreuid(1000, 0), 0);
    EXPECT_EQ(LRM_InitLib(), 65U);
    ASSERT_EQ(::setreuid(0, 0), 0);
    EXPECT_EQ(logText(), "");
    EXPECT_EQ(LRM_InitLib(), 0U);
    EXPECT_EQ(TvnGetTavrinBoardCount(), 2U);
}

TEST(Startup, AHostWithoutAdaptersKeepsItsByteOrder)
{
    startOn("empty");
    uint32_t count = 1;
    uint32_t board = 0;
    EXPECT_EQ(RM_GetAllLocalHBAInstances(&count, &board), 0U);
    EXPECT_EQ(count, 0U);
    EXPECT_EQ(gHostEndian, kHostIsBigEndian ? 1U : 0U);
    EXPECT_EQ(logText(), kBanner);
}

TEST(Startup, AnUnusableRepositoryDoesNotCountAsAStart)
{
    sim::installHost(adapters({"orvela"}));
    putFile("/etc/tavrinRMConfig", "RepositoryDir:/images/firmware\n");
    EXPECT_EQ(outputOf([] { EXPECT_EQ(LRM_InitLib(), 1U); }),
              "getRepository: call to mkdir failed. repository is </images/firmware>\n"
              "\nLRM_InitLib: Error calling getRepository");

    // Creates the missing parent /images, after which the same process can start.
    putFile("/images/readme", "");
    EXPECT_EQ(LRM_InitLib(), 0U);
    EXPECT_EQ(TvnGetTavrinBoardCount(), 2U);
}

TEST(Startup, GoesOnWithoutTheHbaApi)
{
    sim::installHost(adapters({"orvela"}));
    putFile("/etc/hba.conf", "");
    EXPECT_THAT(outputOf([] { EXPECT_EQ(LRM_InitLib(), 1U); }),
                testing::HasSubstr("\nLRM_InitLib: Error loading HbaApi"));
    EXPECT_EQ(logText(), kBanner);
    EXPECT_EQ(TvnGetBoardNumber(portName(1)), 1);
    EXPECT_EQ(RM_GetNumberOfLocalAdapters(), 0U);
    EXPECT_EQ(LRM_InitLib(), 0U) << "it counts as started";
}

} // namespace
} // namespace rized::test
