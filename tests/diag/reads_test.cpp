// The diagnostic reads and the locator light.
#include "platform/mailbox_codes.h"
#include "support/host.h"
#include "support/tree.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

// Each test starts a simulated host, calls the library's diagnostic functions on ports chosen by
// index, and checks the returned status and the structure that was filled in. The host has to be
// running before the first call, and a test shapes it by editing its documents or by making chosen
// calls fail. Structures are often reused or prefilled, so that a value left over from earlier
// cannot pass for a fresh result. Where failures are provoked, some tests also check that nothing
// is still held.
TEST(DiagnosticReads, PciRegistersOfEveryKindOfPort)
{
    startOn("default");
    RM_PCI_REGISTERS plain{};
    ASSERT_EQ(LRM_DiagReadPCIRegisters(portName(0), &plain), 0U);
    EXPECT_EQ(std::tuple(plain.VendorId, plain.DeviceId, plain.SubsystemVendorId), std::tuple(0x7a5e, 0x8330, 0x7a5e));
    EXPECT_THAT(plain.ClassCode, testing::ElementsAre(0x00, 0x04, 0x0c));
    EXPECT_EQ(std::pair(plain.RevisionId, plain.HeaderType), std::pair(uint8_t{3}, uint8_t{0x80}));
    ASSERT_GE(plain.CapabilitiesPointer, 0x40);
    // The capabilities pointer is used as a byte offset into the structure itself, so the bytes
    // behind the standard header must have been filled in too.
    EXPECT_NE(bytesOf(plain)[plain.CapabilitiesPointer], 0);

    for (const auto& [port, busKind] : {std::pair{portName(0), 4U}, {portName(2), 6U}, {functionName(kNic), 7U}}) {
        RM_PCI_REGISTERS_V2 registers{};
        EXPECT_EQ(LRM_DiagReadPCIRegistersV2(port, &registers), 0U);
        EXPECT_EQ(registers.BusKind, busKind);
        EXPECT_EQ(registers.Standard.VendorId, 0x7a5e);
        EXPECT_GE(registers.Standard.CapabilitiesPointer, 0x40);
    }
}

TEST(DiagnosticReads, ARestrictedPortGivesOnlyTheStandardRegisters)
{
    sim::installHost(adapters({"nerith"}));
    stopTreeDaemon(); // without the tree, the FCoE function is a board with restricted diagnostics
    startLibrary();

    RM_PCI_REGISTERS_V2 registers{};
    // The pattern marks bytes that the call leaves alone. BusKind must change to 0, while Extended
    // must still hold 0xA5 throughout.
    std::ranges::fill(writableBytesOf(registers), 0xA5);
    ASSERT_EQ(LRM_DiagReadPCIRegistersV2(portName(0), &registers), 0U);
    EXPECT_EQ(registers.BusKind, 0U);
    EXPECT_EQ(registers.Standard.VendorId, 0x7a5e);
    EXPECT_THAT(registers.Extended, testing::Each(0xA5));
}

TEST(DiagnosticReads, OnlyAFibreChannelPortFallsBackToThePlainRegisters)
{
    startOn("default");
    RM_PCI_REGISTERS_V2 registers{};
    // This read leaves bus kind 4 in the structure, so the 0 expected after the fallback must have
    // been written by the second call.
    ASSERT_EQ(LRM_DiagReadPCIRegistersV2(portName(0), &registers), 0U);

    sim::failCalls({"NQD_ReadPciCfg"});
    EXPECT_EQ(LRM_DiagReadPCIRegistersV2(portName(0), &registers), 0U);
    EXPECT_EQ(std::pair(registers.BusKind, registers.Standard.DeviceId), std::pair(0U, uint16_t{0x8330}));
    // The status of the failed call decides: the default failure leads to the plain registers,
    // status 3 is reported as 231.
    sim::failCalls({"NQD_ReadPciCfg"}, {.status = 3});
    EXPECT_EQ(LRM_DiagReadPCIRegistersV2(portName(0), &registers), 231U);
    stopTreeDaemon();
    EXPECT_EQ(LRM_DiagReadPCIRegistersV2(functionName(kNic), &registers), 1U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(DiagnosticReads, ProgramsInFlash)
{
    startOn(adapters({"orvela", "jorunde"}));
    RM_FLASHLOADLIST_PARAMS list{};
    ASSERT_EQ(LRM_DiagGetLoadListParams(portName(0), &list), 0U);
    ASSERT_EQ(list.NumEntries, 4U);
    EXPECT_EQ(list.Entry[1].ProgramId[0], 0x07732054U);
    EXPECT_STREQ(list.Entry[1].Description, "JXI-2 overlay 2.01a4");
    EXPECT_STREQ(list.Entry[1].Revision, "2.01a4");
    EXPECT_EQ(list.Entry[1].IsWakeupImage, 1U);

    RM_WAKEUP_PARAMS wakeup{};
    ASSERT_EQ(LRM_DiagGetWakeupParams(portName(0), &wakeup), 0U);
    EXPECT_EQ(std::pair(wakeup.Jxi3[0], wakeup.HasExpansionRom), std::pair(0x0b732054U, 1U));
    // The structure still says 1 from port 0, so the 0 has to come from this call.
    ASSERT_EQ(LRM_DiagGetWakeupParams(portName(2), &wakeup), 0U);
    EXPECT_EQ(wakeup.HasExpansionRom, 0U);

    sim::set("board/0", "/temperature/now", 110);
    EXPECT_EQ(LRM_DiagGetWakeupParams(portName(0), &wakeup), 231U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(DiagnosticReads, LoopMap)
{
    startOn(adapters({"orvela"}));
    sim::patch("board/0", {{"link", {{"address", 0xe8}, {"loopMap", {0x01, 0xff, 0xe8}}}}});
    // The count starts at a wrong value to show that it is set, not added to. Of the three map
    // bytes, 0xff yields no entry; 0x01 becomes kind 1, and 0xe8, the port's own address, kind 2.
    _RM_LOOPMAP map{.NumEntries = 9};
    ASSERT_EQ(LRM_DiagGetLoopMap(portName(0), &map), 0U);
    EXPECT_EQ(map.NumEntries, 2U);
    EXPECT_EQ(std::tuple(map.Entry[0].Alpa, map.Entry[0].Kind, map.Entry[1].Alpa, map.Entry[1].Kind),
              std::tuple(1, 1, 0xe8, 2));
}

TEST(Beacon, ReadsBackOnEveryKindOfPort)
{
    startOn("default");
    for (const HBA_NAME port : {portName(1), portName(3), functionName(kNic)}) {
        // Switching on twice shows that the call sets the light and does not toggle it.
        for (const RM_BEACON_STATE wanted : {RM_BEACON_STATE_ON, RM_BEACON_STATE_ON, RM_BEACON_STATE_OFF}) {
            RM_BEACON_STATE state = 0;
            EXPECT_EQ(LRM_DiagBeacon(port, wanted), 0U);
            EXPECT_EQ(LRM_DiagBeaconState(port, &state), 0U);
            EXPECT_EQ(state, wanted);
        }
    }
}

TEST(Beacon, AFailedReadIsNotTakenForOff)
{
    startOn(adapters({"orvela"}));
    for (const auto& [mailboxStatus, status] : {std::pair{0, 1U}, {0x12, 2U}, {0xfe, 254U}}) {
        sim::failCalls({"", {{"command", MBX_BEACON}}}, {.status = 1, .reply = {{"mailboxStatus", mailboxStatus}}});
        RM_BEACON_STATE state = 0;
        EXPECT_EQ(LRM_DiagBeaconState(portName(0), &state), status);
        // A caller that looks only at the state still sees that the read failed.
        EXPECT_EQ(state, RM_BEACON_STATE_UNKNOWN);
    }
}

} // namespace
} // namespace rized::test
