// Building the wake-up block for the programs of an AIF file, and keeping the boot BIOS alive across its download.
#pragma once

#include "access/wakeup_params.h"
#include "firmware/flash/job.h"

#include <optional>
#include <vector>

namespace rized {

/// The wake-up block of a download of load areas. It grows in memory and is written at the end, so that the adapter
/// goes on starting its old programs until all the new ones are in flash.
struct StagedWakeup {
    static constexpr size_t kMaxPrograms = 10;

    WakeupParms block;
    /// The first kMaxPrograms that came from DWC images.
    std::vector<ProgramId> programs = {};
    /// The first load of the expansion ROM that failed. It does not stop the download.
    RM_STATUS romLoadFailure = 0;
    /// A load of the expansion ROM can write the block ahead of time: this is the block as it was at the last one.
    std::optional<WakeupParms> atLastRomLoad = {};
};

/// Records a program of a DWC image, and loads a boot BIOS into the expansion ROM.
void UpdateTempWakeupParms(const DownloadJob& job, ProgramId program, Pass pass, StagedWakeup& staged);

/// The block in flash with the programs of a whole-flash image in their slots. `built` is empty when the image has no
/// program with a slot; the status is that of the read.
RM_STATUS BuildWakeupParms(const DownloadJob& job, const AifImage& image, std::optional<WakeupParms>& built);

/// The same for a DWC image whose programs are in flash already. Its boot BIOS takes no slot; from a .dwc file, or
/// with `maintainBootBios`, the one in the expansion ROM is loaded again instead. `anySet` tells whether a slot was
/// set.
RM_STATUS BuildWakeupParms2Mb_DWC(const DownloadJob& job, const AifImage& image, bool maintainBootBios,
                                  WakeupParms& block, bool& anySet);

/// Records the boot BIOS of a BWC image that has been written. A .bwc file switches it on; an .all file leaves it
/// on or off, and leaves the expansion ROM with its image for as long as that is still in flash.
void BuildWakeupParms2Mb_BWC(const DownloadJob& job, const AifImage& image, StagedWakeup& staged);

/// The first ten boot BIOS images in flash. After a failure `images` holds those found before it.
RM_STATUS GetBootBiosImages(uint32_t board, std::vector<ProgramId>& images);

} // namespace rized
