// The port, port-state and statistics blocks, and the attributes that can be set.
#include "queries/blocks.h"
#include "support/clock.h"
#include "support/tree.h"

#include <future>

namespace rized::test {
namespace {

using testing::ElementsAre;

// Reads attribute blocks from a simulated host and compares their codes in order, then single
// values. portBlock moves the clock before each read, so that a change made by a test is seen,
// while stateBlock reads at once because the port state has to be fresh without that. Tests of
// setAttribute read the port block again to see what the change did. The lists of codes are shared
// by several tests, and joined puts them together in the order in which the records are expected.
const Codes kLogin{556, 769, 770, 783, 776, 777, 771, 781, 800, 772, 773, 775, 778, 780, 782};
const Codes kPhysicalPort{774, 802, 842, 852, 849, 850, 851, 847, 848};
const Codes kApiCounters{1025, 1030, 1031, 1032, 1033, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045};
const Json kBaseTAdapter{{"kind", "nerith"}, {"tree", {{"baseT", true}}}};

Block portBlock(HBA_NAME port)
{
    advanceClock(4s); // past the model's own cache
    return readBlock(LRM_GetPortAttributes, port);
}

Block stateBlock(HBA_NAME port, uint32_t room = 20)
{
    // Five words hold the count and two records of two words each, 20 bytes in all, which is also
    // the default room. The 99 shows whether the library writes the count.
    std::array<uint32_t, 5> buffer{99};
    const RM_STATUS status = LRM_GetPortState(port, buffer.data(), room);
    // The length follows from the count: two records give 4 + 8 * 2 = 20 bytes.
    Block block = parseBlock(buffer.data(), buffer[0], 4 + 8 * buffer[0]);
    block.status = status;
    return block;
}

// Passes the value as four bytes, the size that the library expects for these attributes.
RM_STATUS setAttribute(HBA_NAME port, AttrId id, uint32_t value)
{
    return LRM_SetAdapterAttribute(port, id, &value, sizeof value);
}

TEST(PortBlock, OfFibreChannelPorts)
{
    startOn("default");
    const Block block = portBlock(portName(1));
    // The code 556 is expected twice, first in the login part and again near the end. The order of
    // the records and their repeats are part of the comparison.
    EXPECT_EQ(block.codes, joined({kLogin, {802, 774, 779, 556}}));
    EXPECT_EQ(block.bytes(770), hex("100000007e000101"));
    EXPECT_EQ(block.bytes(776).size(), 32U);
    EXPECT_EQ(block.text(781), "/sys/class/scsi_host/host1");
    EXPECT_EQ(block.number(772), 0x010100U);
    EXPECT_EQ(block.number(774), 2U);
    EXPECT_EQ(block.number(779), 16U);

    const Block brisko = portBlock(portName(2));
    EXPECT_EQ(brisko.codes, joined({kLogin, {802, 774, 779, 556, 864}}));
    EXPECT_EQ(brisko.number(800), 4U);
    // When this mailbox command fails the record stays in the block with 0xFFFFFFFF, and the rest
    // of the block is not lost.
    sim::failCalls({"", {{"command", 0x95}}});
    EXPECT_EQ(portBlock(portName(2)).number(864), 0xFFFFFFFFU);
    EXPECT_EQ(portBlock(kUnknownPort).status, 1U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(PortBlock, OfFcoeAndNicFunctions)
{
    startOn("default");
    const Block fcoe = portBlock(portName(4));
    EXPECT_EQ(fcoe.codes, joined({kLogin, kPhysicalPort, {815, 816}}));
    EXPECT_EQ(fcoe.number(800), 2U);

    const HBA_NAME nic = functionName(kNic);
    // The list is split here because a function with vNIC enabled has its four extra records
    // between the two parts.
    const Codes start{770, 784, 800, 778, 804, 817, 818};
    const Codes rest = joined({{803, 805, 806, 807, 808, 809, 853, 810, 811, 812, 813, 814, 844, 857, 843},
                               kPhysicalPort,
                               {815, 856, 816, 865}});
    const Block block = portBlock(nic);
    EXPECT_EQ(block.codes, joined({start, rest}));
    EXPECT_EQ(toName(block.bytes(770)), nic);
    EXPECT_EQ(block.text(812), "198.51.100.10");

    setTreeValue(kNic + "/vNIC/vNICEnabled", "Enabled");
    setTreeValue(kTreePort + "/InterfaceType", "QSFP_TYPE");
    const Block vnic = portBlock(nic);
    EXPECT_EQ(vnic.codes, joined({start, {819, 820, 821, 822}, rest}));
    EXPECT_EQ(vnic.number(851), 0U)
        << "the getter writes nothing for this interface, and the last value read was not 0";

    setTreeValue(kTreePort + "/ConfiguredSpeed", "");
    EXPECT_FALSE(portBlock(nic).has(850));
}

TEST(PortBlock, OfAnIscsiFunctionTellsItsBandwidth)
{
    startOn("default");
    const HBA_NAME function = functionName(kInitiator);
    // Writes both limits into the tree before it reads the block, so each call shows the effect of
    // its own pair.
    const auto withLimits = [&](const char* least, const char* most) {
        fillTree(kInitiator + "/iSCSIQoS", {{"MinBitsPerSecond", least}, {"MaxBitsPerSecond", most}});
        return portBlock(function);
    };

    const Block unlimited = withLimits("25", "0");
    EXPECT_EQ(unlimited.codes,
              joined({{770, 784, 785, 786, 800, 778, 801, 804, 817, 818, 854}, kPhysicalPort, {815, 856, 816}}));
    // The limits count in steps of 100 MBit: 25 gives 2.5 GBit/sec, 5 gives 500 MBit/sec and 80
    // gives 8 GBit/sec. A maximum of 0 means no limit, and then 816 repeats the text of 815.
    EXPECT_EQ(unlimited.text(856), "2.5 GBit/sec");
    EXPECT_EQ(unlimited.text(816), unlimited.text(815));
    const Block limited = withLimits("5", "80");
    EXPECT_EQ(limited.text(856), "500 MBit/sec");
    EXPECT_EQ(limited.text(816), "8 GBit/sec");
}

TEST(PortBlock, OfABaseTPortHasItsCableValues)
{
    startOn(adapters({kBaseTAdapter}));
    const Block block = portBlock(functionName(kNic));
    // Only the last 22 codes are compared, the part that a base-T port adds at the end.
    EXPECT_THAT(std::span{block.codes}.last(22), ElementsAre(840, 841, 825, 824, 832, 826, 827, 828, 829, 830, 831, 833,
                                                             834, 835, 836, 839, 855, 837, 838, 845, 846, 865));
    // The value lies above 32 bits. Cut to four bytes it would be 86400.
    EXPECT_EQ(block.number(832), 0x100000000U + 86400);
    EXPECT_EQ(readBlock(LRM_GetHBAAttributes, functionName(kNic)).number(585), 2U);
}

TEST(PortState, ShowsThePersistentLinkDownSetting)
{
    struct Case {
        bool up, configured, held;
        uint64_t state;
    };
    startOn(adapters({"orvela", {{"kind", "orvela"}, {"driver", {{"features", "0x61"}}}}}));
    // Without the setting the state is 2 for up and 6 for down. Once configured it is 20 or 21,
    // and a link held down gives 22 even though the row has the link up, so that case has to be
    // decided before the other two.
    for (const Case& each : std::initializer_list<Case>{{true, false, false, 2},
                                                        {false, false, false, 6},
                                                        {true, true, false, 20},
                                                        {false, true, false, 21},
                                                        {true, true, true, 22}}) {
        sim::patch("board/0", {{"link", {{"up", each.up}, {"persistDown", each.configured}, {"heldDown", each.held}}}});
        // The three queries must agree. The state is asked first, before portBlock moves the
        // clock, so it has to show the patch at once.
        EXPECT_EQ(stateBlock(portName(0)).number(774), each.state);
        EXPECT_EQ(portBlock(portName(0)).number(802), each.state);
        EXPECT_EQ(readBlock(LRM_GetDiscoveryAttributes, portName(0)).number(774), each.state);
    }

    sim::set("board/2", "/link/persistDown", true);
    EXPECT_EQ(stateBlock(portName(2)).number(774), 2U) << "this driver has no such setting";
}

TEST(PortState, IsAlwaysFreshAndAlwaysCounted)
{
    startOn("default");
    const HBA_NAME nic = functionName(kNic);
    EXPECT_THAT(stateBlock(nic).codes, ElementsAre(774, 802));
    EXPECT_THAT(stateBlock(portName(4)).codes, ElementsAre(774, 802));
    setTreeValue(kNic + "/LogicalLinkStatus", "Down");
    // No time has passed since the tree changed, so an answer from a cache would still say up.
    EXPECT_EQ(stateBlock(nic).number(774), 6U);

    // One byte is missing for the second record. The first one stays, the count says 1 and the
    // status tells that the block is not complete.
    EXPECT_THAT(stateBlock(nic, 19), testing::FieldsAre(191U, ElementsAre(774), testing::_));
    uint32_t countWord = 99;
    EXPECT_EQ(LRM_GetPortState(nic, &countWord, 3), 191U);
    EXPECT_EQ(countWord, 99U) << "no room even for the count";
    // The count is set to 0 on this failure, so a caller who ignores the status finds an empty
    // block.
    EXPECT_THAT(stateBlock(kUnknownPort), testing::FieldsAre(72U, ElementsAre(), testing::_));
    // Status 8 is the HBA API's error for stale data. Two failures are set up because a single one
    // would be overcome by a second try.
    sim::failCalls({"HBA_GetAdapterPortAttributes"}, {.status = 8, .times = 2});
    EXPECT_EQ(stateBlock(portName(0)).status, 8U) << "stale twice, and without a port name";
    EXPECT_TRUE(nothingIsHeld());
}

TEST(Statistics, JoinTheCountersOfTheApiAndOfTheAdapter)
{
    startOn("default");
    for (const uint32_t board : {0, 2, 4}) {
        // The third and fourth numbers change places in the block, where 4 comes before 1000000.
        // The -1 has to survive as a 64-bit value, which is why the values are compared as signed
        // numbers.
        sim::set(sim::boardDocument(board), "/statistics", {1, 2, 1000000, 4, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        const Block block = readBlock(LRM_GetPortStatistics, portName(board));
        ASSERT_EQ(block.codes, joined({kApiCounters,
                                       {1026, 1027, 1028, 1029, 1034, 1035},
                                       {1046, 1047, 1048, 1049, 1056, 1057, 1058, 1059}}));

        std::vector<int64_t> values;
        for (const int code : block.codes)
            values.push_back(static_cast<int64_t>(block.number(code)));
        // The 3906 is 1000000 / 256 rounded down, which turns words of four bytes into units of
        // 1024 bytes.
        EXPECT_THAT(values, ElementsAre(1, 2, 4, 1000000, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 4300, 140, 5100, 6200,
                                        3906, 0, 1, 2, 3, 5, 6, 7, 8, 9));
    }
    EXPECT_EQ(readBlock(LRM_GetPortStatistics, functionName(kNic)).status, 251U);
    sim::failCalls({"HBA_GetPortStatistics"}, {.status = 0x100});
    EXPECT_EQ(readBlock(LRM_GetPortStatistics, portName(0)).status, 1U) << "a failure whose low byte is 0";
    EXPECT_TRUE(nothingIsHeld());
}

TEST(Statistics, EndEarlyWhenThePortIsTakenHalfWay)
{
    startOn(adapters({"orvela"}));
    shortenBlockingWaits();
    // The query stops inside HBA_CloseAdapter, when it has the counters of the API but not yet
    // those of the adapter. Taking the semaphore in that moment makes the second half fail, so the
    // order of reached, take and release matters. If the semaphore were taken earlier, the query
    // could fail before it had any counters.
    sim::Hold closing{{"HBA_CloseAdapter"}};
    auto query = std::async(std::launch::async, [] { return readBlock(LRM_GetPortStatistics, portName(0)); });
    ASSERT_TRUE(closing.reached());
    takeFirstPortSemaphore();
    closing.release();
    // The block ends after the API counters and still parses, so its count covers just the records
    // that were written.
    EXPECT_EQ(query.get().codes, kApiCounters);
}

TEST(Statistics, OfABaseTPort)
{
    startOn(adapters({kBaseTAdapter}));
    const Block nic = readBlock(LRM_GetPortStatistics, functionName(kNic));
    EXPECT_THAT(nic.codes, ElementsAre(1060, 1061, 1062, 1063, 1064));
    // This counter takes eight bytes even though its value is small.
    EXPECT_EQ(nic.bytes(1064).size(), 8U);
    EXPECT_EQ(nic.number(1064), 25U);

    const Block fcoe = readBlock(LRM_GetPortStatistics, portName(0));
    // On the same kind of adapter the FCoE port lacks 1038, but it too ends with the base-T
    // counters.
    EXPECT_FALSE(fcoe.has(1038));
    EXPECT_EQ(fcoe.codes.back(), 1064);
}

TEST(FdmiPortBlocks, HaveTheirOwnNumbers)
{
    startOn("default");
    // The setting is on to show that 0x1006 stays 2 and does not become one of the states from 20
    // to 22.
    sim::set("board/0", "/link/persistDown", true);
    const HBA_NAME port = portName(0);
    std::array<uint32_t, 256> buffer{};
    // The builders write records without a count in front and return it separately. The first word
    // is left free for it, so that parseBlock can take the buffer like any other block.
    auto* const records = reinterpret_cast<uint8_t*>(&buffer[1]);
    uint32_t count = 0;
    uint16_t total = 0;

    ASSERT_EQ(buildPortAttributes2(&port, records, &count, &total, sizeof buffer), 0U);
    Block block = parseBlock(buffer.data(), count, total);
    EXPECT_THAT(block.codes, ElementsAre(0x1001, 0x1002, 0x100A, 1, 0x1008, 0x1003, 5, 0x1004, 0x1005, 0x1006, 0x1007,
                                         2, 3, 4, 0x1009));
    EXPECT_EQ(block.number(0x1006), 2U) << "as the HBA API gives it";

    const Codes plain{1, 6, 7, 8, 9, 0xC, 0xD, 0xE, 0xF, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 2, 3, 4, 5, 0xA, 0xB};
    ASSERT_EQ(buildPortStatistics2(&port, records, &count, &total, sizeof buffer, 0), 0U);
    EXPECT_EQ(parseBlock(buffer.data(), count, total).codes, plain);
    // The last argument 1 appends eight more counters. Those before them keep their codes and
    // their order.
    ASSERT_EQ(buildPortStatistics2(&port, records, &count, &total, sizeof buffer, 1), 0U);
    block = parseBlock(buffer.data(), count, total);
    EXPECT_EQ(block.codes, joined({plain, {0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D}}));
    EXPECT_EQ(block.number(0x1D), 9U);
    EXPECT_EQ(buildPortStatistics2(&port, records, &count, &total, 100, 1), 191U);
}

TEST(SetAttribute, SwitchesErrorCorrection)
{
    startOn("default");
    EXPECT_EQ(setAttribute(portName(3), 864, 1), 0U);
    EXPECT_EQ(portBlock(portName(3)).number(864), 1U);
    EXPECT_EQ(portBlock(portName(2)).number(864), 0U);

    // The journal is cleared after the first change, so the single mailbox call below belongs to
    // the second one: the current state is read, and nothing is written because it already
    // matches.
    sim::clearJournal();
    EXPECT_EQ(setAttribute(portName(3), 864, 1), 0U);
    EXPECT_THAT(callNames(), ElementsAre("mailbox 95")) << "it is on already";
    EXPECT_EQ(setAttribute(portName(3), 864, 0x100), 0U);
    EXPECT_EQ(portBlock(portName(3)).number(864), 0U) << "only the low byte counts";
}

TEST(SetAttribute, ChangesStorageFunctions)
{
    startOn(adapters({"istrelmoor"}));
    for (const auto& [port, id] : {std::pair{functionName(kInitiator), 854}, std::pair{portName(0), 823}}) {
        EXPECT_EQ(setAttribute(port, id, 1), 0U) << id;
        EXPECT_EQ(portBlock(port).number(id), 1U) << id;
    }
}

TEST(SetAttribute, SwitchesNicFunctionsOnWithAnyValue)
{
    startOn(adapters({"osvanda"}));
    for (const AttrId id : {853, 865}) {
        EXPECT_EQ(setAttribute(functionName(kNic), id, 2), 0U) << id;
        // The value 2 was set, but the attribute reads back as 1: it is a switch and does not keep
        // the number.
        EXPECT_EQ(portBlock(functionName(kNic)).number(id), 1U) << id;
    }
}

TEST(SetAttribute, RefusesWhatThePortDoesNotHave)
{
    startOn("default");
    const uint64_t wide = 1;
    // 251 says that the port has no such attribute.
    EXPECT_EQ(setAttribute(portName(0), 864, 1), 251U);
    EXPECT_EQ(setAttribute(portName(0), 823, 1), 251U);
    EXPECT_EQ(setAttribute(portName(4), 584, 1), 251U);
    // This one is in the port block but can only be read, which gives 4. A value of eight bytes
    // and a null pointer end in the same status.
    EXPECT_EQ(setAttribute(portName(2), 774, 1), 4U);
    EXPECT_EQ(LRM_SetAdapterAttribute(portName(2), 864, &wide, sizeof wide), 4U);
    EXPECT_EQ(LRM_SetAdapterAttribute(portName(2), 864, nullptr, 4), 4U);
}

} // namespace
} // namespace rized::test
