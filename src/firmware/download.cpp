// What surrounds a download or a reset: the semaphores, the board's busy mark, the final status and the restart.
#include "firmware/download.h"

#include "access/board_state.h"
#include "access/identity.h"
#include "access/jxi_config/objects.h"
#include "access/names.h"
#include "base/clock.h"
#include "firmware/flash/update.h"
#include "firmware/results.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/hex_dump.h"
#include "frame/log.h"
#include "frame/open_adapter.h"
#include "frame/port_lock.h"
#include "platform/mailbox_codes.h"
#include "platform/nqd.h"
#include "platform/nqd_link.h"
#include "queries/driver/driver_type.h"

#include <rized/driver_params.h>

#include <array>
#include <atomic>

namespace rized {
namespace {

constexpr int kSemaphoreAttempts = 60;
constexpr uint32_t kLoopbackTimeout = 15;
/// The link is given this long to go down once the loopback is set.
constexpr auto kLinkDownPause = 500ms;
/// The pause before a download or reset, and between attempts on the semaphore.
constexpr auto kPause = 1s;

/// What runs on each board within this process. The semaphores keep other processes out, but converged ports have none.
std::array<std::atomic<uint32_t>, 512> rmHbaStatus{};

constexpr uint32_t kDownloading = 0x4;
constexpr uint32_t kResetting = 0x8;

/// Holds a bit of a board's status word; false when another thread does.
class ActivityMark {
public:
    ActivityMark(uint32_t board, uint32_t bit)
        : word_{rmHbaStatus.at(board)}, held_{(word_.fetch_or(bit) & bit) == 0 ? bit : 0}
    {
    }
    ActivityMark(const ActivityMark&) = delete;
    ActivityMark& operator=(const ActivityMark&) = delete;
    ~ActivityMark() { word_ &= ~held_; }

    explicit operator bool() const { return held_ != 0; }

private:
    std::atomic<uint32_t>& word_;
    uint32_t held_;
};

/// An adapter that is hunting for its link answers mailboxes slowly. The reset after the download ends the loopback.
void quietDownLink(uint32_t board)
{
    const auto number = static_cast<int>(board);
    if (GetDriverTypeByBoard(number) == RM_DRIVER_WINDOWS_PORT)
        return;
    const OpenAdapter adapter = OpenLocalAdapter(TvnBrdNumToHbaApiBrdNum(number));
    if (!adapter)
        return;

    HBA_RefreshInformation(adapter.handle());
    HBA_PORTATTRIBUTES attributes{};
    if (HBA_GetAdapterPortAttributes(adapter.handle(), 0, &attributes) != HBA_STATUS_OK ||
        attributes.PortState != HBA_PORTSTATE_LINKDOWN || !usesExpansionRomLayout(AdapterFamily(number)))
        return;

    traceLine(Log::Firmware, "*** PORTSTATE: Link Down. Adapter has Exp ROM (new)");
    NQD_ConfigLoopback(board, NQD_LOOPBACK_INTERNAL, kLoopbackTimeout);
    clock::sleepFor(kLinkDownPause);
}

/// The firmware is in flash whatever becomes of the reset, so a failure is only traced.
RM_STATUS startNewFirmware(uint32_t board, uint32_t resetType)
{
    traceLine(Log::Firmware, "\n*** DOWNLOAD SUCCEEDED. CALLING RESET... (board: 0x%x)...", board);
    if (const uint32_t result = NQD_ResetAdapter(board, resetType); result != NQD_OK)
        traceLine(Log::Firmware, "\n*** RESET failed with status: 0x%x (board: 0x%x)\n", result, board);
    else
        traceLine(Log::Firmware, "\n*** DONE RESET (board: 0x%x)...", board);
    return RM_STATUS_OK;
}

RM_STATUS statusOfFailure(RM_STATUS result)
{
    if (result == kImageNotSigned)
        return RM_STATUS_ERROR_SIGNATURE_MISSING;
    if (result == kWrongAdapter)
        return RM_STATUS_ERROR_INCOMP_IMAGE;

    switch (static_cast<uint8_t>(result)) {
    case MAILBOX_STATUS_BUSY_RETRY:
        return RM_STATUS_ERROR_MAILBOX_BUSY;
    case MAILBOX_STATUS_TIMEOUT:
        return RM_STATUS_ERROR_MAILBOX_TIMEOUT;
    case MAILBOX_STATUS_DRIVER_ERROR:
        return RM_STATUS_ERROR_MAILBOX_FAILED;
    default:
        return RM_STATUS_ERROR;
    }
}

enum class BoardKind { FibreChannel, BriskoFc, BriskoConverged, Wavebreaker };

BoardKind kindOf(uint32_t board, bool converged)
{
    if (isBriskoFC(board))
        return BoardKind::BriskoFc;
    if (isBriskoCnaUsingBoardNum(board))
        return BoardKind::BriskoConverged;
    return converged ? BoardKind::Wavebreaker : BoardKind::FibreChannel;
}

/// Resets the board where that starts the new firmware, and gives the caller's status. A converged adapter is never
/// reset here: its other functions may be carrying the host's traffic.
RM_STATUS finishDownload(uint32_t board, BoardKind kind, RM_STATUS result)
{
    if (result == kSignatureRefused) {
        trace(Log::Firmware, "[RMDL_Download] ERROR_DIGITAL_SIGNATURE_CHECK_FAILED. SKIPPING RESET!!!...\n");
        return RM_STATUS_ERROR_SIGNATURE_VALIDATION;
    }
    // The adapter has restarted by itself, after it was zeroized.
    if (result == RM_STATUS_ERROR_DOWNLOAD_IN_PROGRESS)
        return RM_STATUS_OK;

    if (kind == BoardKind::Wavebreaker)
        return result;
    if (kind == BoardKind::BriskoFc && result == kWrittenNeedsReset)
        return startNewFirmware(board, NQD_RESET_FIRMWARE);
    if (kind != BoardKind::FibreChannel)
        return result == kWrittenNeedsReset || result == kWrittenNeedsReboot ? RM_STATUS_REBOOT_REQUIRED : result;

    if (result == RM_STATUS_OK)
        return startNewFirmware(board, NQD_RESET_PORT);
    trace(Log::Firmware, "[RMDL_Download] *** DOWNLOAD FAILED (board: 0x%x). Status = 0x%x\n", board, result);
    return statusOfFailure(result);
}

/// The ports of a Brisko adapter share one flash, so a download takes them all.
RM_STATUS downloadUnderLock(HBA_NAME port, uint32_t board, const std::string& path, bool allPorts)
{
    const char* const semaphores = allPorts ? "AllAdapterSemaphores" : "HbaSemaphoreLong";
    for (int attempt = 0; attempt < kSemaphoreAttempts; ++attempt) {
        traceStamped(Log::Locks, "RMDL_DownloadFirmware: calling acquire%s: handle=%x", semaphores, board);
        const PortLock lock = allPorts ? PortLock::wholeAdapter(port) : PortLock::forLongOperation(port);
        if (lock) {
            const RM_STATUS status = RMDL_Download(board, path);
            traceStamped(Log::Locks, "RMDL_DownloadFirmware: calling release%s: handle=%x", semaphores, board);
            return status;
        }
        traceStamped(Log::Locks, "RMDL_DownloadFirmware: ERROR: could not acquire semaphore: handle=%x, retryCount=%d",
                     board, attempt);
        clock::sleepFor(kPause);
    }
    return RM_STATUS_ERROR_BUSY;
}

void traceName(HBA_NAME port)
{
    if (isTraced(Log::Entry))
        logPrintfWwn(port);
}

} // namespace

RM_STATUS RMDL_DownloadFirmware(HBA_NAME port, const std::string& path)
{
    trace(Log::Entry, "\nEPT: RMDL_DownloadFirmware: \n  pResourceName=%s, ", path.c_str());
    traceName(port);

    const bool converged = IsIstrelmoorUsingHbaName(port);
    if (!converged && capabilityRefused(port, RM_FEATURE_FW_DOWNLOAD))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    if (!converged && !OpenAdapter{port}) {
        rm_printf("RMDL_DownloadHBA: Can't find adapter.\n");
        return RM_STATUS_ERROR_ILLEGAL_WWN;
    }
    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_INVALID_HANDLE;

    if (converged)
        return RMDL_Download(static_cast<uint32_t>(board), path);
    const bool brisko = hasCapability(port, RM_FEATURE_BRISKO_FC) || hasCapability(port, RM_FEATURE_BRISKO_CNA);
    return downloadUnderLock(port, static_cast<uint32_t>(board), path, brisko);
}

RM_STATUS RMDL_Download(uint32_t board, const std::string& path)
{
    clock::sleepFor(kPause);
    if (board >= rmHbaStatus.size())
        return RM_STATUS_ERROR_INVALID_HANDLE;

    // Asked now, while the adapter surely answers.
    const bool converged = IsIstrelmoorUsingBoardNum(board);
    const BoardKind kind = kindOf(board, converged);

    const ActivityMark downloading{board, kDownloading};
    if (!downloading)
        return RM_STATUS_ERROR_DOWNLOAD_IN_PROGRESS;

    trace(Log::Entry, "\nRMDL_Download: calling UpdateJorundeFirmware() ");
    if (!converged)
        quietDownLink(board);
    traceLine(Log::Firmware, "\n*** CALLING DOWNLOAD (board: 0x%x, file: %s)", board, path.c_str());
    const RM_STATUS result = UpdateJorundeFirmware(board, path);
    trace(Log::Entry, "\nUpdateJorundeFirmware done ");
    return finishDownload(board, kind, result);
}

RM_STATUS RMDL_ResetHBA(HBA_NAME port, uint32_t kind)
{
    trace(Log::Entry, "\nEPT: RMDL_ResetHBA: ");
    traceName(port);
    trace(Log::Entry, ", Ccw=%08x", kind);

    if (capabilityRefused(port, RM_FEATURE_RESET))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    if (!OpenAdapter{port}) {
        rm_printf("\nRMDL_ResetHBA: Can't find adapter.");
        return RM_STATUS_ERROR_ILLEGAL_WWN;
    }
    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_INVALID_HANDLE;

    traceStamped(Log::Locks, "RMDL_ResetHBA: calling acquireHbaSemaphore: ");
    const PortLock lock = PortLock::forLongOperation(port);
    if (!lock) {
        traceStamped(Log::Locks, "RMDL_ResetHBA: ERROR: could not acquire semaphore: handle=%x", board);
        return RM_STATUS_ERROR_BUSY;
    }
    return RMDL_Reset(static_cast<uint32_t>(board));
}

RM_STATUS RMDL_Reset(uint32_t board)
{
    clock::sleepFor(kPause);
    if (board >= rmHbaStatus.size())
        return RM_STATUS_ERROR_INVALID_HANDLE;

    const ActivityMark resetting{board, kResetting};
    if (isBriskoFC(board))
        return NQD_ResetAdapter(board, NQD_RESET_PORT) == NQD_OK ? RM_STATUS_OK : RM_STATUS_ERROR;
    AutomaticRestart(board);
    return setOnline(board) == NQD_OK ? RM_STATUS_OK : RM_STATUS_ERROR;
}

} // namespace rized
