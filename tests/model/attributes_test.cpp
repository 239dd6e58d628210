// The attribute getters of converged functions.
#include "questions.h"

namespace rized::test {
namespace {

using testing::ElementsAre;

// Checks what the attribute getters answer for NIC, iSCSI and FCoE functions of simulated
// adapters. Each test starts the library on a described host and compares answers by attribute id,
// with failed statuses written into the same tables as values. Where a test changes the tree after
// start-up, it refreshes the function before asking again, so the expected values are those of the
// new state. The speed getter has a call of its own, which this helper wraps so that a text and a
// failure can be compared alike.
std::string speed(HBA_NAME name, uint32_t id, const uint32_t* fcSpeed = nullptr)
{
    // The getter is given no length, so this room has to be large enough by itself. It starts
    // zeroed, so whatever is written into it ends in a null.
    std::array<char, 255> room{};
    const RM_STATUS status = TvnCNAGetPortSpeed(name, room.data(), id, fcSpeed);
    return status == 0 ? room.data() : "status " + std::to_string(status);
}

TEST(ConvergedAttributes, OfANicFunction)
{
    // The two values set here can be followed into the tables below: the flash version returns as
    // attribute 591 and the subsystem as 557.
    startOn(adapters({{{"kind", "nerith"}, {"flashFirmwareVersion", "4.7"}, {"pci", {{"subsystem", "0x1234"}}}}}));
    // This is written after start-up, so the refresh has to stand between it and the questions.
    fillTree(kNic, {{"VEPAState", "Enabled"}, {"vNIC", {{"vNICEnabled", "Enabled"}}}});
    refresh(kNic0);
    // clang-format off
    EXPECT_TRUE(hasTexts(kNic0, {
        {514, "Tavrin Corporation"}, {515, "RZ41000001"}, {516, "TW3102"}, {520, "E3 A3"}, {521, "6.02a7"},
        {522, "4.6.142.8"}, {525, "tvnet"}, {528, "4.6.142.8"}, {531, "untouched"}, {533, "4.6.62.0"}, {534, "3.1.12"},
        {567, "Wavebreaker"}, {568, "Ethernet"}, {569, "PCI Express"}, {572, "TW2CNA01"}, {573, "1.0.1"},
        {574, "6.02a7"}, {575, "2.12a15"}, {576, "5.01a3"}, {577, "4.03a1"}, {578, "4.6.10"}, {579, "4.6.11"},
        {580, "4.6.12"}, {581, "4.6.13"}, {582, "5.0 GT/s"}, {583, "x8"}, {591, "4.7"}, {592, "PXE,iBFT"}, {593, "PXE"},
        {803, "ens0f0"}, {806, "EthernetCSMACD"}, {807, "Ethernet"}, {808, "WakeOnLan,FailOver"}, {809, "FailOver"},
        {810, "nic-endpoint"}, {811, "IPv4"}, {812, "198.51.100.10"}, {813, "255.255.255.0"}, {814, "Static"},
        {819, "vnic0"}, {842, "Not Available"}, {843, "198.51.100.1"}, {844, "2001:db8:100::10"}, {845, "77"},
        {846, "1.40"}, {847, "1Gb,10Gb,1Gb/10Gb"}, {848, "1Gb,10Gb"}, {849, "10Gb"}, {857, "2001:db8:100::1"},
        {518, "status 1"}, {0x10202, "status 1"}}));
    // Attribute 514 was a text above; asked for as a number it must fail with status 1 instead of
    // giving some converted value.
    EXPECT_TRUE(hasNumbers(kNic0, {
        {523, 0x7a5e}, {524, 2}, {526, 0x06b0}, {527, 0x06b0}, {532, 0}, {551, 52}, {555, 3}, {556, 3}, {557, 0x1234},
        {558, 0}, {559, 0}, {560, 0}, {561, 0x7a5e}, {562, 1}, {570, 4}, {584, failed(251)}, {594, 3}, {774, 2},
        {778, 4}, {784, 9000}, {785, failed(1)}, {800, 3}, {802, 2}, {805, 1500}, {818, 1}, {820, 100}, {827, 0},
        {850, 1}, {851, 0}, {852, 4}, {853, 0}, {854, failed(1)}, {865, 1}, {514, failed(1)}}));
    // clang-format on
    EXPECT_TRUE(hasNumbers(kNic1, {{558, 1}, {559, 1}, {560, 1}}));
}

// The same ids are put to the other two kinds of function. Attribute 556 tells the kinds apart: 3
// for the NIC function above, 1 for iSCSI and 2 for FCoE.
TEST(ConvergedAttributes, OfIscsiAndFcoeFunctions)
{
    startOn(adapters({withNodes("istrelmoor", {{"FirmwareStatus", "ready"}})}));
    refresh(kIscsi0);
    refresh(kFcoe0);
    // clang-format off
    EXPECT_TRUE(hasNumbers(kIscsi0, {
        {526, 0x06a2}, {551, failed(251)}, {556, 1}, {560, 4}, {562, 2}, {778, 4}, {784, 8342}, {785, 20}, {786, 30},
        {801, 32}, {805, kUntouched}, {853, failed(2)}, {854, 0}}));
    // clang-format on
    EXPECT_TRUE(hasTexts(kIscsi0, {{525, "tviscsi"}, {803, "untouched"}, {804, "00-00-7e-01-00-04"}}));
    // An unsupported attribute shows in two ways here: 526 is expected untouched, while 778 must
    // fail with status 1.
    EXPECT_TRUE(hasNumbers(kFcoe0, {{526, kUntouched}, {556, 2}, {594, 3}, {774, 2}, {778, failed(1)}}));
    EXPECT_TRUE(hasTexts(kFcoe0, {{516, "TW2102"}, {525, "untouched"}, {821, "N/A"}, {822, "N/A"}}));
    // Asked last, after getters that succeeded and getters that failed, so that an early return
    // which kept something would show.
    EXPECT_TRUE(nothingIsHeld());
}

TEST(ConvergedAttributes, OfA10GBaseTPort)
{
    startOn(adapters({withTree("nerith", {{"baseT", true}})}));
    // clang-format off
    EXPECT_TRUE(hasNumbers(kNic0, {
        {824, 1}, {825, 0x60000000}, {826, 30}, {827, 0x696e3d}, {828, 0x81}, {829, 0x82}, {830, 0x83}, {831, 0x84},
        {833, 11}, {834, 12}, {835, 13}, {836, 14}, {839, 68}, {840, 1}, {841, 1}, {851, 0xFFFFFFFF}, {852, 7},
        {855, 5}, {1060, 21}, {1061, 22}, {1062, 23}, {1063, 24}, {1064, 25}}));
    // clang-format on
    for (const auto& [id, wanted] :
         std::map<uint32_t, uint64_t>{{832, 0x1'00015180}, {837, 0x2'B2D05E00}, {838, 0x3'00000004}}) {
        // Each wanted value has bits above the low 32. A getter that cut 832 down to 32 bits would
        // give 0x00015180 and fail here.
        uint64_t value = 0;
        EXPECT_EQ(TvnGetCNAAttrInt64(kNic0, id, &value), 0U);
        EXPECT_EQ(value, wanted) << id;
    }

    // Another interface type moves attribute 852 from 7 to 11, and 851 no longer gets a value. The
    // refresh is needed for the change to be seen.
    setTreeValue(kTreePort + "/InterfaceType", "QSFP_TYPE");
    refresh(kNic0);
    EXPECT_TRUE(hasNumbers(kNic0, {{851, kUntouched}, {852, 11}}));
}

TEST(ConvergedAttributes, NeverPassTheCallersRoom)
{
    startOn(adapters({"nerith"}));
    // Passes a length smaller than the real room of eight, so that a write past the stated length
    // lands on a # and shows in the result instead of damaging memory.
    const auto inRoom = [](HBA_NAME name, uint32_t id, uint32_t length) {
        std::string room(8, '#');
        EXPECT_EQ(TvnGetCNAAttrString(name, id, room.data(), length), 0U) << id;
        // Nulls become the digit 0 so that terminators and padding can be seen: x8 followed by one
        // null reads as x80.
        std::ranges::replace(room, '\0', '0');
        return room;
    };
    // A text that fills the length is cut without a terminator: three bytes of room get Tav and no
    // null.
    EXPECT_EQ(inRoom(kNic0, 514, 3), "Tav#####");
    EXPECT_EQ(inRoom(kNic0, 583, 7), "x80#####");
    // This attribute pads with nulls up to the given length, 10Gb and three nulls for a length of
    // 7, and the eighth byte stays as it was.
    EXPECT_EQ(inRoom(kNic0, 849, 7), "10Gb000#");
    EXPECT_EQ(inRoom(kNic0, 822, 4), "No L####");
    EXPECT_EQ(inRoom(kIscsi0, 821, 2), "N/######");
    // These two attributes are raw bytes, not text. Two zero bytes show as 00, and the byte 0x7e
    // shows as a tilde.
    EXPECT_EQ(inRoom(kNic0, 770, 3), "00~#####");
    EXPECT_EQ(inRoom(kFcoe0, 531, 3), "00~#####");

    // The room really has 257 bytes, so the refusal concerns the length alone.
    std::array<char, 257> large{};
    EXPECT_EQ(TvnGetCNAAttrString(kNic0, 514, large.data(), large.size()), 1U);
    EXPECT_EQ(TvnGetCNAAttrString(kNic0, 514, nullptr, 8), 1U);
    EXPECT_EQ(text(kUnknownPort, 514), "status 1");
}

TEST(ConvergedAttributes, SpellOutSpeedsAndBandwidths)
{
    startOn(adapters({"nerith"}));
    using Row = std::array<std::string, 3>;
    // A row holds the tree value, the text for the minimum and the text for the maximum. The unit
    // is 10 MBit, so 99 is 990 MBit and 250 is 2.50 GBit. For a maximum, both 0 and 65535 mean no
    // limit.
    for (const auto& [value, least, most] : std::vector<Row>{{"0", "0 MBit/sec", "No Limit"},
                                                             {"99", "990 MBit/sec", "990 MBit/sec"},
                                                             {"250", "2.50 GBit/sec", "2.50 GBit/sec"},
                                                             {"65535", "655.35 GBit/sec", "No Limit"}}) {
        fillTree(kNic + "/vNIC", {{"vNICEnabled", "Enabled"}, {"MinBandwidth", value}, {"MaxBandwidth", value}});
        refresh(kNic0);
        EXPECT_TRUE(hasTexts(kNic0, {{821, least}, {822, most}}));
    }
    // These values count in units of 100 MBit, so 9 is 900 MBit. A maximum of 0 falls back to the
    // port speed set below, 1000 MBit.
    for (const auto& [value, least, most] : std::vector<Row>{{"0", "0 MBit/sec", "1000 MBit/sec"},
                                                             {"9", "900 MBit/sec", "900 MBit/sec"},
                                                             {"25", "2.5 GBit/sec", "2.5 GBit/sec"}}) {
        fillTree(kNic, {{"MinBitsPerSecond", value}, {"MaxBitsPerSecond", value}, {"PortSpeed", "1000Mb"}});
        refresh(kNic0);
        EXPECT_EQ(std::pair(speed(kNic0, 856), speed(kNic0, 816)), std::pair(least, most));
    }

    EXPECT_EQ(speed(kIscsi0, 815), "10 GBit/sec");
    EXPECT_EQ(speed(kIscsi0, 816), "status 2");
    // An FCoE speed is worked out from the code the caller hands in. An unknown code gives a text,
    // but leaving the code out is an error, status 2.
    for (const auto& [code, wanted] : Texts{{4, "10 GBit/sec"}, {8, "4 GBit/sec"}, {3, "Not Available"}})
        EXPECT_EQ(speed(kFcoe0, 815, &code), wanted);
    EXPECT_EQ(speed(kFcoe0, 815), "status 2");
    EXPECT_EQ(speed(kFcoe0, 816), "No Limit");
    // The board's limit counts in units of 10 MBit, so 50 becomes 500 MBit.
    sim::set("board/0", "/qosLimit", 50);
    EXPECT_EQ(speed(kFcoe0, 816), "500 MBit/sec");
    // When the limit cannot be read the call still succeeds and says so in its text.
    sim::failCalls({"NQD_GetQoSLinkSpeed"});
    EXPECT_EQ(speed(kFcoe0, 816), "Not Available");
}

TEST(ConvergedAttributes, CountAPortAsUpWhileOneOfItsFunctionsIs)
{
    startOn(adapters({"nerith"}));
    const std::string iscsiLink = kIscsi + "/Network/NICConfiguration/LogicalLinkStatus";
    const auto states = [](uint32_t id) {
        // All three functions are refreshed before any is read, so the three answers describe the
        // same state. They come in the order NIC, iSCSI, FCoE.
        for (const HBA_NAME name : {kNic0, kIscsi0, kFcoe0})
            EXPECT_EQ(TvnRefreshCNAAttrs(name, 8), 0U);
        return std::array{number(kNic0, id), number(kIscsi0, id), number(kFcoe0, id)};
    };
    setTreeValue(kTreePort + "/PhysicalLinkStatus", "Down");
    setTreeValue(kNic + "/LogicalLinkStatus", "n/a");
    setTreeValue(iscsiLink, "UP");
    // The NIC function's own link status is unusable, yet 802 gives 2 for it, because the link of
    // board 0 is still up.
    EXPECT_THAT(states(774), ElementsAre(23, 1, 2));
    EXPECT_THAT(states(802), ElementsAre(2, 6, 2));

    // With the board's link gone nothing counts as up any more. The iSCSI status is spelled UP,
    // which is not accepted.
    sim::set("board/0", "/link/up", false);
    EXPECT_THAT(states(802), ElementsAre(6, 6, 6));
    // Spelled Up it is accepted: the NIC function answers 2 again, while the other two keep their
    // 6.
    setTreeValue(iscsiLink, "Up");
    EXPECT_THAT(states(802), ElementsAre(2, 6, 6));

    // A disabled port overrides every link: both attributes give 22 for all three functions.
    setTreeValue(kTreePort + "/PortState", "Disabled");
    EXPECT_THAT(states(774), ElementsAre(22, 22, 22));
    EXPECT_THAT(states(802), ElementsAre(22, 22, 22));
    EXPECT_TRUE(nothingIsHeld());
}

TEST(ConvergedAttributes, GiveConfigurationSpaceAsHostOrderWords)
{
    startOn(adapters({"nerith"}));
    std::array<uint32_t, 80> words{};
    // The marker shows which words a call leaves alone.
    words.fill(0x11223344);
    EXPECT_EQ(TvnCNAReadPCIRegisters(kNic0, words.data(), 4), 0U);
    // Four bytes are one word, with the device id in its upper half and the vendor id in its lower
    // half. The second word keeps the marker.
    EXPECT_EQ(std::pair(words[0], words[1]), std::pair(0x06b07a5eU, 0x11223344U));
    // A length of 316 is accepted, but word 64, the first one past 256 bytes, keeps the marker.
    EXPECT_EQ(TvnCNAReadPCIRegisters(kIscsi0, words.data(), 316), 0U);
    EXPECT_THAT((std::array{words[0], words[48], words[64]}), ElementsAre(0x06b27a5e, 0x00020010, 0x11223344));

    // A length that is no multiple of four is refused, and so is 320, although the array has room
    // for it.
    EXPECT_EQ(TvnCNAReadPCIRegisters(kNic0, words.data(), 6), 4U);
    EXPECT_EQ(TvnCNAReadPCIRegisters(kNic0, words.data(), 320), 4U);
    EXPECT_EQ(TvnCNAReadPCIRegisters(kFcoe0, words.data(), 256), 2U);
    refuseAction("DumpNICPCIConfigRegion", 1);
    EXPECT_EQ(TvnCNAReadPCIRegisters(kNic0, words.data(), 256), 114U);
}

} // namespace
} // namespace rized::test
