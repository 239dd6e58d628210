// Downloading PRG images.
#include "firmware/flash/prg_download.h"

#include "firmware/flash/adapter_keys.h"
#include "firmware/flash/requests.h"
#include "firmware/image/boot_rom.h"
#include "firmware/image/checksum.h"
#include "firmware/results.h"
#include "frame/log.h"
#include "platform/device_ids.h"
#include "platform/mailbox_codes.h"

#include <algorithm>
#include <cinttypes>

namespace rized {
namespace {

/// A failure of one program that ends a DWC download at once, under another status.
struct FinalFailure {
    // What the download of the single program returned; the search in processDwcProgram compares
    // this field.
    RM_STATUS status;
    // What the whole DWC download returns in its place.
    RM_STATUS result;
    const char* name;
    // Goes into the trace only; no branch depends on it.
    const char* sequel;
};

// A status listed here is not tried again by processDwcProgram. A full flash, for example, arrives
// from the erase request as MAILBOX_STATUS_FLASH_FULL and leaves as kFlashFull, which isFlashFull
// in update.cpp also accepts.
constexpr auto kFinalFailures = std::to_array<FinalFailure>({
    {MAILBOX_STATUS_FLASH_FULL, kFlashFull, "NO_FLASH_MEM_AVAIL", "Will retry"},
    {MAILBOX_STATUS_BAD_SIGNATURE, kSignatureRefused, "MBXERR_SEC_DIGITAL_SIGNATURE_CHECK_FAILED", "Will retry"},
    {kImageNotSigned, kImageNotSigned, "ERROR_IMAGE_NOT_DIGITALLY_SIGNED", "Aborting"},
    {kKeyFailure, RM_STATUS_ERROR, "RM_STATUS_AUTH_STATUS_GENERAL_ERROR", "Aborting"},
});

// The adapter's VPD has the first word. A program that it names is accepted without the older
// check by family, type and id, which decides only when the VPD gives no final answer.
RM_STATUS checkFit(const DownloadJob& job, ProgramId id)
{
    const ImageTarget& target = job.target;
    const VpdMatch match = target.lookUp(id);
    if (match == VpdMatch::Named) {
        trace(Log::Firmware,
              "[StartRelativeDownload] fVPDProgTypeMatch = %d. Use eVPD (board:%d, ProgType:0x%x, ID:0x%x)\n",
              static_cast<int>(match), job.board, typeNumber(id), id.imageId());
        return RM_STATUS_OK;
    }
    // Being unnamed is not enough for a refusal: unless the target also refuses such programs,
    // control falls through to the older check.
    if (match == VpdMatch::NotNamed && target.refusesUnnamed(id)) {
        trace(Log::Firmware,
              "[StartRelativeDownload] eVPD_EXIST_NO_MATCH. (board:%d, ProgType:0x%x, ID:0x%x). IBM_Pseries: FALSE. "
              "Returning as Incompatible...\n",
              job.board, typeNumber(id), id.imageId());
        return kWrongAdapter;
    }

    trace(Log::Firmware,
          "[StartRelativeDownload] fVPDProgTypeMatch = %d. IBM_Pseries = %d. Use old way "
          "(board:%d, Dev Id: 0x%x, Type: 0x%x, Id: 0x%x)\n",
          static_cast<int>(match), target.pSeriesFlag(), job.board, target.family, typeNumber(id), id.imageId());
    const CheckedType* const checked = checkedType(id.type());
    // Test programs may lack an entry in the table of checked types and still go on to
    // checkProgram; another type without an entry ends here.
    if (checked == nullptr && id.type() != ProgramType::Test)
        return kUnknownProgramType;
    trace(Log::Firmware, "[StartRelativeDownload] %s type\n", checked == nullptr ? "TEST PROGRAM" : checked->name);
    return checkProgram(target, id);
}

// Boot BIOS programs have a validation routine of their own, which reads from the image's data
// offset; the other types must pass AuthenticatePRG.
RM_STATUS admitOnDravik(DownloadJob& job, const PrgImage& image)
{
    const ProgramId id = image.header.id();
    if (id.type() == ProgramType::BootBios) {
        trace(Log::Firmware, "[StartRelativeDownload] Orvela or Dravik Boot BIOS prg. Calling validation routine\n");
        return ValidateOrvelaOrDravikBootProgId(job.file, image.dataOffset(), DRAVIK);
    }

    const RM_STATUS status = AuthenticatePRG(job, image);
    if (status != RM_STATUS_OK) {
        trace(Log::Firmware,
              "[StartRelativeDownload] PRG: ERROR_IMAGE_NOT_DIGITALLY_SIGNED.(Type: 0x%x, ID: 0x%x). "
              "Returning Incorrect FW Sig...\n",
              typeNumber(id), id.imageId());
    }
    return status;
}

// The header checksum comes first because the later checks rely on the id in that header. Nothing
// here writes to flash, so both passes of a DWC download can call it.
RM_STATUS admitProgram(DownloadJob& job, const PrgImage& image)
{
    if (!image.header.hasValidChecksum())
        return kChecksumMismatch;
    if (job.target.family == JORUNDE_F)
        return kWrongAdapter;
    if (const RM_STATUS status = checkFit(job, image.header.id()); status != RM_STATUS_OK)
        return status;
    return job.target.family == DRAVIK ? admitOnDravik(job, image) : RM_STATUS_OK;
}

RM_STATUS writeIfSound(const DownloadJob& job, const PrgImage& image, ProgramSource source)
{
    trace(Log::Firmware, "[StartRelativeDownload] DONE verifying Prog Type and Id");
    const uint32_t length = image.header.length();
    const uint32_t checksum = ValidateFileChecksum(job.file, image.offset, length);
    // A sound image sums to zero. The length is tested too, since an image shorter than its own
    // header cannot be a program even if its sum is right.
    if (checksum != 0 || length < Image_header::kSize) {
        trace(Log::Firmware, "[StartRelativeDownload] Failed in ValidateFileChecksum. cksum: 0x%x\n", checksum);
        return kChecksumMismatch;
    }

    // The checksum does not reach into a last partial word.
    const ByteView data = imageReader(job.file).bytesAt(image.offset, length);
    // The length is at least that of a header here, so an empty view means that the file ends
    // before the image does.
    return data.empty() ? kFileReadFailed : writeProgram(job.board, image.header.id(), data, source);
}

RM_STATUS downloadFromDwc(DownloadJob& job, const PrgImage& image, Pass pass, StagedWakeup& staged)
{
    RM_STATUS status = admitProgram(job, image);
    // Only Pass::Write reaches flash. Any other pass runs the same admission checks and the same
    // staging, and so shows beforehand what would be refused.
    if (status == RM_STATUS_OK && pass == Pass::Write)
        status = writeIfSound(job, image, ProgramSource::Dwc);
    // Staging follows success only, so in the writing pass no program is recorded for starting
    // before it has been written completely.
    if (status == RM_STATUS_OK)
        UpdateTempWakeupParms(job, image.header.id(), pass, staged);
    return status;
}

/// RM_STATUS_OK when the download is to go on with the next program.
RM_STATUS processDwcProgram(DownloadJob& job, const PrgImage& image, Pass pass, StagedWakeup& staged)
{
    trace(Log::Firmware, "[ProcessDWCviaPRGs]Download PRG #%zu now\n", staged.programs.size() + 1);
    const RM_STATUS status = downloadFromDwc(job, image, pass, staged);
    // A program that does not suit this adapter is reported as success, so that the caller goes on
    // to the next one in the container.
    if (status == RM_STATUS_OK || status == kUnknownProgramType || status == kWrongAdapter)
        return RM_STATUS_OK;
    // These come from the file itself, and reading the same bytes again would give the same
    // result, so there is no second try.
    if (status == kChecksumMismatch || status == kFileReadFailed || status == kEndOfFile)
        return status;

    if (const auto* const failure = std::ranges::find(kFinalFailures, status, &FinalFailure::status);
        failure != kFinalFailures.end()) {
        trace(Log::Firmware, "[ProcessDWCviaPRGs]%s (returnStat=0x%x, board=0x%x). %s...!\n", failure->name, status,
              job.board, failure->sequel);
        return failure->result;
    }

    trace(Log::Firmware, "[ProcessDWCviaPRGs]One PRG failed the download (board: 0x%x). Retrying ...\n", job.board);
    // The second try starts over with the checks and the erase. Its status is returned without a
    // look at the table: a flash found full only now comes back as MAILBOX_STATUS_FLASH_FULL.
    const RM_STATUS retried = downloadFromDwc(job, image, pass, staged);
    if (retried != RM_STATUS_OK) {
        trace(Log::Firmware, "[ProcessDWCviaPRGs]Download retry failed (board: 0x%x). Returning status 0x%x\n",
              job.board, retried);
    }
    return retried;
}

} // namespace

// The wake-up parameters change last. If a check or the write fails, the function returns before
// that, and the adapter's start settings remain as they were.
RM_STATUS StartRelativeDownload(DownloadJob& job)
{
    const std::optional<PrgImage> image = ReadPRGImageHeader(job.file, 0);
    if (!image)
        return kEndOfFile;
    if (const RM_STATUS status = admitProgram(job, *image); status != RM_STATUS_OK)
        return status;
    if (const RM_STATUS status = writeIfSound(job, *image, ProgramSource::OwnFile); status != RM_STATUS_OK)
        return status;

    const RM_STATUS status = UpdateWakeupParms(job.board, image->header.id());
    // A program type without a wake-up slot has nothing to update; it is already in flash, so the
    // download has succeeded.
    return status == kNoWakeupSlot ? RM_STATUS_OK : status;
}

RM_STATUS ProcessDWCviaPRGs(DownloadJob& job, const AifImage& dwc, Pass pass, StagedWakeup& staged)
{
    const ByteReader reader = imageReader(job.file);
    // The word is needed only for the trace, but reading it also shows that the file reaches as
    // far as the image's data.
    const uint32_t firstWord = reader.u32At(dwc.dataOffset());
    if (!reader.ok())
        return kEndOfFile;
    trace(Log::Firmware, "[ProcessDWCviaPRGs]Break into PRGs - BitMap %08x\n", firstWord);

    const DwcContents contents = dwcContents(job.file, dwc, InnerBitmap::EndsWalk);
    // The container is split up completely before the loop, so a broken one is refused before its
    // first program is written.
    if (contents.broken)
        return kWrongAdapter;

    // Only the trace uses this sum of program lengths. It has 64 bits so that adding many 32-bit
    // lengths does not wrap.
    uint64_t walked = 0;
    for (const PrgImage& image : contents.programs) {
        tracePrgHeader(image.header);
        // The first failure ends the walk. Programs handled before it stay in `staged`, and in the
        // writing pass also in flash.
        if (const RM_STATUS status = processDwcProgram(job, image, pass, staged); status != RM_STATUS_OK)
            return status;
        walked += image.header.length();
        trace(Log::Firmware, "[ProcessDWCviaPRGs]Next PRG size: %x(nextImage:%" PRIx64 ")\n", image.header.length(),
              walked);
        trace(Log::Firmware, "[ProcessDWCviaPRGs]---->More PRGs to process.. \n");
    }
    trace(Log::Firmware, "[ProcessDWCviaPRGs]Done processing image header.\n");
    trace(Log::Firmware, "[ProcessDWCviaPRGs]No more PRG to process (3)\n");
    return RM_STATUS_OK;
}

} // namespace rized
