// Downloads of AIF files, in both flash layouts.
#include "firmware/fixture.h"

#include "firmware/flash/wakeup_build.h"

#include <thread>

namespace rized::test {
namespace {

// The tests build AIF images in memory, download them to board 0 and compare the flash, the load
// list, the wake-up slots and the mailboxes sent. The LoadAreas tests use an adapter whose
// programs are entries in a load list, so old ones can be deleted singly; the WholeFlash tests use
// one whose program area is erased and written as a block. Untouched simulated flash reads as 0
// and erased flash as 0xFF, which lets a test tell an area that was left alone from one that was
// only erased. The images defined here are the parts from which many of the files are joined.
const Prg kFirmware{0x02782110, 7};
const Prg kJxi2{0x07732110};
const Prg kJxi3{0x0B732110};
const Aif kAwc{Kind::Awc, 0x01001200, kAwcBase, awcData(0x78)};
const Aif kBwc{Kind::Bwc, 0x03796000, kBwcBase, bootRom(0x8330)};

Aif dwc(const std::vector<Prg>& programs, uint32_t bitmap = 0xFF000001)
{
    return {Kind::Dwc, 0x07732110, kDwcBase, dwcData(programs, bitmap)};
}

TEST(LoadAreas, AnAllFileReplacesEveryArea)
{
    startOn(adapters({"orvela"}));
    ASSERT_EQ(download("x.all", allFile({kAwc, dwc({kFirmware, kJxi2, kJxi3}), kBwc})), 0U);

    EXPECT_EQ(flash(kAwcBase, 1024), kAwc.data);
    // The area is 0x20000 bytes long: offset 0x11FFFF is its last byte and was erased, 0x120000
    // lies behind it and still reads 0.
    EXPECT_EQ(flash(kAwcBase + 0x1FFFF, 2), (Bytes{0xFF, 0})) << "the erase covers just the area";
    EXPECT_EQ(flash(kBwcBase, 256), kBwc.data);
    EXPECT_EQ(imageInFlash(kFirmware.id), prg(kFirmware));
    EXPECT_EQ(imageInFlash(kJxi3.id), prg(kJxi3));
    EXPECT_EQ(sim::journal(mailbox(0x1C))[1]["words"][1], 0x8A);

    // The old boot BIOS is still in flash, so it stays in use.
    EXPECT_THAT(wakeupSlots(), ElementsAre(kFirmware.id, 0x03795192, 0, kJxi2.id, kJxi3.id, 0x03795192));
    // The three old programs whose slots got new ids are gone from the list, and only the boot
    // BIOS is left of the old set.
    EXPECT_THAT(programsInFlash(), ElementsAre(0x03795192, kFirmware.id, kJxi2.id, kJxi3.id));
    EXPECT_EQ(expansionRom(), 0x03795192U);
    EXPECT_EQ(resets(), 1U);
}

TEST(LoadAreas, OnlyAnAllFileSkipsTheKernelThatRunsAlready)
{
    startOn(adapters({{{"kind", "orvela"}, {"kernelVersion", kAwc.version}}}));
    ASSERT_EQ(download("x.all", allFile({kAwc, kBwc})), 0U);
    // Zeros mean that the area was not even erased, as that would have left 0xFF.
    EXPECT_EQ(flash(kAwcBase, 1024), Bytes(1024));
    EXPECT_EQ(flash(kBwcBase, 256), kBwc.data);

    ASSERT_EQ(download("x.awc", aif(kAwc)), 0U);
    EXPECT_EQ(flash(kAwcBase, 1024), kAwc.data);
}

TEST(LoadAreas, TheBootSlotsFollowTheKindOfFile)
{
    startOn(adapters({"orvela"}));
    // No program in flash has this id, so a slot that holds it names something missing.
    constexpr uint32_t kGone = 0x03790001;
    const uint32_t fresh = kBwc.version;
    // An .all file leaves an empty boot slot empty but fills an empty ROM slot. It replaces an id
    // that is missing from flash and keeps one that is there, such as 0x03795192. A .bwc file sets
    // both slots whatever they held, and a .bin file changes neither.
    const struct {
        const char* name;
        uint32_t boot, rom, bootAfter, romAfter;
    } cases[] = {
        {"x.bwc", 0, kGone, fresh, fresh},     {"x.all", 0, 0, 0, fresh},
        {"x.all", kGone, fresh, fresh, fresh}, {"x.all", 0, kGone, 0, fresh},
        {"x.all", kGone, kGone, fresh, fresh}, {"x.all", 0, 0x03795192, 0, 0x03795192},
        {"x.bin", kGone, kGone, kGone, kGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        setWakeupWord(3, c.boot);
        setWakeupWord(13, c.rom);
        const bool all = c.name == std::string{"x.all"};
        ASSERT_EQ(download(c.name, all ? allFile({kBwc}) : aif(kBwc)), 0U);
        EXPECT_EQ(wakeupSlots()[1], c.bootAfter);
        EXPECT_EQ(wakeupSlots()[5], c.romAfter);
        // Mailbox 0x9C goes out for the .all files alone.
        EXPECT_EQ(sim::countCalls(mailbox(0x9C)) != 0, all);
    }
}

TEST(LoadAreas, ProgramsThatTheNewBlockNamesAreNotDeleted)
{
    startOn(adapters({"orvela"}));
    std::vector<Prg> programs;
    // The old firmware 0x02782054 is not expected, because the new firmware takes its slot. The
    // other three old programs stay in front, followed by the eleven new ones in file order.
    Words expected{0x07732054, 0x0B732054, 0x03795192};
    for (uint32_t test = 1; test <= 10; ++test)
        programs.push_back({test << 16});
    programs.push_back(kFirmware);
    for (const Prg& program : programs)
        expected.push_back(program.id);

    ASSERT_EQ(download("x.dwc", aif(dwc(programs, 0))), 0U);
    EXPECT_EQ(programsInFlash(), expected);
}

TEST(LoadAreas, TheWalkStaysInsideTheDwcImageAndPassesOverUnknownPrograms)
{
    startOn(adapters({"orvela"}));
    // The JXI-2 program is appended behind the image. The old id 0x07732054 must therefore
    // survive, and 0x07732110 must not appear. Program 0x05010101 is not loaded either, yet the
    // walk goes on to the firmware after it.
    const Bytes file = aif(dwc({{0x05010101}, kFirmware}, 0x80000001));
    ASSERT_EQ(download("x.dwc", join({cutBy(file, 4), prg(kJxi2)})), 0U);
    EXPECT_THAT(programsInFlash(), ElementsAre(0x07732054, 0x0B732054, 0x03795192, kFirmware.id));
}

TEST(LoadAreas, RefusesBadFilesBeforeTouchingFlash)
{
    startOn(adapters({"orvela"}));
    const Bytes all = allFile({kAwc, dwc({kFirmware}), kBwc});
    const Aif foreignAwc{Kind::Awc, 1, kAwcBase, awcData(0xEA)};
    // Damaged files give 1, and files that do not suit the adapter give 194. Several cases begin
    // with a good image, so a later fault has to be found before the first erase. In the case of
    // the wrapping sizes, 0xFFFFFF7C + 0x184 is 0x100 in 32 bits, exactly the 256 bytes of data
    // present, so a sum in 32 bits would look right.
    const std::tuple<const char*, Bytes, RM_STATUS> cases[] = {
        {"corrupt.all", flipped(all, all.size() - 20), 1},
        {"cut.all", cutBy(all, 4), 1},
        {"foreign-kernel.all", allFile({foreignAwc, kBwc}), 194},
        {"foreign-second-kernel.all", allFile({kAwc, foreignAwc}), 194},
        {"foreign-program.all", allFile({kAwc, dwc({kFirmware, {0x07E12110}})}), 194},
        {"foreign-behind-bitmap.dwc", aif(dwc({kFirmware, {0x07E12110}}, 0x80000001)), 194},
        {"foreign-second-image.bwc", join({aif(kBwc), aif(foreignAwc)}), 194},
        {"second-header-cut.awc", join({aif(kAwc), cutBy(aif(kBwc), 300)}), 1},
        {"header-cut.bwc", cutBy(aif(kBwc), 300), 1},
        {"corrupt.bwc", flipped(aif(kBwc), 200), 1},
        {"cut.dwc", cutBy(aif(dwc({kFirmware, kJxi2})), 1), 1},
        {"program-of-length-0.dwc", withWord(aif(dwc({kFirmware, kJxi2})), 132 + 252, 0), 194},
        {"sizes-wrap.bwc", withWord(withWord(aif(kBwc), 20, 0xFFFFFF7C), 24, 0x184), 1},
        {"no-data.bwc", aif({Kind::Bwc, kBwc.version, kBwcBase, {}}), 1},
        {"unknown-kind.bwc", withWord(aif(kBwc), 8, 0xE1A05005), 194},
        {"not-dravik.fwc", aif({Kind::Fwc, 0x00300000, kDwcBase, pattern(256)}), 194},
    };
    for (const auto& [name, file, status] : cases) {
        // The download clears the journal first, so the check that follows covers this case alone.
        // As nothing is written, one host serves for the whole table.
        EXPECT_EQ(download(name, file), status) << name;
        EXPECT_TRUE(flashIsUntouched()) << name;
    }
}

TEST(LoadAreas, ACutOffLaterImageOfAPlainFileIsNotErased)
{
    startOn(adapters({"orvela"}));
    Aif first = kAwc;
    Aif second = kBwc;
    // Without checksums, the missing last byte has to show in the length of the second image.
    first.checksum = second.checksum = false;
    const Bytes file = join({aif(first), aif(second)});

    EXPECT_EQ(download("fw.1.aif", cutBy(file, 1)), 1U);
    // An erase would have left 0xFF here, so zeros prove that the length was checked first.
    EXPECT_EQ(flash(kBwcBase, 256), Bytes(256));
    EXPECT_EQ(download("fw.1.aif", file), 0U);
    EXPECT_EQ(flash(kBwcBase, 256), kBwc.data);
}

TEST(LoadAreas, ACorruptProgramLeavesTheOldOnesInUse)
{
    startOn(adapters({"orvela"}));
    const Words slots = wakeupSlots();

    EXPECT_EQ(download("x.dwc", flipped(aif(dwc({kFirmware, kJxi2})), 132 + 252 + 100)), 1U);
    EXPECT_EQ(wakeupSlots(), slots);
    // A superset is enough: the failed download may leave an extra program behind, but the four
    // old ones must still be there.
    EXPECT_THAT(programsInFlash(), testing::IsSupersetOf(kOrvelaPrograms));
}

TEST(LoadAreas, AnAnswerOutOfStepEndsTheArea)
{
    startOn(adapters({"orvela"}));
    // The fourth piece is answered with success but with an unexpected count in word 1. Exactly
    // four calls show that no further piece follows.
    sim::failCalls(mailbox(0x81), {.status = 0, .nth = 4, .reply = {{"words", {{"1", 0x0400}}}}});
    EXPECT_EQ(download("x.bwc", aif(kBwc)), 1U);
    EXPECT_EQ(sim::countCalls(mailbox(0x81)), 4U);
}

TEST(LoadAreas, FullFlashIsCleanedOnce)
{
    const Json programs = {{{"id", "0x02781000"}, {"wakeup", false}}, {{"id", "0x00f81000"}}, {{"id", "0x02782054"}}};
    startOn(adapters({{{"kind", "orvela"}, {"programs", programs}, {"flashCapacity", 3100}}}));
    const Prg huge{kFirmware.id, 0, pattern(2000)};

    // The program is too large even after cleaning. The second 0x1C is the one retry, made once
    // the unused 0x02781000 has been deleted; the two other programs stay.
    EXPECT_EQ(download("x.dwc", aif(dwc({huge}))), 1U);
    EXPECT_EQ(sim::countCalls(mailbox(0x1C)), 2U);
    EXPECT_THAT(programsInFlash(), ElementsAre(0x00F81000, 0x02782054));

    // The unused program is put back, and this time a smaller firmware gets in.
    sim::addFlashProgram(0, {{0x02781000, 0}, sim::kFlashBase + 0x40004, 1024});
    EXPECT_EQ(download("x.dwc", aif(dwc({kFirmware}))), 0U);
}

TEST(LoadAreas, CleaningSparesABootBiosNamedByItsFirstWord)
{
    startOn(adapters({{{"kind", "orvela"}, {"flashCapacity", 100}}}));
    // Only the first id word goes into the boot slot, so the second word, 0x1234, has no
    // counterpart there. The program must be spared all the same, while 0x03795192, which the slot
    // no longer names, is deleted. With a capacity of 100 the download still fails.
    sim::addFlashProgram(0, {{0x03796000, 0x1234}, sim::kFlashBase + 0x60004, 1024});
    setWakeupWord(3, 0x03796000);

    EXPECT_EQ(download("x.dwc", aif(dwc({kFirmware}))), 1U);
    EXPECT_THAT(programsInFlash(), ElementsAre(0x02782054, 0x07732054, 0x0B732054, 0x03796000));
}

TEST(LoadAreas, AnAreaOfOnePieceIsNotErased)
{
    startOn(adapters({"orvela"}));
    EXPECT_EQ(download("x.bwc", aif({Kind::Bwc, 0x03796000, kBwcBase, pattern(64)})), 1U);
    EXPECT_TRUE(flashIsUntouched());
}

TEST(LoadAreas, ACircularLoadListDeletesNothing)
{
    startOn(adapters({"orvela"}));
    putInRepository("x.dwc", aif(dwc({kFirmware})));
    // The download is stopped at the write of the wake-up block, so the list can be bent before
    // old programs are looked for. It runs on a thread of its own because the call does not return
    // while the mailbox is held.
    sim::Hold blockWrite{mailbox(0x1B)};
    std::jthread caller{[] { EXPECT_EQ(LRM_DownloadFirmware(portName(0), "x.dwc", 0), 0U); }};
    EXPECT_TRUE(blockWrite.reached());
    const uint32_t first = sim::readWord(0, sim::kFlashListHead);
    // The first entry now points to itself. The walk over the list must end, and the download
    // still succeeds without a single delete.
    sim::writeWords(0, first, {first});
    blockWrite.release();
    caller.join();
    EXPECT_EQ(sim::countCalls(mailbox(0x1D)), 0U);
}

TEST(LoadAreas, AFailedRomLoadIsReportedAfterEverythingIsWritten)
{
    startOn(adapters({"orvela"}));
    sim::failCalls(mailbox(0x9C), refusal(0xFC));
    EXPECT_EQ(download("x.dwc", aif(dwc({{0x03796000}, kFirmware}))), 148U);
    // The slots name the new programs although the call returned 148, so the refusal of the ROM
    // load undoes nothing.
    EXPECT_THAT(wakeupSlots(), ElementsAre(kFirmware.id, 0x03796000, 0, 0x07732054, 0x0B732054, 0x03796000));
}

// Puts board 0 back to its first programs under the state lock. Clearing the flash document also
// drops the expansion ROM that an earlier pass may have recorded there.
void restorePrograms()
{
    const sim::StateLock lock;
    sim::installPrograms(0);
    sim::editDocument("flash/0").clear();
}

// Whichever mailbox fails, the adapter can start, the port is free, and success means that everything was written.
TEST(LoadAreas, SurvivesTheFailureOfEachMailbox)
{
    startOn(adapters({"orvela"}));
    const Bytes file = allFile({dwc({{kFirmware.id, 0, pattern(20)}}), kBwc});
    // Pass n makes the nth mailbox fail. The loop ends with the first pass in which none failed:
    // if a download sends 30 mailboxes, pass 31 is the last, and it must succeed.
    for (unsigned nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        restorePrograms();
        // An earlier pass may have written the boot image, which would hide that this one did not.
        sim::writeMemory(0, sim::kFlashBase + kBwcBase, Bytes(256));
        sim::failCalls({"IssueMbox"}, refusal(1, nth));
        const RM_STATUS status = download("x.all", file);
        // A fault that was not reached must not carry over into the next pass.
        sim::clearFaults();

        EXPECT_TRUE(nothingIsHeld());
        EXPECT_THAT(programsInFlash(), testing::Contains(wakeupSlots()[0]));
        EXPECT_EQ(resets(), status == 0 ? 1U : 0U);
        // A download may succeed although one of its mailboxes failed, so the status decides what
        // must be in flash.
        if (status == 0) {
            EXPECT_EQ(wakeupSlots()[0], kFirmware.id);
            EXPECT_EQ(flash(kBwcBase, 256), kBwc.data);
        }
        if (sim::countCalls({"IssueMbox", {{"failed", true}}}) == 0) {
            EXPECT_EQ(status, 0U);
            break;
        }
    }
}

TEST(LoadAreas, TheBlockOfADwcImageKeepsTheBootBiosOfTheRom)
{
    startOn(adapters({"orvela"}));
    const Bytes file = aif(dwc({{0x03796000}, kFirmware}));
    const DownloadJob job{0, {0x8330}, file, FileKind::Dwc, ChecksumKind::Words};
    WakeupParms block;
    bool anySet = false;

    // The block is built directly, without a download. The image brings boot BIOS 0x03796000, but
    // the block must name 0x03795192, the one in the expansion ROM.
    ASSERT_EQ(BuildWakeupParms2Mb_DWC(job, aifImageAt(file, 0).value(), false, block, anySet), 0U);
    EXPECT_TRUE(anySet);
    EXPECT_EQ(block.init_prog_id, (ProgramId{kFirmware.id, 7}));
    EXPECT_EQ(block.boot_bios_wd.word, 0x03795192U);
    EXPECT_EQ(expansionRom(), 0x03795192U);
}

Aif programArea(const std::vector<Prg>& programs)
{
    // The programs are followed by a word of all ones, the value that erased flash has.
    return {Kind::Dwc, 0, 0x20000, join({dwcData(programs, 0), word(0xFFFFFFFF)})};
}

TEST(WholeFlash, AProgramAreaIsErasedWholeWrittenAndNamed)
{
    startOn(adapters({"jorunde"}));
    const Aif image = programArea({{0x02422110}, {0x07412110}});
    ASSERT_EQ(download("x.dwc", aif(image)), 0U);

    EXPECT_EQ(flash(0x20000, image.data.size()), image.data);
    EXPECT_EQ(flash(0x1FFFF, 1), Bytes{0});
    // The area runs from 0x20000 to 0x6FFFF. The image is shorter, so its last byte reads as
    // erased, while the bytes just outside on both sides keep their 0.
    EXPECT_EQ(flash(0x6FFFF, 2), (Bytes{0xFF, 0}));
    // The image has no boot BIOS and no JXI-1, so those two slots keep the ids they had.
    EXPECT_THAT(wakeupSlots(), ElementsAre(0x02422110, 0x03415192, 0x06412054, 0x07412110, 0, 0));
    EXPECT_EQ(resets(), 1U);
}

TEST(WholeFlash, OnlyAnImageWithProgramsNeedsTheWakeupBlock)
{
    startOn(adapters({"jorunde"}));
    // The refusal lasts for the whole test, so the second download succeeds without this mailbox.
    sim::failCalls(mailbox(0x17), refusal(1, 1, sim::kAlways));

    const Bytes withPrograms = join({awcData(0x40, 0x20000), prg({0x02412110})});
    EXPECT_EQ(download("x.awc", aif({Kind::Awc, 0, 0, withPrograms})), 1U);
    EXPECT_TRUE(flashIsUntouched());

    EXPECT_EQ(download("x.awc", aif({Kind::Awc, 0, 0, awcData(0x40)})), 0U);
    EXPECT_EQ(flash(0, 1024), awcData(0x40));
}

TEST(WholeFlash, RefusesBadFilesBeforeTouchingFlash)
{
    startOn(adapters({{{"kind", "jorunde"}, {"pci", {{"device", "0x3180"}}}}}));
    const Bytes good = aif(programArea({{0x02214010}}));
    // As above, 1 stands for a damaged or misplaced image and 194 for one that does not suit the
    // adapter. The oversized case carries 0x50000 bytes in its program alone, which is already the
    // size of the area, so the data around it no longer fits.
    const std::tuple<const char*, Bytes, RM_STATUS> cases[] = {
        {"corrupt", flipped(good, 300), 1},
        {"cut", cutBy(good, 1), 1},
        {"sizes wrap", withWord(good, 24, 0xFFFFFFFC), 1},
        {"wrong base", aif({Kind::Dwc, 0, 0x40000, dwcData({{0x02214010}}, 0)}), 1},
        {"larger than its area", aif(programArea({{0x02214010, 0, pattern(0x50000, 1)}})), 1},
        {"refused revision", aif(programArea({{0x02213810}})), 1},
        {"foreign firmware", aif(programArea({{0x02412110}})), 194},
        {"no program", aif({Kind::Dwc, 0, 0x20000, Bytes(128)}), 194},
        {"foreign kernel", aif({Kind::Awc, 0, 0, awcData(0x40)}), 194},
        {"kernel without a family", aif({Kind::Awc, 0, 0, Bytes(100)}), 194},
    };
    for (const auto& [what, file, status] : cases) {
        EXPECT_EQ(download("x.dwc", file), status) << what;
        EXPECT_TRUE(flashIsUntouched()) << what;
    }
    // The file from which the damaged cases were made is accepted, so those refusals come from the
    // damage.
    EXPECT_EQ(download("x.dwc", good), 0U);
}

} // namespace
} // namespace rized::test
