// The configuration commands and the flash file system of a JXI-4 adapter.
#include "access/fru_vpd.h"
#include "access/jxi_config/command.h"
#include "access/jxi_config/files.h"
#include "access/jxi_config/objects.h"
#include "access/jxi_config/settings.h"
#include "base/text.h"
#include "model/object_store.h"
#include "support/files.h"
#include "support/host.h"

namespace rized::test {
namespace {

using testing::ElementsAre;

const sim::Match kWrite{"", {{"opcode", 0xAC}}};

Bytes pattern(size_t size)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = i % 251;
    return bytes;
}

// From its n-th run on, the command's answer has these words of the block, in which its data begins at word 10.
void lie(int opcode, unsigned nth, const Json& words)
{
    sim::clearFaults();
    sim::failCalls({"", {{"opcode", opcode}}},
                   {.status = 0, .nth = nth, .times = sim::kAlways, .reply = {{"words", words}}});
}

TEST(JxiConfig, AnAnswerIsJudgedByAllItsLayers)
{
    const std::array<uint32_t, 5> cases[] = {
        {0, 0, 3, 0x67, 0}, {0, 9, 0, 0, 0},     {0, 0, 1, 0, 148},  {2, 0x4001, 1, 0x67, 0}, {2, 0x4001, 0, 0x67, 28},
        {2, 0, 0, 0, 28},   {2, 1, 1, 0x67, 28}, {2, 0x10, 0, 0, 0}, {2, 0x10, 1, 0, 28},     {1, 0x10, 0, 0, 28},
    };
    for (const auto& row : cases)
        EXPECT_EQ(SC_ProcessJxiConfigResponseStatus(row[0], row[1], row[2], row[3]), row[4])
            << testing::PrintToString(row);
}

TEST(JxiConfig, SettingsAndTextsArriveOnEitherByteOrder)
{
    startOn(adapters({{{"kind", "brisko"}, {"portNames", "ABCD"}, {"bootVersions", {{"efi", std::string(40, 'e')}}}}}));
    CntlAddlAttributes boot;
    ASSERT_EQ(SC_PerformCommonGetCntlAddlAttributes(0, boot), 0U);
    EXPECT_EQ(boot.universalBootVersion, "6.02a7");
    EXPECT_EQ(boot.efiBiosVersion, std::string(31, 'e'));
    EXPECT_EQ(boot.fcodeVersion, "4.03a1");

    sim::set("board/0", "/flashFirmwareVersion", "4.7.1");
    FirmwareVersionTexts firmware;
    ASSERT_EQ(JXI_CFG_GetFwVersion(0, firmware), 0U);
    EXPECT_EQ(firmware.first + " " + firmware.second, "4.6.142.8 4.7.1");

    std::array<uint8_t, 4> name{};
    EXPECT_EQ(JXI_CFG_GetPortNumber(1), 1U);
    EXPECT_EQ(JXI_CFG_GetPortName(0, name), 0U);
    EXPECT_THAT(name, ElementsAre('A', 'B', 'C', 'D'));
    sim::failCalls({"", {{"opcode", 0x4D}}}, {.status = 0, .reply = {{"mailboxStatus", 5}}});
    EXPECT_EQ(JXI_CFG_GetPortName(0, name), 0U);
    EXPECT_THAT(name, testing::Each(0));

    PhyConfig phy{};
    EXPECT_EQ(SC_GetPhyConfig(0, phy), 0U);
    EXPECT_THAT(phy, ElementsAre(1, 2, 3, 4, 5, 6, 16));
    EXPECT_EQ(SC_CommonSetFeature(0, 6, bytesOf(uint32_t{0x10040})), 0U);
    EXPECT_EQ(sim::get("board/0", "/link/fec"), true);
    EXPECT_EQ(SC_CommonSetFeature(0, 6, Bytes(209)), 4U);

    Bytes vpd(1024);
    uint32_t length = 0;
    EXPECT_EQ(SC_GetVPD_V0(0, std::span{vpd}.first(1023), length), 29U);
    lie(0x5B, 1, {{"66", 5000}});
    EXPECT_EQ(SC_GetVPD_V1(0, 0, vpd, length), 0U);
    EXPECT_EQ(vpd[0], 0x82);
    EXPECT_EQ(length, 1024U);
}

TEST(JxiConfig, NothingIsSentThroughADriverThatCannotCarryIt)
{
    startOn(adapters({{{"kind", "brisko"}, {"driver", {{"features", "0x461"}}}}}));
    FirmwareVersionTexts firmware;
    std::array<uint8_t, 4> name{};
    uint32_t number = 0;
    EXPECT_EQ(JXI_CFG_GetPortNumber(0), 0xFFFFFFFFU);
    EXPECT_EQ(JXI_CFG_GetPortName(0, name), 1U);
    EXPECT_EQ(JXI_CFG_GetFwVersion(0, firmware), 2U);
    EXPECT_EQ(JXI_CFG_GetObjectSize(0, "/prg", number), 2U);
    EXPECT_EQ(JXI_CFG_WriteObject(0, "/prg", Bytes(4), number), 2U);
    EXPECT_EQ(sim::countCalls({"NQD_Issue*"}), 0U);
}

TEST(FruData, IsReadInPiecesThatMustFitAndAdvance)
{
    startOn(adapters({"orvela", "brisko"}));
    Bytes room(1536);
    EXPECT_EQ(GetFRUVPD(0, room), 0U);
    EXPECT_EQ(charsOf(room).substr(270, 12), "Tavrin TR830");
    EXPECT_EQ(GetFRUVPD(0, std::span{room}.first(1507)), 191U);
    sim::failCalls({"", {{"command", 0x35}}});
    EXPECT_EQ(GetFRUVPD(0, room), 251U);

    uint32_t length = 0;
    EXPECT_EQ(SC_GetFRUVPD(2, std::span{room}.first(1535), length), 191U);
    EXPECT_EQ(SC_GetFRUVPD(2, room, length), 0U);
    EXPECT_EQ(length, 1536U);
    EXPECT_EQ(charsOf(room).substr(270, 13), "Tavrin TB1600");
    for (const int delivered : {0, 129}) {
        lie(3, 2, {{"8", delivered}});
        EXPECT_EQ(SC_GetFRUVPD(2, room, length), 28U);
    }
}

TEST(Objects, AreWrittenListedReadAndDeleted)
{
    startOn(adapters({"brisko"}));
    const std::string name = "/test/" + std::string(97, 'n');
    uint32_t count = 0;
    for (const auto& [size, transfer, commands] : {std::tuple{1024U, 1024, 1U}, {1028U, 1024, 2U}, {3000U, 700, 5U}}) {
        sim::set("board/0", "/objectStore/largestTransfer", transfer);
        sim::clearJournal();
        ASSERT_EQ(JXI_CFG_WriteObject(0, name, pattern(size), count), 0U);
        EXPECT_EQ(sim::countCalls(kWrite), commands);
        EXPECT_EQ(sim::object(0, name), pattern(size));

        EXPECT_EQ(JXI_CFG_ReadObject(0, name, {}, count), 7U);
        Bytes back(count);
        EXPECT_EQ(JXI_CFG_ReadObject(0, name, back, count), 0U);
        EXPECT_EQ(back, pattern(size));
    }

    sim::setObject(0, "/test/a/b", Bytes(8));
    std::array<DirectoryEntry, 2> entries{};
    EXPECT_EQ(JXI_CFG_ListObjects(0, std::span{entries}.first(1), "/test", count), 7U);
    EXPECT_EQ(count, 2U);
    ASSERT_EQ(JXI_CFG_ListObjects(0, entries, "/test", count), 0U);
    EXPECT_EQ(fieldText(entries[0].name), "a");
    EXPECT_EQ(entries[0].type(), ObjectType::Directory);
    EXPECT_EQ(entries[1].size, 3000U);

    EXPECT_EQ(JXI_CFG_GetObjectListCount(0, name, count), 4U);
    EXPECT_EQ(JXI_CFG_DeleteObject(0, name + "n"), 4U);
    EXPECT_EQ(JXI_CFG_WriteObject(0, name, Bytes(1025), count), 194U);
    EXPECT_EQ(JXI_CFG_DeleteObject(0, name), 0U);
    EXPECT_EQ(JXI_CFG_GetObjectSize(0, name, count), 3U);
}

TEST(Objects, AnAnswerThatStallsOrOvershootsEndsTheTransfer)
{
    startOn(adapters({"brisko"}));
    Bytes room(2048);
    sim::setObject(0, "/test/a", room);
    uint32_t count = 0;
    for (const auto& [delivered, state, status] : {std::tuple{0, 0U, 1U}, {1025, 0U, 7U}, {0, 1U << 31, 0U}}) {
        lie(0xAB, 3, {{"10", delivered}, {"11", state}});
        EXPECT_EQ(JXI_CFG_ReadObject(0, "/test/a", room, count), status);
        EXPECT_EQ(count, 1024U);
    }
    for (const int accepted : {0, 1025}) {
        lie(0xAC, 1, {{"10", accepted}});
        EXPECT_EQ(JXI_CFG_WriteObject(0, "/test/a", room, count), 1U);
    }
    for (const int delivered : {0, 2}) {
        std::array<DirectoryEntry, 1> entries{};
        lie(0xAD, 2, {{"10", delivered}});
        EXPECT_EQ(JXI_CFG_ListObjects(0, entries, "/test", count), 1U);
        EXPECT_EQ(count, 0U);
    }
}

TEST(Objects, OnlyAWholeFileIsDownloaded)
{
    startOn(adapters({"brisko"}));
    putFile("empty", "");
    EXPECT_EQ(FFS_DownloadFirmware(0, "empty"), 194U);
    EXPECT_EQ(FFS_DownloadFirmware(0, ""), 4U);
    EXPECT_EQ(FFS_DownloadFirmware(0, "absent"), 1U);
    EXPECT_EQ(FFS_DownloadFile(0, "/test/a", "."), 1U);
    EXPECT_EQ(FFS_DownloadFile(0, "/test/a", "/dev/zero"), 1U);
    EXPECT_EQ(sim::countCalls(kWrite), 0U);

    putFile("image", pattern(1500));
    for (const auto& [change, status] :
         {std::pair{0, 0U}, {1, 0xFFE80000U}, {2, 0xFFE90000U}, {3, 0xFFE90000U}, {4, 1U}}) {
        sim::set("board/0", "/objectStore/changeStatus", change);
        EXPECT_EQ(FFS_DownloadFirmware(0, "image"), status);
    }
    EXPECT_EQ(sim::object(0, "/prg"), pattern(1500));
}

TEST(Objects, GrpFilesAndVpdObjectsAreKnownByTheirHeaders)
{
    startOn(adapters({"brisko"}));
    Bytes file = hex("0000008c feaa0001 f7a21234");
    GRP_HEADER header{};
    EXPECT_EQ(VerifyGRP_InitHeader(header, "grp"), 199U);
    for (const auto& [size, status] : {std::pair{139, 197U}, {140, 0U}}) {
        file.resize(size);
        putFile("grp", file);
        EXPECT_EQ(VerifyGRP_InitHeader(header, "grp"), status);
    }
    file[9] = 0;
    putFile("grp", file);
    EXPECT_EQ(FFS_VerifyFirmware("grp"), 194U);

    Bytes room(4);
    uint32_t length = 0;
    for (const auto& [size, status] : {std::pair{140, 7U}, {152, 7U}, {2052, 7U}, {144, 0U}, {148, 0U}}) {
        sim::setObject(0, "/vpd/test", pattern(size));
        EXPECT_EQ(FFS_ReadVPD(0, "/vpd/test", room, length), status) << size;
    }
    EXPECT_THAT(room, ElementsAre(140, 141, 142, 143));
}

} // namespace
} // namespace rized::test
