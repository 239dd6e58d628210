// Building the wake-up block for the programs of an AIF file.
#include "firmware/flash/wakeup_build.h"

#include "access/load_list.h"
#include "access/mailbox.h"
#include "frame/log.h"
#include "platform/chips.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

constexpr size_t kMaxBootImages = 10;

void traceRecorded(ProgramId program)
{
    const CheckedType* const checked = checkedType(program.type());
    if (checked == nullptr && program.type() != ProgramType::Test) {
        trace(Log::Firmware, "\n[UpdateTempWakeupParms]UNKNOWN type = 0x%08x (not supported yet?)\n\n", program.word);
        return;
    }
    const bool overlay = program.type() >= ProgramType::Jxi1Overlay;
    trace(Log::Firmware, "\n[UpdateTempWakeupParms]%s%s type = 0x%08x\n\n", overlay ? "" : " ",
          checked == nullptr ? "TEST_PROGRAM" : checked->name, program.word);
}

void loadRom(uint32_t board, WakeupWrite write, Pass pass, StagedWakeup& staged)
{
    staged.atLastRomLoad = staged.block;
    const RM_STATUS status = processLoadExpRom(board, staged.block, write);

    // In a pass that only checks, the image is not in flash yet, so the load may well fail.
    if (pass == Pass::Write && staged.romLoadFailure == RM_STATUS_OK)
        staged.romLoadFailure = status;
}

/// Names the image for the expansion ROM, and as the boot BIOS unless that is switched off.
void keepBootBios(WakeupParms& block, ProgramId image)
{
    block.EROM_prog_wd = image;
    if (block.boot_bios_wd.word != 0)
        block.boot_bios_wd = image;
}

/// The full id of the image that the expansion ROM holds, if it is still in flash.
std::optional<ProgramId> findRomImage(uint32_t board, const WakeupParms& block)
{
    // A list that cannot be read to its end is searched as far as it goes.
    std::vector<ProgramId> bootId;
    GetBootBiosImages(board, bootId);
    const auto found = std::ranges::find(bootId, block.EROM_prog_wd.word, &ProgramId::word);
    return found == bootId.end() ? std::nullopt : std::optional{*found};
}

/// Loads the expansion ROM's image again, if it is still in flash.
bool maintainBootBios_DWC(uint32_t board, WakeupParms& block)
{
    const std::optional<ProgramId> image = findRomImage(board, block);
    if (!image)
        return false;
    keepBootBios(block, *image);
    processLoadExpRom(board, block, WakeupWrite::Always);
    return true;
}

/// Stays with the expansion ROM's image if it is still in flash, else changes to the new one.
void maintainBootBios_BWC(uint32_t board, WakeupParms& block, uint32_t newWord)
{
    if (const std::optional<ProgramId> image = findRomImage(board, block)) {
        keepBootBios(block, *image);
        return;
    }
    block.EROM_prog_wd.word = newWord;
    if (block.boot_bios_wd.word != 0)
        block.boot_bios_wd.word = newWord;
}

} // namespace

void UpdateTempWakeupParms(const DownloadJob& job, ProgramId program, Pass pass, StagedWakeup& staged)
{
    traceRecorded(program);
    setWakeupSlot(staged.block, program);
    if (program.type() == ProgramType::BootBios && usesExpansionRomLayout(job.target.family)) {
        staged.block.EROM_prog_wd = program;
        loadRom(job.board, WakeupWrite::OnlyIfAlreadyLoaded, pass, staged);
    }
    if (staged.programs.size() < StagedWakeup::kMaxPrograms)
        staged.programs.push_back(program);
}

RM_STATUS BuildWakeupParms(const DownloadJob& job, const AifImage& image, std::optional<WakeupParms>& built)
{
    built.reset();
    const std::optional<uint64_t> offset = programAreaOffset(image, programAreaBaseOf(job.target.family));
    if (!offset)
        return RM_STATUS_OK;

    WakeupParms block;
    const RM_STATUS status = ReadWakeupParms(job.board, block);
    if (status == RM_STATUS_OK && setWakeupSlots(block, programsFrom(job.file, *offset)))
        built = block;
    return status;
}

RM_STATUS BuildWakeupParms2Mb_DWC(const DownloadJob& job, const AifImage& image, bool maintainBootBios,
                                  WakeupParms& block, bool& anySet)
{
    anySet = false;
    if (const RM_STATUS status = ReadWakeupParms(job.board, block); status != RM_STATUS_OK)
        return status;

    const uint32_t romWord = block.EROM_prog_wd.word;
    const uint32_t bootWord = block.boot_bios_wd.word;
    const bool maintain =
        (maintainBootBios || job.kind == FileKind::Dwc) && romWord != 0 && (bootWord == 0 || bootWord == romWord);

    const uint64_t behindBitmap = image.dataOffset() + sizeof(uint32_t);
    for (const ProgramId program : programsFrom(job.file, behindBitmap)) {
        if (program.type() != ProgramType::BootBios)
            anySet |= setWakeupSlot(block, program);
        else if (maintain)
            anySet = maintainBootBios_DWC(job.board, block);
    }
    return RM_STATUS_OK;
}

void BuildWakeupParms2Mb_BWC(const DownloadJob& job, const AifImage& image, StagedWakeup& staged)
{
    WakeupParms& block = staged.block;
    const ProgramId version = image.version();
    if (job.kind == FileKind::Bwc) {
        block.boot_bios_wd = version;
        block.EROM_prog_wd = version;
    }
    if (job.kind != FileKind::All)
        return;

    if (block.EROM_prog_wd.word == 0)
        block.EROM_prog_wd = version;
    else if (block.EROM_prog_wd.word == version.word)
        keepBootBios(block, version);
    else
        maintainBootBios_BWC(job.board, block, version.word);
    loadRom(job.board, WakeupWrite::Always, Pass::Write, staged);
}

RM_STATUS GetBootBiosImages(uint32_t board, std::vector<ProgramId>& images)
{
    images.clear();
    const RM_STATUS status = walkFlashLoadList(board, [&](const LoadListEntry& entry) {
        if (entry.id.type() == ProgramType::BootBios)
            images.push_back(entry.id);
        return images.size() < kMaxBootImages;
    });
    return status == RM_STATUS_OK ? RM_STATUS_OK : kMailboxFailed;
}

} // namespace rized
