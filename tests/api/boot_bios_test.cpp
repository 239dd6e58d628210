// Switching the boot code of a port.
#include "frame/port_lock.h"
#include "model/load_lists.h"
#include "support/clock.h"
#include "support/host.h"
#include "support/tree.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

constexpr uint32_t kBootImage = 0x03795192;
const sim::Match kUpdateConfig{"", {{"command", 0x1B}}};
const sim::Match kDump{"", {{"command", 0x17}}};

// The lock is held until the value has been copied out of the simulator's state.
uint32_t bootImageOf(uint32_t board)
{
    const sim::StateLock lock;
    return sim::wakeupParameters(board).at(3);
}

TEST(BootBios, TheWakeupBlockNamesTheImageWhileItIsOn)
{
    startOn(adapters({"orvela", "mavrel"}));
    for (const uint32_t board : {0, 2}) {
        // Noted before the port is switched off, because switching it on again must find the same
        // image, not just any.
        const uint32_t image = bootImageOf(board);
        ASSERT_EQ(image >> 24, 3U);
        // The count below then covers only the next call.
        sim::clearJournal();
        EXPECT_EQ(LRM_SetBootBiosState(portName(board), 1), 0U);
        EXPECT_EQ(sim::countCalls(kUpdateConfig), 0U) << "it was on already";

        // 2 has bit 0 clear, so it switches off, and the block then names image 0.
        EXPECT_EQ(LRM_SetBootBiosState(portName(board), 2), 0U) << "only bit 0 counts";
        EXPECT_EQ(bootImageOf(board), 0U);
        EXPECT_EQ(LRM_SetBootBiosState(portName(board), 1), 0U);
        EXPECT_EQ(bootImageOf(board), image);
    }
    EXPECT_TRUE(nothingIsHeld());
}

TEST(BootBios, ABriskoPortHasABootByte)
{
    startOn(adapters({"brisko"}));
    // The closing 0 shows that a byte once set can be cleared again.
    for (const uint32_t state : {0, 1, 0}) {
        EXPECT_EQ(LRM_SetBootBiosState(portName(1), state), 0U);
        EXPECT_EQ(sim::get("board/1", "/bootConfig"), state);
    }
}

TEST(BootBios, ANicFunctionSwitchesItsNetworkBoot)
{
    startOn("default");
    const HBA_NAME nic = functionName(kNic);
    // The start of two property names, completed below with State and Method.
    const std::string boot = kNic + "/NetworkBootConfiguration/NetworkBoot";
    EXPECT_EQ(LRM_SetBootBiosState(nic, 1), 0U);
    EXPECT_EQ(treeValue(boot + "State"), "Enabled");
    EXPECT_EQ(LRM_SetNetbootParams(nic, 1, "iBFT"), 0U);
    EXPECT_EQ(treeValue(boot + "Method"), "iBFT");
    EXPECT_EQ(LRM_SetBootBiosState(nic, 0), 0U);
    EXPECT_EQ(treeValue(boot + "State"), "Disabled");
}

TEST(BootBios, EachFailureHasItsStatus)
{
    // The only program listed has 0x02 in its top byte, where a boot image has 0x03, so there is
    // nothing to switch on.
    const Json withoutBootImage{{"kind", "orvela"}, {"programs", Json::array({{{"id", "0x02782054"}}})}};
    startOn(adapters({"orvela", withoutBootImage}));
    const HBA_NAME port = portName(0);
    EXPECT_EQ(LRM_SetBootBiosState(kUnknownPort, 1), 3U);
    EXPECT_EQ(LRM_SetBootBiosState(portName(2), 1), 155U);
    EXPECT_EQ(LRM_SetNetbootParams(port, 1, "PXE"), 251U);

    // Lifts the fault again before returning, so that one case does not reach into the next.
    const auto whileFailing = [&](const sim::Match& command, uint32_t enable) {
        sim::failCalls(command, {.times = sim::kAlways});
        const RM_STATUS status = LRM_SetBootBiosState(port, enable);
        sim::clearFaults();
        return status;
    };
    // The order of these cases matters. The failed switch-off must leave the image named, and only
    // then is the port really switched off: switching on a port that is on already sends no
    // update, so the fault in that command would never be met.
    EXPECT_EQ(whileFailing(kUpdateConfig, 0), 152U);
    EXPECT_EQ(bootImageOf(0), kBootImage);
    ASSERT_EQ(LRM_SetBootBiosState(port, 0), 0U);
    EXPECT_EQ(whileFailing(kDump, 1), 154U);
    EXPECT_EQ(whileFailing(kUpdateConfig, 1), 153U);
    EXPECT_TRUE(nothingIsHeld());

    // Must come before the call below, which waits for the lock held here and gives up with 64,
    // leaving the port off.
    shortenBlockingWaits();
    const PortLock held{port};
    EXPECT_EQ(LRM_SetBootBiosState(port, 1), 64U);
    EXPECT_EQ(bootImageOf(0), 0U);
}

} // namespace
} // namespace rized::test
