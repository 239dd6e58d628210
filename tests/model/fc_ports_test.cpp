// The records of the boards, and their grouping into adapters and ASICs.
#include "model/fc/hba_port.h"
#include "questions.h"

namespace rized::test {
namespace {

HBA_NAME function0Of(HBA_NAME name)
{
    HBA_NAME found{};
    return TvnGetFunction0(name, &found) == 0 ? found : kUnknownPort;
}

TEST(FcPorts, KeepWhatStartUpRead)
{
    startOn("default");
    for (const auto& [id, wanted] : std::map<uint32_t, std::array<int64_t, 3>>{
             {526, {0x8330, 0xb510, 0x06b4}},
             {549, {3, 4, 4}},
             {555, {3, 4, 5}},
             {556, {0, 4, 2}},
             {560, {1, 1, 3}},
             {594, {3, 3, 3}},
             {515, {failed(2), failed(2), failed(2)}},
         })
        EXPECT_EQ((std::array{boardNumber(1, id), boardNumber(3, id), boardNumber(5, id)}), wanted) << id;
    for (const auto& [id, wanted] : std::map<uint32_t, std::array<std::string, 3>>{
             {515, {"RZ41000001", "RZ41000002", "RZ41000003"}},
             {537, {"TR830", "TB1600", "TW3102"}},
             {547, {"T2:78T3:79T7:73TB:73", "T2:78T3:79T7:73TB:73", "status 1"}},
             {553, {"1", "1", "1"}},
             {586, {"status 251", "status 251", "status 251"}},
         })
        EXPECT_EQ((std::array{boardText(1, id), boardText(3, id), boardText(5, id)}), wanted) << id;

    uint64_t features = 0;
    EXPECT_EQ(TvnGetFCAttrInt64ByWwn(portName(2), 550, &features), 0U);
    EXPECT_EQ(features, 0x1461U);
    EXPECT_EQ((std::array{TvnIsJxi4(1), TvnIsJxi4(3), TvnIsJxi4(6)}), (std::array{false, true, false}));
    EXPECT_EQ((std::array{TvnIsFCoEMapped(3), TvnIsFCoEMapped(5)}), (std::array{false, true}));
    EXPECT_EQ(boardNumber(6, 526), failed(190));
    EXPECT_EQ(TvnGetFCAttrInt32ByWwn(kUnknownPort, 526, nullptr), 4U);

    std::array<char, 6> serial{"#####"};
    EXPECT_EQ(TvnGetVpdSerialNumber(portName(0), serial.data(), 4), 0U);
    EXPECT_STREQ(serial.data(), "RZ41#");
    EXPECT_EQ(TvnGetVpdSerialNumber(kUnknownPort, serial.data(), 4), 190U);
    EXPECT_EQ(sim::countCalls(), 0U);
}

TEST(FcPorts, DoWithoutWhatCannotBeRead)
{
    sim::installHost(adapters({{{"kind", "orvela"}, {"driver", {{"newestInfo", 2}}}, {"vpd", nullptr}}, "brisko"}));
    sim::failCalls({"NQD_GetDrvInfo", {{"board", 3}}}, {.times = sim::kAlways});
    startLibrary();

    EXPECT_EQ(boardNumber(1, 560), 1) << "an old driver is asked for the old record";
    EXPECT_EQ(boardText(1, 537), "status 1");
    EXPECT_EQ(boardText(1, 553), "status 1");

    EXPECT_EQ(boardNumber(3, 549), failed(2));
    EXPECT_EQ(boardNumber(3, 556), 0);
    EXPECT_EQ(boardNumber(3, 526), 0xb510);
}

TEST(FcPorts, FormOneAdapterOnlyWithTheSameDomainBusAndSerialNumber)
{
    const auto at = [](unsigned domain, unsigned bus, const char* serial) {
        return Json{{"kind", "orvela"}, {"pciDomain", domain}, {"pciBus", bus}, {"serialNumber", serial}};
    };
    startOn(adapters({at(0, 1, "23"), at(0, 12, "3"), at(1, 12, "3"), at(0, 13, "3")}));
    for (uint32_t board = 0; board < 8; ++board) {
        EXPECT_EQ(TvnGetPortNumber(board), board % 2) << board;
        EXPECT_EQ(function0Of(portName(board)), portName(board - board % 2)) << board;
        EXPECT_EQ(TvnGetAsicNumber(portName(board)), 0U) << "only Brisko adapters share an ASIC";
    }
}

TEST(FcPorts, OfBriskoAdaptersWithOneSerialNumberShareAnAsic)
{
    const auto brisko = [](const char* serial, const char* names) {
        return Json{{"kind", "brisko"}, {"serialNumber", serial}, {"portNames", names}};
    };
    startOn(adapters({brisko("S1", "CD"), brisko("S1", "AB"), brisko("S2", "7?"), brisko("n/a", "01")}));

    const std::array<std::string, 4> lists{"CD", "AB", "status 251", "status 251"};
    const std::array<std::string, 4> secondPorts{"68", "66", "1", "1"};
    const std::array<uint32_t, 4> positions{2, 1, 0, 0};
    for (uint32_t adapter = 0; adapter < 4; ++adapter) {
        const uint32_t board = adapter * 2 + 1;
        EXPECT_EQ(boardText(board, 586), lists.at(adapter));
        EXPECT_EQ(boardText(board, 553), secondPorts.at(adapter));
        EXPECT_EQ(TvnGetAsicNumber(portName(board)), positions.at(adapter));
    }
    EXPECT_EQ(boardText(4, 553), "7");
    EXPECT_EQ(boardText(7, 515), "TSN-00007e000400");
}

TEST(FcPorts, OfALoneAdapterGetNoMadeUpSerialNumber)
{
    startOn(adapters({{{"kind", "brisko"}, {"serialNumber", "n/a"}}}));
    EXPECT_EQ(boardText(0, 515), "n/a");
}

TEST(FcPorts, DecodeThePciExpressLink)
{
    HbaPort port;
    EXPECT_FALSE(port.SetPCIELinkStatusCtlRegs(0x0083'0040));
    EXPECT_EQ(port.m_PcieLinkSpeed + " " + port.m_PcieLinkWidth, "N/A x8");
    EXPECT_TRUE(port.SetPCIELinkStatusCtlRegs(0x1102'0040));
    EXPECT_EQ(port.m_PcieLinkSpeed + " " + port.m_PcieLinkWidth, "5 GHz x16");
}

} // namespace
} // namespace rized::test
