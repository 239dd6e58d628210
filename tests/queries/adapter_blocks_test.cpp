// The adapter, discovery and server blocks of every kind of port.
#include "queries/blocks.h"
#include "support/clock.h"
#include "support/tree.h"

#include <future>

namespace rized::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const Codes kFibreChannelIdentity{513, 518, 514, 519, 533, 525, 515, 516, 517, 520, 521};
const Codes kFibreChannelEnd{544, 527, 550, 560, 555, 594, 551, 552, 554, 585};
const Codes kConvergedVersions{572, 573, 574, 575, 576, 577, 578, 579, 580, 581, 582, 583, 551};
const Codes kEthernetIdentity{513, 514, 515, 516, 517, 528, 522, 591, 521, 534, 525, 533, 520};
const Codes kEthernetLocation{523, 524, 526, 544, 571, 527, 556, 558, 555, 560, 559, 557, 561, 594, 562, 552};

Block adapterBlock(HBA_NAME port, uint32_t room = 4096)
{
    return readBlock(LRM_GetHBAAttributes, port, room);
}

TEST(AdapterBlock, OfAJxi3Port)
{
    startOn("default");
    const Block block = adapterBlock(portName(1));
    ASSERT_EQ(block.codes, joined({kFibreChannelIdentity,
                                   {556, 524, 535, 557, 561, 523, 526, 549},
                                   {522, 528, 529, 530, 548, 531, 532, 534, 545, 546, 537, 547, 553},
                                   kFibreChannelEnd}));

    const std::map<int, std::string> texts{{513, "simhost"},
                                           {514, "Tavrin Corporation"},
                                           {515, "RZ41000001"},
                                           {516, "TR830"},
                                           {522, "2.01a4"},
                                           {525, "tvfc"},
                                           {533, "8.3.7.21"},
                                           {528, "JXI-3 Overlay"},
                                           {529, ""},
                                           {530, "JXI-2 Overlay 2.01a4"},
                                           {534, "5.12a2"},
                                           {548, "JXI-3 Overlay 2.01a4"},
                                           {547, "T2:78T3:79T7:73TB:73"},
                                           {553, "1"}};
    for (const auto& [code, text] : texts)
        EXPECT_EQ(block.text(code), text) << code;
    const std::map<int, uint64_t> numbers{{523, 0x7A5E}, {526, 0x8330}, {532, 1}, {544, 4},        {549, 3},
                                          {550, 0x461},  {552, 3},      {554, 0}, {551, 0x55642F}, {555, 3},
                                          {556, 0},      {560, 1},      {585, 1}, {594, 3}};
    for (const auto& [code, number] : numbers)
        EXPECT_EQ(block.number(code), number) << code;
    EXPECT_EQ(block.bytes(518), hex("200000007e000101"));
    EXPECT_EQ(block.bytes(535), hex("100002a4c0000001"));
    EXPECT_EQ(block.bytes(531), hex("00007e000101 0000"));
    EXPECT_TRUE(nothingIsHeld());
}

TEST(AdapterBlock, OfOldFirmwareWithOneRevisionWord)
{
    startOn(adapters({"jorunde"}));
    sim::failCalls({"", {{"command", 0x11}}},
                   {.status = 0, .times = 2, .reply = {{"words", {{"1", 0}, {"4", 0x03216105}}}}});
    const Block block = adapterBlock(portName(0));
    EXPECT_EQ(block.text(528), "03216105 (3.21a5)");
    EXPECT_EQ(block.text(530), "");
    EXPECT_EQ(block.number(551), 0U) << "it has no sensor";
}

TEST(AdapterBlock, OfABriskoPort)
{
    startOn(adapters(
        {{{"kind", "brisko"},
          {"flashFirmwareVersion", "4.7.1.1"},
          {"bootConfig", 0},
          {"firmwareParts", {{{"revision", 1}, {"name", "sixteen-letters!"}}, {{"revision", 2}, {"name", "ulp"}}}}}}));
    const Block block = adapterBlock(portName(0));
    ASSERT_EQ(block.codes,
              joined({kFibreChannelIdentity,
                      {556, 524, 535, 557, 561, 523, 526, 549},
                      {563, 564, 565, 566, 531, 522, 528, 591, 534, 587, 588, 589, 590, 532, 537, 547, 553},
                      kFibreChannelEnd}));

    const std::map<int, std::string> texts{
        {564, "sixteen-letters!"}, {566, "ulp"},    {522, "4.6.142.8"}, {528, "4.6.142.8"}, {591, "4.7.1.1"},
        {534, "6.02a7"},           {587, "6.02a7"}, {588, "2.12a15"},   {589, "5.01a3"},    {590, "4.03a1"}};
    for (const auto& [code, text] : texts)
        EXPECT_EQ(block.text(code), text) << code;
    EXPECT_EQ(block.number(556), 4U);
    EXPECT_EQ(block.number(532), 0U);
    EXPECT_EQ(block.bytes(531), hex("00007e000100 0000"));
}

TEST(AdapterBlock, OfFcoeFunctions)
{
    startOn(adapters({{{"kind", "nerith"}, {"bootConfig", 0}}, {{"kind", "brisko-converged"}, {"bootConfig", 0}}}));
    const Block block = adapterBlock(portName(0));
    EXPECT_EQ(block.codes,
              joined({{513, 518, 514, 519, 533, 525, 515, 516, 517, 528, 522, 591, 521, 534, 531, 562, 559, 520},
                      kConvergedVersions,
                      {556, 524, 535, 557, 561, 523, 526, 549, 563, 564, 565, 566, 532, 537, 553},
                      kFibreChannelEnd}));
    EXPECT_EQ(block.number(556), 2U);
    EXPECT_EQ(block.number(527), 0x06B4U);
    EXPECT_EQ(block.number(551), 52U) << "the die's temperature comes first";
    EXPECT_EQ(block.number(532), 1U);

    const Block brisko = adapterBlock(portName(2));
    EXPECT_EQ(brisko.number(556), 2U);
    EXPECT_EQ(brisko.number(532), 0U) << "only a Brisko adapter is asked";
    EXPECT_FALSE(brisko.has(588));
}

TEST(AdapterBlock, OfNicAndIscsiFunctions)
{
    startOn("default");
    setTreeValue(kNic + "/MACAddress", "02-1A-2B-3C-4D-5E");
    const HBA_NAME nic = functionName(kNic);
    advanceClock(4s);
    sim::clearJournal();

    const Block block = adapterBlock(nic);
    EXPECT_EQ(
        block.codes,
        joined({kEthernetIdentity, {592, 593, 532}, kConvergedVersions, kEthernetLocation, {567, 568, 569, 570, 585}}));
    EXPECT_EQ(block.bytes(571), hex("021a2b3c4d5e 0000"));
    EXPECT_EQ(block.number(556), 3U);
    EXPECT_EQ(block.text(525), "tvnet");
    EXPECT_EQ(sim::countCalls({"HBA_*"}), 0U);

    const Block iscsi = adapterBlock(functionName(kInitiator));
    EXPECT_EQ(iscsi.codes, joined({kEthernetIdentity, kConvergedVersions, kEthernetLocation, {585}}));
    EXPECT_EQ(iscsi.number(556), 1U);
}

TEST(AdapterBlock, FitsEveryRoomOrSaysSo)
{
    startOn("default");
    std::array<uint32_t, 1024> buffer{};
    uint32_t needed = sizeof buffer;
    ASSERT_EQ(LRM_GetHBAAttributes(portName(0), buffer.data(), &needed), 0U);

    for (const uint32_t room : {0U, 3U, 4U, 300U, needed - 1})
        EXPECT_EQ(adapterBlock(portName(0), room).status, 191U) << room;
    for (const uint32_t room : {needed, 65536U, 65540U})
        EXPECT_EQ(adapterBlock(portName(0), room).codes.size(), buffer[0]) << room;
    EXPECT_EQ(readBlock(LRM_GetDiscoveryAttributes, portName(0), 100).status, 191U);
    EXPECT_EQ(readBlock(LRM_GetPortAttributes, portName(0), 100).status, 1U);
    EXPECT_EQ(readBlock(LRM_GetServerAttributes, portName(0), 100).status, 1U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(AdapterBlock, RetriesStaleDataOnceAndTracesItsPath)
{
    struct Case {
        const char* call;
        int status;
        unsigned times;
        RM_STATUS expected;
        size_t refreshes;
        const char* path;
    };
    sim::installHost(adapters({"orvela"}));
    setLogMode(0x1000);
    startLibrary();

    for (const Case& each : std::initializer_list<Case>{
             {"HBA_GetAdapterAttributes", 8, 1, 0, 1, "(5)"},
             {"HBA_GetAdapterAttributes", 8, 2, 8, 1, "(1)"},
             {"HBA_GetAdapterAttributes", 12, 1, 12, 0, "(2)"},
             {"HBA_GetAdapterPortAttributes", 8, 2, 0, 1, "(5)"},
             {"HBA_GetAdapterPortAttributes", 6, 1, 6, 0, "(4)"},
         }) {
        SCOPED_TRACE(testing::Message() << each.call << ' ' << each.status << ' ' << each.times);
        const size_t logged = logText().size();
        sim::clearJournal();
        sim::failCalls({each.call}, {.status = each.status, .times = each.times});

        EXPECT_EQ(adapterBlock(portName(0)).status, each.expected);
        EXPECT_EQ(sim::countCalls({"HBA_RefreshInformation"}), each.refreshes);
        EXPECT_THAT(logText().substr(logged),
                    HasSubstr(std::string{"buildHbaAttributes: calling releaseHbaSemaphore"} + each.path));
        EXPECT_TRUE(nothingIsHeld());
    }
    EXPECT_EQ(adapterBlock(kUnknownPort).status, 72U);
}

TEST(AdapterBlock, EndsEarlyWhenThePortIsTakenHalfWay)
{
    startOn(adapters({"orvela"}));
    shortenBlockingWaits();
    sim::Hold closing{{"HBA_CloseAdapter"}};
    auto query = std::async(std::launch::async, [] { return adapterBlock(portName(0)); });
    ASSERT_TRUE(closing.reached());
    takeFirstPortSemaphore();
    closing.release();

    const Block block = query.get();
    EXPECT_EQ(block.status, 0U);
    EXPECT_EQ(block.codes.back(), 522);
    EXPECT_EQ(adapterBlock(portName(0)).status, 64U);
    EXPECT_EQ(readBlock(LRM_GetDiscoveryAttributes, portName(0)).status, 64U);
}

TEST(AdapterBlock, OfAnOverheatedAdapter)
{
    startOn(adapters({"orvela"}));
    sim::set("board/0", "/temperature/now", 100);
    EXPECT_EQ(adapterBlock(portName(0)).status, 231U);
    EXPECT_EQ(readBlock(LRM_GetDiscoveryAttributes, portName(0)).status, 231U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(AdapterBlock, SurvivesTheFailureOfAnyOneCall)
{
    startOn("default");
    for (const uint32_t board : {0, 2}) {
        adapterBlock(portName(board));
        sim::clearJournal();
        const Codes whole = adapterBlock(portName(board)).codes;
        const size_t calls = sim::countCalls();

        for (unsigned nth = 1; nth < calls; ++nth) {
            sim::failCalls({}, {.nth = nth});
            const Block block = adapterBlock(portName(board));
            sim::clearFaults();
            EXPECT_THAT(block.codes, testing::IsSubsetOf(whole)) << nth;
            EXPECT_TRUE(block.status != 0 || block.codes.back() == 585) << nth;
            EXPECT_TRUE(nothingIsHeld()) << nth;
        }
    }
}

TEST(AdapterBlock, AsksOnlyItsOwnBoardAndNoMoreThanItNeeds)
{
    startOn("default");
    adapterBlock(portName(2));
    sim::clearJournal();
    adapterBlock(portName(2));

    EXPECT_EQ(sim::countCalls({"", {{"board", 2}}}), sim::countCalls());
    std::vector<std::string> calls = callNames();
    std::erase(calls, "NQD_GetDrvInfo"); // how some commands learn the driver's level
    EXPECT_THAT(calls, ElementsAre("HBA_OpenAdapter", "HBA_GetAdapterAttributes", "HBA_GetAdapterPortAttributes",
                                   "mailbox 17", "HBA_CloseAdapter", "mailbox 11", "NQD_IssueDumpMBox", "mailbox 9b",
                                   "mailbox 9b", "mailbox 9b"));
}

TEST(DiscoveryBlock, OfEveryKindOfPort)
{
    startOn("default");
    const auto discovered = [](HBA_NAME port) { return readBlock(LRM_GetDiscoveryAttributes, port); };
    const Codes start{513, 518, 514, 535, 782, 561, 557};
    const Codes ethernet{513, 514, 515, 516, 571, 527, 561, 557, 556, 555, 560, 559, 774, 802};

    const Block port = discovered(portName(2));
    EXPECT_EQ(port.codes, joined({start, {556, 556, 515, 516, 517, 802, 774, 527, 560, 555, 554, 537, 547, 553, 585}}));
    EXPECT_EQ(port.number(556), 4U);
    EXPECT_EQ(port.number(782), 8U);
    EXPECT_EQ(discovered(portName(4)).codes,
              joined({start, {556, 515, 516, 559, 774, 802, 527, 560, 555, 554, 537, 553, 585}}));
    EXPECT_EQ(discovered(functionName(kInitiator)).codes, joined({ethernet, {585}}));
    EXPECT_EQ(discovered(functionName(kNic)).codes, joined({ethernet, {853, 585}}));

    setTreeValue(kTreePort + "/PortState", "Disabled");
    EXPECT_EQ(discovered(functionName(kNic)).number(774), 22U) << "however fresh the old values are";
}

TEST(DiscoveryBlock, TellsOfAVirtualMachine)
{
    startOn(adapters({{{"kind", "nerith"}, {"tree", {{"nodes", {{"NICPhysicalHBA0", {{"IsVF", "True"}}}}}}}}}));
    const Block block = readBlock(LRM_GetDiscoveryAttributes, functionName(kNic));
    EXPECT_EQ(block.codes.back(), 587);
    EXPECT_EQ(block.number(587), 1U);
}

TEST(ServerBlock, DescribesTheHost)
{
    sim::installHost("default");
    putFile("/etc/tavrinRMConfig", "RepositoryDir:/tmp/images\n");
    startLibrary();

    const Block block = readBlock(LRM_GetServerAttributes, kUnknownPort);
    EXPECT_THAT(block.codes, ElementsAre(257, 258, 259, 260, 262, 264, 266));
    EXPECT_EQ(block.text(257), "simhost");
    EXPECT_EQ(block.text(258), "/tmp/images/");
    EXPECT_EQ(block.text(259), "/tmp/images/");
    EXPECT_EQ(block.text(260), "10.0.727.65");
    EXPECT_EQ(block.number(262), 0x40000U);
    EXPECT_THAT(block.text(264), HasSubstr("RH6.4"));
    EXPECT_EQ(block.number(266), 10U);
}

Block fdmiAdapterBlock(HBA_NAME port)
{
    std::array<uint32_t, 1024> buffer{};
    uint16_t total = 0;
    if (const RM_STATUS status =
            buildHbaAttributes2(&port, reinterpret_cast<uint8_t*>(&buffer[1]), buffer.data(), &total, sizeof buffer))
        return {.status = status};
    return parseBlock(buffer.data(), buffer[0], total);
}

TEST(FdmiAdapterBlock, HasItsOwnNumbers)
{
    startOn(
        adapters({{{"kind", "orvela"}, {"vpd", {{"programTypes", "T7:73"}}}}, {{"kind", "orvela"}, {"vpd", nullptr}}}));
    const Block block = fdmiAdapterBlock(portName(0));
    EXPECT_THAT(block.codes, ElementsAre(0x1001, 1, 2, 3, 4, 5, 0x1002, 6, 0x100C, 8, 9, 7, 0x1003, 0x1004, 0x1007,
                                         0x1008, 0x1009, 548, 0x100A, 0x1005, 0x100B, 0x100D, 0x100E, 0x1012, 0x1013,
                                         0x1010, 0x1014, 0x1006, 0x1011));
    EXPECT_EQ(block.text(7), "tvfc");
    EXPECT_EQ(block.text(0x100C), "8.3.7.21");
    EXPECT_EQ(block.number(0x1003), 0x3083U) << "of the id 0x83307a5e";
    EXPECT_EQ(block.number(0x1005), 0x8330U);
    EXPECT_EQ(block.text(0x1014), "T7:73");

    EXPECT_FALSE(fdmiAdapterBlock(portName(2)).has(0x1010));
    EXPECT_EQ(fdmiAdapterBlock(kUnknownPort).status, 72U);
}

} // namespace
} // namespace rized::test
