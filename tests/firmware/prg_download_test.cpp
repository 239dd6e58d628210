// Downloads of stand-alone PRG files, and the wake-up block that names them.
#include "firmware/fixture.h"

#include "access/wakeup_params.h"
#include "firmware/flash/config_image.h"
#include "model/regions.h"

namespace rized::test {
namespace {

constexpr uint32_t kNewFirmware = 0x02782110;
constexpr uint32_t kNewBootBios = 0x03796000;

TEST(PrgDownload, WritesTheFileNamesItAndResets)
{
    startOn(adapters({"orvela"}));
    setWakeupWord(2, 0xCAFE);
    const Bytes image = prg({kNewFirmware, 0x1234});
    putInRepository("my_image.prg", image);

    EXPECT_EQ(LRM_DownloadFirmwareW(portName(0), "/elsewhere/my image.prg", 0), 0U);

    EXPECT_EQ(imageInFlash(kNewFirmware), image);
    EXPECT_THAT(sim::wakeupParameters(0), ElementsAre(kNewFirmware, 0x1234, 0xCAFE, 0x03795192, 0, 0, 0, 0x07732054, 0,
                                                      0x0B732054, 0, 0, 0, 0x03795192, 0));
    EXPECT_EQ(sim::countCalls({"NQD_ResetAdapter", {{"board", 0}, {"type", 1}}}), 1U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(PrgDownload, SendsPiecesOf64BytesAndPadsTheLastWord)
{
    startOn(adapters({"orvela"}));
    const Bytes header = cutBy(prg({kNewFirmware}), 204);
    const Bytes image = join({withChecksum(join({withWord(header, 0, 65), pattern(12)})), {0xAB}});

    ASSERT_EQ(download("odd.prg", image), 0U);

    const auto requests = sim::journal(mailbox(0x1C));
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[0]["words"], Json({0x1C00, 0x1A, 0, 65, kNewFirmware}));
    EXPECT_EQ(requests[1]["words"][1], 0x0A);
    EXPECT_EQ(requests[2]["words"], Json({0x1C00, 0x0B, 0, 1, 20, 0xAB000000}));
    EXPECT_EQ(imageInFlash(kNewFirmware), image);

    EXPECT_EQ(download("odd.prg", cutBy(image, 1)), 1U);
    EXPECT_TRUE(flashIsUntouched());
}

TEST(PrgDownload, RefusesBadFilesBeforeTouchingFlash)
{
    startOn(adapters({"orvela"}));
    const Bytes good = prg({kNewFirmware});
    const std::tuple<const char*, Bytes, RM_STATUS> cases[] = {
        {"empty", {}, 1},
        {"header cut", cutBy(good, good.size() - 47), 1},
        {"header corrupt", flipped(good, 20), 1},
        {"body corrupt", flipped(good, 100), 1},
        {"body cut", cutBy(good, 4), 1},
        {"length 0", withWord(good, 0, 0), 1},
        {"length huge", withWord(good, 0, 0xFFFFFFFC), 1},
        {"unknown type", prg({0x04782110}), 1},
        {"foreign", prg({0x02E82110}), 194},
    };
    for (const auto& [what, file, status] : cases) {
        EXPECT_EQ(download("bad.prg", file), status) << what;
        EXPECT_TRUE(flashIsUntouched()) << what;
    }
    EXPECT_EQ(LRM_DownloadFirmware(portName(0), "missing.prg", 0), 1U);
    EXPECT_EQ(download(std::string(230, 'x') + ".prg", good), 1U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(PrgDownload, TheVpdListOverridesTheFamily)
{
    startOn(adapters({withVpdList("orvela", "T2:E8T4:78")}));

    EXPECT_EQ(download("a.prg", prg({kNewFirmware})), 194U);
    const Words slots = wakeupSlots();
    EXPECT_EQ(download("a.prg", prg({0x04782110})), 0U);
    EXPECT_EQ(download("a.prg", prg({0x00552110})), 0U) << "a test program needs no entry";
    EXPECT_EQ(wakeupSlots(), slots);
    EXPECT_EQ(download("a.prg", prg({0x02E82110})), 0U);
    EXPECT_EQ(wakeupSlots()[0], 0x02E82110U);
}

TEST(PrgDownload, OnPSeriesTheFamilyHasASayBesideTheList)
{
    startOn(adapters({asPSeries(withVpdList("orvela", "T2:E8"))}));
    EXPECT_EQ(download("a.prg", prg({0x0B7C2110})), 0U);
    EXPECT_EQ(download("a.prg", prg({0x0B7D2110})), 194U);
}

TEST(PrgDownload, ABootBiosGoesIntoTheExpansionRomWhereThereIsOne)
{
    startOn(adapters({"orvela", "jorunde"}));
    ASSERT_EQ(download("boot.prg", prg({kNewBootBios})), 0U);
    EXPECT_EQ(expansionRom(), kNewBootBios);
    EXPECT_EQ(wakeupSlots()[1], kNewBootBios);
    EXPECT_EQ(wakeupSlots()[5], kNewBootBios);

    putInRepository("boot.prg", prg({0x03416000}));
    ASSERT_EQ(LRM_DownloadFirmware(portName(2), "boot.prg", 0), 0U);
    EXPECT_EQ(sim::wakeupParameters(2)[3], 0x03416000U);
    EXPECT_EQ(sim::wakeupParameters(2)[13], 0U);
}

TEST(PrgDownload, AFailedRomLoadIsReportedAfterTheBlockIsWritten)
{
    startOn(adapters({"orvela"}));
    sim::failCalls(mailbox(0x9C), refusal(0xFE, 3));

    EXPECT_EQ(download("boot.prg", prg({kNewBootBios})), 149U);
    EXPECT_EQ(wakeupSlots()[1], kNewBootBios);
    EXPECT_EQ(resets(), 0U);
}

TEST(PrgDownload, FullFlashLosesTheProgramsOfThatTypeAndGetsOneMoreTry)
{
    startOn(adapters({{{"kind", "orvela"}, {"flashCapacity", 4100}}}));

    EXPECT_EQ(download("a.prg", prg({kNewFirmware})), 0U);
    EXPECT_THAT(programsInFlash(), ElementsAre(0x07732054, 0x0B732054, 0x03795192, kNewFirmware));

    EXPECT_EQ(download("a.prg", prg({0x07732110, 0, pattern(4000)})), 1U);
    EXPECT_EQ(sim::countCalls(mailbox(0x1C)), 2U);
}

TEST(PrgDownload, ARefusedSignatureGetsThreeMoreTries)
{
    startOn(adapters({{{"kind", "orvela"}, {"refusedSignatures", 7}}}));

    EXPECT_EQ(download("a.prg", prg({kNewFirmware})), 203U);
    EXPECT_EQ(resets(), 0U);
    EXPECT_EQ(sim::get("board/0", "/refusedSignatures"), 3);
    EXPECT_EQ(download("a.prg", prg({kNewFirmware})), 0U);
}

TEST(WakeupBlock, KnowsItsProgramsByTheFirstWord)
{
    startOn(adapters({"orvela"}));
    EXPECT_EQ(IsWakeupImage(0, {0x07732054, 99}), 1U);
    EXPECT_EQ(IsWakeupImage(0, {0x07732055, 0}), 0U);
    EXPECT_EQ(IsWakeupImage(0, {0, 0}), 0U);

    EXPECT_EQ(DisableBootBios(0), 0U);
    EXPECT_THAT(wakeupSlots(), ElementsAre(0x02782054, 0, 0, 0x07732054, 0x0B732054, 0x03795192));

    sim::clearJournal();
    sim::failCalls(mailbox(0x17), refusal(0xFE, 1, sim::kAlways));
    EXPECT_EQ(IsWakeupImage(0, {0x07732054, 0}), 254U);
    EXPECT_EQ(DisableBootBios(0), 254U);
    EXPECT_EQ(UpdateWakeupParms(0, {kNewFirmware, 0}), 254U);
    EXPECT_TRUE(flashIsUntouched());
}

TEST(ConfigImage, IsBytesButForTheWakeupWords)
{
    startOn(adapters({"orvela"}));
    const Bytes content = withWord(pattern(68), 0, kNewFirmware);
    putFile("region", content);
    putFile("short", cutBy(content, 9));

    EXPECT_EQ(LoadConfigImage(0, "region", 5), 0U);
    EXPECT_EQ(sim::region(0, 5), content);
    EXPECT_EQ(LoadConfigImage(0, "region", 4), 0U);
    EXPECT_EQ(wakeupSlots()[0], kNewFirmware);
    EXPECT_EQ(LoadConfigImage(0, "short", 4), 0xFFF90002U);
    EXPECT_EQ(LoadConfigImage(0, "missing", 4), 0xFFFA0000U);
    EXPECT_EQ(LoadConfigImage(0, "missing", 9), 0xFFF30009U);
}

} // namespace
} // namespace rized::test
