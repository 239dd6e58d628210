// Downloading an AIF file to a Jorunde adapter.
#include "firmware/flash/whole_flash.h"

#include "firmware/check/families.h"
#include "firmware/flash/requests.h"
#include "firmware/flash/wakeup_build.h"
#include "firmware/results.h"
#include "platform/device_ids.h"

namespace rized {
namespace {

constexpr uint64_t kProgramAreaSize = 0x50000;
constexpr uint64_t kKelvashProgramAreaSize = 0x140000;

/// Images for other families are not checked. JORUNDE_F has only kernel images to check.
constexpr auto kCheckedFamilies = idSet(JORUNDE_A, JORUNDE_B, JORUNDE_C, JORUNDE_G, JORUNDE_H, JORUNDE_I, JORUNDE_J);

/// The family that the adapter's images are built for.
uint32_t imageFamilyFor(uint32_t family)
{
    return family == JORUNDE_I ? JORUNDE_H : family;
}

bool isForeignKernel(const DownloadJob& job, const AifImage& image)
{
    const uint32_t family = job.target.family;
    return (kCheckedFamilies.contains(family) || family == JORUNDE_F) &&
           GetAbsImageType(job.file, image).family != imageFamilyFor(family);
}

bool isForeignFirmware(uint32_t family, ProgramId firmware)
{
    return kCheckedFamilies.contains(family) && wholeFlashFamilyOf(firmware.imageId()) != imageFamilyFor(family);
}

/// An image at address 0 is known by its kernel, any other by its function firmware.
RM_STATUS checkFit(const DownloadJob& job, const AifImage& image, std::optional<WakeupParms>& wakeup)
{
    const bool withKernel = image.header.imagebase == 0;
    if (withKernel && isForeignKernel(job, image))
        return kWrongAdapter;
    if (const RM_STATUS status = BuildWakeupParms(job, image, wakeup); status != RM_STATUS_OK)
        return status;

    const ProgramId firmware = wakeup ? wakeup->init_prog_id : ProgramId{};
    if (isRevisionRefused(job.target.family, firmware))
        return kWrongRevision;
    return !withKernel && isForeignFirmware(job.target.family, firmware) ? kWrongAdapter : RM_STATUS_OK;
}

uint64_t eraseSizeOf(const AifImage& image)
{
    switch (image.header.imagebase) {
    case kProgramAreaBase:
        return kProgramAreaSize;
    case kKelvashProgramAreaBase:
        return kKelvashProgramAreaSize;
    default:
        return image.dataSize();
    }
}

} // namespace

RM_STATUS StartAbsDownload(const DownloadJob& job)
{
    const std::optional<AifImage> image = aifImageAt(job.file, 0);
    if (!image)
        return kFileReadFailed;
    const uint32_t base = image->header.imagebase;
    if (base != 0 && base != programAreaBaseOf(job.target.family))
        return kWrongImageBase;
    if (!image->isWholeIn(job.file, job.checksums))
        return kEndOfFile;
    // Flash takes a write only where it was erased, so an image that runs past its area would be corrupted there.
    if (image->dataSize() > eraseSizeOf(*image))
        return kWrongImageBase;

    std::optional<WakeupParms> wakeup;
    if (const RM_STATUS status = checkFit(job, *image, wakeup); status != RM_STATUS_OK)
        return status;
    if (!image->hasValidChecksum(job.file, job.checksums))
        return kChecksumMismatch;

    const RM_STATUS status = writeAbsolute(job.board, base, eraseSizeOf(*image), image->dataIn(job.file));
    return status == RM_STATUS_OK && wakeup ? UpdateAbsWakeupParms(job.board, *wakeup) : status;
}

} // namespace rized
