// Downloading an AIF file to an adapter whose flash is divided into load areas.
#include "firmware/flash/load_areas.h"

#include "access/mailbox.h"
#include "access/readings.h"
#include "firmware/check/aif_check.h"
#include "firmware/check/families.h"
#include "firmware/flash/adapter_keys.h"
#include "firmware/flash/old_programs.h"
#include "firmware/flash/prg_download.h"
#include "firmware/flash/requests.h"
#include "firmware/image/boot_rom.h"
#include "firmware/results.h"
#include "frame/log.h"
#include "platform/device_ids.h"

namespace rized {
namespace {

/// Where the adapter keeps the version word of its AWC image.
constexpr uint32_t kAwcVersionAddress = 0x1F0;

/// A robust download adds the new programs beside the old ones, so that the adapter can start at every moment. Where
/// the old ones leave no room for that, the whole DWC area is replaced.
bool isRobust(const DownloadJob& job, const WakeupParms& running)
{
    // Only a DWC or .all file for a Dravik adapter can need the replacement of the whole area;
    // other downloads are robust without a look at the running programs.
    if (job.target.family != DRAVIK || (job.kind != FileKind::All && job.kind != FileKind::Dwc))
        return true;
    // One large program among the three is enough to make the download non-robust.
    return !IsLargeSizeDravikDwcPrg(running.init_prog_id) && !IsLargeSizeDravikDwcPrg(running.jxi2_prog_id) &&
           !IsLargeSizeDravikDwcPrg(running.jxi3_prog_id);
}

/// Whether an AWC image of the version that the adapter runs is also the same build.
bool SkipAWC(uint32_t family, uint32_t imageFamily)
{
    // The version alone does not settle it: the image's family must also be the one that the rules
    // list for the adapter's AWC. An unlisted adapter or an image with family 0 counts as
    // different, so the image is written.
    if (family == UNLISTED || imageFamily == 0 || rulesOf(family).awc.family != imageFamily)
        return false;
    if (family != KELVASH_A && family != KELVASH_B)
        rm_printf("AWC in ALL with same Version, same ID: Skip!!!");
    return true;
}

RM_STATUS traceIfUnsigned(RM_STATUS status, const char* kind, const AifImage& image)
{
    if (status != RM_STATUS_OK) {
        trace(Log::Firmware,
              "[ProcessLoadAreaAbs2Mb] %s: ERROR_IMAGE_NOT_DIGITALLY_SIGNED.(AVersion: 0x%x). "
              "Returning Incorrect FW Sig...\n",
              kind, image.header.AVersion);
    }
    return status;
}

// The last step before flash for whole load areas. The checksum is compared first, so an image
// that fails it is not written.
RM_STATUS writeIfSound(const DownloadJob& job, const AifImage& image)
{
    if (!image.hasValidChecksum(job.file, job.checksums))
        return kChecksumMismatch;
    return writeLoadArea(job.board, image.header, image.dataIn(job.file));
}

RM_STATUS loadAwc(DownloadJob& job, const AifImage& image)
{
    // An interrupted write of the kernel leaves the adapter dead, so an .all file does not rewrite it without need.
    if (job.kind == FileKind::All) {
        // A file that holds just the AWC skips this comparison, and its image is written even when
        // the same version is running.
        std::array<uint32_t, 1> running{};
        if (DumpMemory(job.board, running, kAwcVersionAddress) != RM_STATUS_OK)
            return kRunningVersionUnreadable;
        // Skipping here also bypasses AuthenticateAWC, so an AWC that is not rewritten neither
        // moves the adapter's key nor marks the job to zeroize.
        if (running[0] == image.header.AVersion && SkipAWC(job.target.family, GetAbsImageType(job.file, image).family))
            return RM_STATUS_OK;
    }
    const RM_STATUS status =
        job.target.family == DRAVIK ? traceIfUnsigned(AuthenticateAWC(job, image), "AWC", image) : RM_STATUS_OK;
    return status == RM_STATUS_OK ? writeIfSound(job, image) : status;
}

RM_STATUS loadDwc(DownloadJob& job, const AifImage& image, bool robust, StagedWakeup& staged)
{
    // In a robust download this call writes the programs one by one. Otherwise it checks them and
    // records them in `staged`, and the area is written in one piece below, only once they have
    // all passed.
    const RM_STATUS status = ProcessDWCviaPRGs(job, image, robust ? Pass::Write : Pass::CheckOnly, staged);
    return status == RM_STATUS_OK && !robust ? writeIfSound(job, image) : status;
}

RM_STATUS loadBwc(const DownloadJob& job, const AifImage& image, StagedWakeup& staged)
{
    RM_STATUS status = RM_STATUS_OK;
    // The boot program's id is checked on Dravik alone, and ahead of the write, so a boot image
    // for another adapter does not reach flash.
    if (job.target.family == DRAVIK)
        status = ValidateOrvelaOrDravikBootProgId(job.file, image.dataOffset(), DRAVIK);
    if (status == RM_STATUS_OK)
        status = writeIfSound(job, image);
    // The staged wake-up block takes up the boot image only after its write has succeeded, so that
    // it does not point to an image that is not there.
    if (status == RM_STATUS_OK)
        BuildWakeupParms2Mb_BWC(job, image, staged);
    return status;
}

// Unlike loadAwc, this makes no comparison with the running version: an FWC is written even from
// an .all file.
RM_STATUS loadFwc(DownloadJob& job, const AifImage& image)
{
    const RM_STATUS status =
        job.target.family == DRAVIK ? traceIfUnsigned(AuthenticateFWC(job, image), "FWC", image) : RM_STATUS_OK;
    return status == RM_STATUS_OK ? writeIfSound(job, image) : status;
}

RM_STATUS ProcessLoadAreaAbs2Mb(DownloadJob& job, const AifImage& image, bool robust, StagedWakeup& staged)
{
    // The loaders take the image's bytes straight from the file, so a truncated image must be
    // turned away before they run.
    if (!image.isWholeIn(job.file, job.checksums))
        return kEndOfFile;

    // The header's zinit_br field holds the type of the load area. A type without a loader ends
    // the download with an error instead of being passed over.
    switch (image.header.zinit_br) {
    case FILE_TYPE_AWC:
        return loadAwc(job, image);
    case FILE_TYPE_DWC:
        return loadDwc(job, image, robust, staged);
    case FILE_TYPE_BWC:
        return loadBwc(job, image, staged);
    case FILE_TYPE_FWC:
        return loadFwc(job, image);
    default:
        return RM_STATUS_ERROR_ILLEGAL_INDEX;
    }
}

void traceBlock(const char* title, const WakeupParms& block)
{
    trace(Log::Firmware, "%s:\n", title);
    for (const auto& [label, program] : {std::pair{"Initial", block.init_prog_id},
                                         {"B. Bios", block.boot_bios_wd},
                                         {"JXI-1", block.jxi1_prog_id},
                                         {"JXI-2", block.jxi2_prog_id},
                                         {"JXI-3", block.jxi3_prog_id},
                                         {"eROM", block.EROM_prog_wd}})
        trace(Log::Firmware, "%s: 0x%x  0x%x\n", label, program.word, program.second);
}

// Both blocks are traced before the update, so the log holds the old values even when the update
// fails.
RM_STATUS writeWakeup(uint32_t board, const WakeupParms& old, const WakeupParms& block)
{
    trace(Log::Firmware, "Old and New Wakeups are DIFFERENT !!!\n");
    traceBlock("OLD", old);
    traceBlock("\nNEW", block);
    const RM_STATUS status = UpdateAbsWakeupParms(board, block);
    if (status != RM_STATUS_OK)
        trace(Log::Firmware, "Update Wakeup Parameters Error %08x\n", status);
    return status;
}

/// Switches the adapter over to the new programs. Only then may the old ones go.
RM_STATUS commit(uint32_t board, const WakeupParms& old, const StagedWakeup& staged, bool robust)
{
    const bool changed = staged.block != old;
    // The block is also written when it equals the old one but a different block was recorded at
    // the last ROM load. Without such a record, value_or(old) makes the second test false, and
    // only a real change counts.
    if (changed || staged.atLastRomLoad.value_or(old) != old) {
        // Returning here keeps the old programs, which a wake-up block that was not replaced may
        // still name.
        if (const RM_STATUS status = writeWakeup(board, old, staged.block); status != RM_STATUS_OK)
            return status;
    } else {
        trace(Log::Firmware,
              "[StartAbsDownload2Mb] WAKEUPs ARE THE SAME (after downloading). Skipping UpdateAbsWakeupParams()\n");
    }

    // Deletion needs a changed block, at least one staged program and a robust download. A
    // non-robust one has replaced the whole area, so it has no old programs to remove singly.
    if (!changed || staged.programs.empty()) {
        trace(Log::Firmware,
              "[StartAbsDownload2Mb] WAKEUPs ARE THE SAME (after downloading). Skipping DeleteOldPRGs()...\n");
    } else if (!robust) {
        trace(Log::Firmware, "[StartAbsDownload2Mb] non-robust download.  Skipping DeleteOldPRGs()...\n");
    } else {
        trace(Log::Firmware,
              "[StartAbsDownload2Mb] WAKEUPs has changed (after downloading). Calling DeleteOldPRGs()...\n");
        DeleteOldPRGs(board, staged.programs, staged.block);
    }
    // A failed ROM load does not hold back the switch-over; it is reported once the rest is done.
    return staged.romLoadFailure;
}

} // namespace

// Checks the whole file, reads the wake-up block, loads the images in file order and commits last.
// The file check comes first so that a file that does not suit the adapter is refused before
// anything is written.
RM_STATUS StartAbsDownload2Mb(DownloadJob& job)
{
    trace(Log::Firmware, "\n[StartAbsDownload2Mb] Calling CheckKelvashImageFile...\n");
    VpdMatch fVerified = VpdMatch::NoList;
    if (const RM_STATUS status = CheckKelvashImageFile(job.target, job.file, job.kind, job.checksums, fVerified);
        status != RM_STATUS_OK)
        return status;

    WakeupParms old;
    // The old block decides between the two kinds of download and is what commit compares with, so
    // nothing can go on without it.
    if (ReadWakeupParms(job.board, old) != RM_STATUS_OK)
        return kMailboxFailed;
    trace(Log::Firmware,
          "[StartAbsDownload2Mb] Read Wakeup successful. Creating a copy of WakeUps (before downloading)\n");

    // Starting from a copy keeps the entries that no image in the file replaces.
    StagedWakeup staged{.block = old};
    const bool robust = isRobust(job, old);
    if (!robust) {
        // The old program entries would name programs that vanish with the area, so they start
        // empty and are filled from the new images. The boot BIOS and eROM entries are carried
        // over.
        staged.block = {};
        staged.block.boot_bios_wd = old.boot_bios_wd;
        staged.block.EROM_prog_wd = old.EROM_prog_wd;
        trace(Log::Firmware, "[StartAbsDownload2Mb] non-robust download. Reseting WakeUps (before downloading)\n");
    }

    for (const AifImage& image : aifImages(job.file, job.checksums)) {
        // The first failure ends the download before commit, so the old programs are not deleted.
        // Images written earlier in the loop stay in flash.
        if (const RM_STATUS status = ProcessLoadAreaAbs2Mb(job, image, robust, staged); status != RM_STATUS_OK) {
            rm_printf("Error %08x\n", status);
            return status;
        }
    }
    return commit(job.board, old, staged, robust);
}

} // namespace rized
