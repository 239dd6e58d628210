// Choosing the download that suits a file and an adapter.
#include "firmware/flash/update.h"

#include "access/identity.h"
#include "access/jxi_config/files.h"
#include "access/load_list.h"
#include "base/text.h"
#include "firmware/flash/adapter_keys.h"
#include "firmware/flash/converged.h"
#include "firmware/flash/load_areas.h"
#include "firmware/flash/old_programs.h"
#include "firmware/flash/prg_download.h"
#include "firmware/flash/whole_flash.h"
#include "firmware/results.h"
#include "frame/board_map.h"
#include "frame/board_vpd.h"
#include "frame/capability.h"
#include "frame/log.h"
#include "platform/mailbox_codes.h"

#include <rized/model.h>

namespace rized {
namespace {

// Repeats after the first download: a full flash allows two downloads in all, a refused signature
// four.
constexpr int kRetriesWhenFull = 1;
constexpr int kRetriesWhenRefused = 3;

// Two values mean the same condition: writeProgram hands on the mailbox status, while the DWC path
// turns it into kFlashFull.
bool isFlashFull(RM_STATUS status)
{
    return status == MAILBOX_STATUS_FLASH_FULL || status == kFlashFull;
}

// Failed queries do not stop the update. Without a port name the adapter counts as no pSeries one,
// and without VPD the program types keep their default.
ImageTarget targetOf(uint32_t board)
{
    const auto number = static_cast<int>(board);
    ImageTarget target{.family = AdapterFamily(number)};
    HBA_NAME port{};
    target.pSeries = TvnGetWwpn(number, port) == RM_STATUS_OK && hasCapability(port, RM_FEATURE_IBM_PSERIES);
    NqdVpdInfo vpd{};
    if (TVNNQDGetVPD(number, vpd) == RM_STATUS_OK)
        target.vpdProgType = fieldText(vpd.programTypes);
    return target;
}

/// Runs `download`, and after a full flash or a refused signature again, each time that `makeRoom` has succeeded.
template <typename Download, typename MakeRoom>
RM_STATUS withRetries(const Download& download, const char* remedy, const MakeRoom& makeRoom)
{
    RM_STATUS status = download();
    if (status == MAILBOX_STATUS_NOT_AUTHENTICATED)
        trace(Log::Firmware, "\n[UpdateJorundeFirmware] !!!!SEC_AUTHENTICATION_ERROR!!!\n\n");

    // The limit is fixed by the first status. After a full flash, a signature refused on the
    // repeat gets no further try. A success also enters the loop, but leaves it at the first test.
    for (int left = isFlashFull(status) ? kRetriesWhenFull : kRetriesWhenRefused; left > 0; --left) {
        if (!isFlashFull(status) && status != MAILBOX_STATUS_BAD_SIGNATURE)
            break;
        trace(Log::Firmware, "\n[UpdateJorundeFirmware] !!!!%s!!! Calling %s()...\n\n",
              isFlashFull(status) ? "NO_FLASH_AVAIL_ERROR" : "SEC_DIGITAL_SIGNATURE_CHECK_FAILED", remedy);
        // When makeRoom fails, the try is used up without a download and the old status stands, so
        // the next turn calls makeRoom again.
        if (makeRoom())
            status = download();
    }
    return status;
}

// Only families with the expansion ROM layout use load areas and get the retries; the others have
// one download without them.
RM_STATUS downloadAif(DownloadJob& job)
{
    if (!usesExpansionRomLayout(job.target.family))
        return StartAbsDownload(job);

    const auto makeRoom = [&] {
        if (CleanFlash(job.board) != RM_STATUS_OK)
            return false;
        trace(Log::Firmware, "\n[UpdateJorundeFirmware] Retry StartAbsDownload2Mb()...\n\n");
        return true;
    };
    return withRetries([&] { return StartAbsDownload2Mb(job); }, "CleanFlash", makeRoom);
}

RM_STATUS downloadPrg(DownloadJob& job)
{
    // Even a deletion that failed half way may have made enough room.
    const auto makeRoom = [&] {
        // The header can be relied on here: StartRelativeDownload returns a full flash or a
        // refused signature only after it has read it. Only the type is passed on, not the image
        // id.
        DeleteImageType(job.board, prgImageAt(job.file, 0).value().header.id().type());
        return true;
    };
    return withRetries([&] { return StartRelativeDownload(job); }, "DeleteImageType", makeRoom);
}

// Folds mailbox and key failures into the results that callers of the update see. Values not
// listed, kFlashFull among them, pass through unchanged.
RM_STATUS resultWordOf(RM_STATUS status)
{
    switch (status) {
    case MAILBOX_STATUS_FLASH_FULL:
        return kFlashFull;
    case MAILBOX_STATUS_BAD_SIGNATURE:
    case MAILBOX_STATUS_NOT_AUTHENTICATED:
        return kSignatureRefused;
    case kKeyFailure:
    case RM_STATUS_ERROR_SIGNATURE_MISSING:
        return kImageNotSigned;
    default:
        return status;
    }
}

RM_STATUS downloadByMailbox(uint32_t board, const std::string& path)
{
    const ImageFile file{path};
    // Only a failure to open is told apart here; content in which no image type can be recognised
    // ends as kFileReadFailed below.
    if (file.status() == kFileOpenFailed) {
        trace(Log::Firmware, "\n[UpdateJorundeFirmware] OPEN_FILE_ERROR#2. filename: %s\n", path.c_str());
        return kFileOpenFailed;
    }
    const std::optional<ImageType> type = GetImageType(file.bytes());
    if (!type)
        return kFileReadFailed;

    DownloadJob job{
        .board = board,
        .target = targetOf(board),
        .file = file.bytes(),
        .kind = fileKindOf(path),
        .checksums = GetFileChecksumType(path),
    };
    const RM_STATUS status = type == ImageType::Aif ? downloadAif(job) : downloadPrg(job);
    // The security data are zeroized only after a successful download that has left job.zeroize
    // set, and the status of that step then becomes the result.
    return status == RM_STATUS_OK && job.zeroize ? ZeroizeSecurityData(board) : resultWordOf(status);
}

} // namespace

RM_STATUS UpdateJorundeFirmware(uint32_t board, const std::string& path)
{
    if (!isUsableFileName(path)) {
        trace(Log::Firmware, "\n[UpdateJorundeFirmware] OPEN_FILE_ERROR#1. filename: %s\n", path.c_str());
        return kFileOpenFailed;
    }

    // A Brisko FCoE port that the management tree knows is updated through the tree, like its NIC functions.
    const FileKind kind = fileKindOf(path);
    // The order of the tests matters: a Grp file for a mapped FCoE port fails this one and may
    // still match the next, which expects Grp for a Brisko CNA and Ufi otherwise. What matches
    // neither goes by mailbox.
    if (kind == FileKind::Grp && (isBriskoFC(board) || (isBriskoFCoEUsingBoardNum(board) && !TvnIsFCoEMapped(board))))
        return FFS_DownloadFirmware(board, path);
    if (IsIstrelmoorUsingBoardNum(board) && kind == (isBriskoCnaUsingBoardNum(board) ? FileKind::Grp : FileKind::Ufi))
        return DownloadCNAFirmware(board, path);
    return downloadByMailbox(board, path);
}

} // namespace rized
