// The load lists, the boot images in them, and revision texts.
#include "access/boot_images.h"
#include "access/load_list.h"
#include "model/load_lists.h"
#include "model/regions.h"
#include "support/host.h"

namespace rized::test {
namespace {

using testing::ElementsAre;

Json withPrograms(const char* kind, std::vector<Json> programs)
{
    return {{"kind", kind}, {"ports", 1}, {"programs", programs}};
}

std::vector<std::string> descriptions(RM_STATUS (*read)(uint32_t, std::vector<LoadListEntry>&))
{
    std::vector<LoadListEntry> entries;
    EXPECT_EQ(read(0, entries), 0U);
    std::vector<std::string> texts;
    for (const LoadListEntry& entry : entries)
        texts.push_back(entry.description);
    return texts;
}

TEST(LoadList, ProgramsDescribeThemselvesAndDeletedOnesAreSkipped)
{
    startOn(adapters({withPrograms("orvela", {
                                                 {{"id", "0x02782054"}, {"description", "Twenty-three characters"}},
                                                 {{"id", "0x07732054"}, {"description", "Twenty-four characters.."}},
                                                 {{"id", "0x00f81000"}, {"description", "Self test"}},
                                                 {{"id", "0x0d001000"}},
                                                 {{"id", "0x03e11214"}},
                                                 {{"id", "0x03ff1230"}},
                                             })}));
    EXPECT_THAT(descriptions(ReadFlashLoadList),
                ElementsAre("Twenty-three characters", "", "Self test", "<Unknown>", "MB1.20A4", "XX1.20"));
    EXPECT_THAT(descriptions(ReadRamLoadList), ElementsAre("Twenty-three characters", ""));

    EXPECT_EQ(DeleteImageType(0, ProgramType::BootBios), 0U);
    EXPECT_EQ(DeleteImageType(0, ProgramType::Functional), 0U);
    EXPECT_THAT(descriptions(ReadFlashLoadList), ElementsAre("", "Self test", "<Unknown>"));
}

TEST(LoadList, AnEmptyOverlongOrBrokenListEndsInAStatus)
{
    const Json program = {{"id", "0x01011000"}};
    startOn(adapters({withPrograms("orvela", {}), withPrograms("orvela", std::vector(20, program)),
                      withPrograms("orvela", std::vector(21, program)), withPrograms("orvela", {program, program})}));
    std::vector<LoadListEntry> entries;
    EXPECT_EQ(ReadFlashLoadList(0, entries), 1U);
    EXPECT_EQ(DeleteImageType(0, ProgramType::Functional), 0U) << "nothing to delete is no failure";
    EXPECT_EQ(ReadFlashLoadList(1, entries), 0U);
    EXPECT_EQ(ReadFlashLoadList(2, entries), 0xFFFFFFFFU);
    EXPECT_EQ(entries.size(), 20U);

    sim::failCalls({"IssueMbox"}, {.nth = 2});
    EXPECT_EQ(ReadFlashLoadList(1, entries), 0xFFFF0000U);

    // A description outside its image, then a circle of one free entry.
    sim::writeWords(3, sim::flashPrograms(3).front().address + 56, {0xFFFFFFF0});
    EXPECT_EQ(ReadFlashLoadList(3, entries), 0xFFFFFFFFU);
    const uint32_t first = sim::readWord(3, sim::kFlashListHead);
    sim::writeWords(3, first, {first, 0, 0, 0, 0});
    sim::clearJournal();
    EXPECT_EQ(walkFlashLoadList(3, [](const LoadListEntry&) { return true; }), 0xFFFFFFFFU);
    EXPECT_EQ(sim::countCalls(), 1025U);
}

TEST(BootImages, OneEnabledImageIsEnoughAndAnUnreadWakeupBlockIsNone)
{
    const Json on = {{"id", "0x03415192"}};
    const Json off = {{"id", "0x03415193"}, {"wakeup", false}};
    startOn(adapters({withPrograms("jorunde", {on, off}), withPrograms("orvela", {on}), withPrograms("jorunde", {off}),
                      withPrograms("orvela", {off}), withPrograms("jorunde", {{{"id", "0x02412054"}}}),
                      withPrograms("halvane", {})}));
    using enum BootBiosState;
    std::vector<BootImage> images;
    std::vector<BootBiosState> states;
    for (uint32_t board = 0; board < 6; ++board)
        states.push_back(IsBootBiosEnabled(board, images));
    EXPECT_THAT(states, ElementsAre(Enabled, Enabled, Disabled, Disabled, Absent, Enabled));

    for (const uint32_t board : {0, 1}) {
        IsBootBiosEnabled(board, images);
        ASSERT_EQ(images.size(), 2 - board);
        EXPECT_EQ(images[0].id.word, 0x03415192U);
        sim::wipeRegion(board, sim::kWakeupRegion);
        EXPECT_EQ(IsBootBiosEnabled(board, images), Absent);
        EXPECT_TRUE(images.empty());
    }
}

TEST(Programs, RevisionsAndTypesAsTexts)
{
    EXPECT_EQ(GetVersionString(0x1234), "1.20x4");
    EXPECT_EQ(GetVersionString(0x1230), "1.20");
    EXPECT_EQ(GetVersionString(0xFAE0), "15.103b0");
    EXPECT_EQ(ShowEncodedRev(0x02001204), "Load 1.20n4");
    EXPECT_EQ(ShowEncodedRev(0x0B001214), "JXI-3 Overlay 1.20a4");
    EXPECT_EQ(ShowEncodedRev(0x00FF003F), std::nullopt);

    EXPECT_EQ(GetProgramTypeString({0x03730000}), "Universal Firmware ");
    EXPECT_EQ(GetProgramTypeString({0x03710000}), "Boot Bios Firmware ");
    EXPECT_EQ(GetProgramTypeString({0x0D000000}), "Unknown Program Type");
    EXPECT_EQ(GetProgramTypeString({0xFFFFFFFF}), "Unused Space");
}

} // namespace
} // namespace rized::test
