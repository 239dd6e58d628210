// A board's family, its PCI ids and configuration space, and its PCI domain.
#include "access/identity.h"
#include "access/pci_config.h"
#include "base/text.h"
#include "model/pci_space.h"
#include "support/files.h"
#include "support/host.h"

namespace rized::test {
namespace {

using testing::HasSubstr;

Json card(uint16_t jedec, uint16_t device, int ports = 1, Json pci = Json::object())
{
    pci["device"] = device;
    return {{"kind", "mavrel"}, {"jedec", jedec}, {"ports", ports}, {"pci", pci}};
}

Json oem(uint16_t vendor, uint16_t subsystem)
{
    return {{"subsystemVendor", vendor}, {"subsystem", subsystem}};
}

Json with(Json adapter, const char* field, Json value)
{
    adapter[field] = std::move(value);
    return adapter;
}

TEST(Family, FollowsFromTheChipTheDeviceAndTheBoard)
{
    const std::pair<Json, uint32_t> cases[] = {
        {card(kJedecOrvela, ORVELA_C), ORVELA_C},
        {card(kJedecOrvela, ORVELA_C, 1, oem(kHitachiVendorId, kOrvelaBladeHitachiSubsystem)), ORVELA_BLADE},
        {card(kJedecOrvela, ORVELA_C, 1, oem(kHpVendorId, kCendralHpSubsystem)), CENDRAL},
        {card(kJedecOrvela, ORVELA_C, 1, oem(kHpVendorId, kPavruneHpSubsystem)), PAVRUNE},
        {card(kJedecOrvela, ORVELA_C, 1, oem(kIbmVendorId, kPavruneHpSubsystem)), ORVELA_C},
        {card(kJedecOrvela, DRAVIK), DRAVIK},
        {card(kJedecOrvela, 0x7777), ORVELA_C},
        {card(kJedecHalvane, HALVANE_A, 1, oem(kHpVendorId, kHalvaneCHpSubsystem)), HALVANE_C},
        {card(kJedecMavrel, MAVREL_C), MAVREL_C},
        {card(kJedecMavrel, MAVREL_C, 2), MAVREL_D},
        {card(kJedecMavrel, GORVIK_B, 2), GORVIK_B},
        {card(kJedecLirrow, 0x7777, 2), LIRROW_F},
        {card(kJedecVosk, VOSK_B), VOSK_B},
        {card(kJedecVosk, VOSK_B, 2), VOSK_F},
        {card(kJedecKelvash, KELVASH_B), KELVASH_B},
        {with(card(kJedecKelvash, KELVASH_B), "sramSize", 0x7FFFC), KELVASH_C},
        {with(card(kJedecJorundeC, JORUNDE_E), "earlyChip", true), JORUNDE_E},
        {card(kJedecOrvela, 0x32AB), JORUNDE_L},
        {card(kJedecUnlisted, 0x7777), UNLISTED},
        {card(0x1111, ORVELA_C), 0},
        {{{"kind", "brisko"}}, kBriskoFcIds[0]},
    };
    Json host = Json::array();
    for (const auto& row : cases)
        host.push_back(row.first);
    startOn(host);

    uint32_t board = 0;
    for (const auto& [adapter, family] : cases) {
        EXPECT_EQ(GetAdapterFamily(board), family) << adapter;
        board += adapter.value("ports", 2);
    }
    EXPECT_EQ(outputOf([] { EXPECT_EQ(GetAdapterFamily(256), 0U); }),
              "GetAdapterFamily: board >= MAXHOSTADAPTERS. board=256\n");
}

TEST(Family, FallsBackWhenTheAdapterDoesNotAnswer)
{
    startOn(adapters({"mavrel"}));
    sim::failCalls({"ReadPciCfg"});
    EXPECT_EQ(GetAdapterFamily(0), MAVREL_E);
    sim::failCalls({"IssueMbox"});
    EXPECT_EQ(GetAdapterFamily(0), MAVREL_G) << "the other form of the request is tried";
    sim::failCalls({"IssueMbox"}, {.times = 2});
    EXPECT_EQ(GetAdapterFamily(0), 0U);
}

std::string lspci(uint32_t board)
{
    const Bytes space = sim::pciSpace(board);
    std::string dump = "03:00.0 Fibre Channel\n";
    for (size_t offset = 0; offset < space.size(); offset += 16)
        dump +=
            formatText("%02zx: ", offset) + toHex(std::span{space}.subspan(offset, 16), LetterCase::Lower, " ") + "\n";
    putFile("space", dump);
    return shell("lspci -F space -nvv 2>/dev/null");
}

TEST(PciSpace, LspciAgreesOnTheIdsAndTheLink)
{
    startOn(adapters({card(kJedecMavrel, MAVREL_E, 1, oem(kHpVendorId, 0xC332)), "brisko"}));
    for (const uint32_t board : {0, 1}) {
        const std::string judged = lspci(board);
        for (const auto read : {ReadHbaPciIds, GetPciIds}) {
            PciIds ids;
            ASSERT_EQ(read(board, ids), 0U);
            EXPECT_THAT(judged,
                        HasSubstr(formatText("%04x:%04x (rev %02x)", ids.vendorId, ids.deviceId, ids.revisionId)));
            EXPECT_THAT(judged, HasSubstr(formatText("Subsystem: %04x:%04x", ids.subsystemVendorId, ids.subsystemId)));
            EXPECT_EQ(ids.multiFunction, board == 1);
        }

        uint32_t link = 0;
        ASSERT_EQ(ReadPCIELinkStatusCtl(board, link), 0U);
        constexpr std::array kRates{"", "2.5", "5", "8"};
        EXPECT_THAT(judged, HasSubstr(formatText("LnkSta:\tSpeed %sGT/s, Width x%u", kRates.at(link >> 16 & 0xF),
                                                 link >> 20 & 0x3F)));
    }

    PciIds ids;
    EXPECT_EQ(ReadHbaPciIds(256, ids), 0xFFFFFFFFU);
    EXPECT_NE(GetPciIds(UINT32_MAX, ids), 0U);
    EXPECT_FALSE(isBrisko(77));
}

TEST(PciSpace, CapabilitiesAreCopiedOnlyFromTheDataAndCirclesEnd)
{
    startOn(adapters({"orvela"}));
    std::vector<uint32_t> space(1024, 0);
    space[13] = 0x50;
    space[16] = 0xD00D;
    space[0x50 / 4] = 0xF805; // MSI, then a PCI Express capability at the very end, which leads back to it
    space[0xF8 / 4] = 0x5010;
    space[0xFC / 4] = 0x1234;
    space[0x100 / 4] = 0xFFC00001; // the same among the extended ones
    space[0xFFC / 4] = 0x10000004;

    PcieConfigRecord record{.advancedErrorReporting = {0xAAAA}};
    ASSERT_EQ(CopyToPcieConfig(0, record, std::span{space}.first(64)), 0U);
    EXPECT_EQ(record.deviceSpecific, 0xD00DU);
    EXPECT_EQ(record.msi[0], 0xF805U);
    EXPECT_THAT(std::span{record.pciExpress}.first(3), testing::ElementsAre(0x5010, 0x1234, 0));
    EXPECT_EQ(record.advancedErrorReporting[0], 0xAAAAU);

    ASSERT_EQ(CopyToPcieConfig(0, record, space), 0U);
    EXPECT_EQ(record.advancedErrorReporting[0], 0xFFC00001U);
    EXPECT_THAT(record.powerBudgeting, testing::ElementsAre(0x10000004, 0, 0));

    space[13] = 0x3C;
    EXPECT_EQ(CopyToPcieConfig(0, record, space), 1U);
    EXPECT_EQ(CopyToPcieConfig(0, record, std::span{space}.first(15)), 4U);
}

TEST(PciDomain, IsInTheNameOfTheFunctionThatHasThePort)
{
    startOn(adapters({"orvela", {{"kind", "brisko"}, {"pciDomain", 0x10}}}));
    EXPECT_EQ(GetDomainNumber(portName(1)), 0U);
    EXPECT_EQ(GetDomainNumber(portName(3)), 0x10U);
    EXPECT_EQ(GetDomainNumber(kUnknownPort), 0xFFFFFFFFU);

    putFile("/sys/bus/pci/drivers/tvfc/01a2:05:00.0/host9/uevent", "");
    putFile("/sys/class/scsi_host/host9/port_name", "0x1000deadbeef0001\n");
    EXPECT_EQ(GetDomainNumber(kUnknownPort), 0x1A2U);
}

} // namespace
} // namespace rized::test
