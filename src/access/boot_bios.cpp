// Brisko boards keep a boot switch of their own; other boards boot from the image that the wakeup parameters name.
#include "access/boot_bios.h"

#include "access/boot_images.h"
#include "access/identity.h"
#include "access/jxi_config/settings.h"
#include "access/upcalls.h"
#include "access/wakeup_params.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/log.h"
#include "frame/port_lock.h"

#include <algorithm>

#include <rized/status.h>

namespace rized {
namespace {

RM_STATUS setBootConfig(uint32_t board, bool enable)
{
    const uint8_t wanted = enable ? 1 : 0;
    uint8_t present = 0;
    const RM_STATUS status = SC_PerformCommonGetBootConfig(board, present);
    return status == RM_STATUS_OK && present != wanted ? SC_PerformCommonSetBootConfig(board, wanted) : status;
}

RM_STATUS enableBootImage(uint32_t board)
{
    // Asked first, because IsBootBiosEnabled would report a block that cannot be read as a missing image.
    if (WakeupParms block; ReadWakeupParms(board, block) != RM_STATUS_OK)
        return RM_STATUS_ERROR_READ_WAKEUP_PARMS;

    std::vector<BootImage> images;
    const BootBiosState state = IsBootBiosEnabled(board, images);
    if (state == BootBiosState::Enabled)
        return RM_STATUS_OK;

    const auto image = std::ranges::find_if(
        images, [](const BootImage& entry) { return entry.id.type() == ProgramType::BootBios && !entry.enabled; });
    if (state == BootBiosState::Absent || image == images.end())
        return RM_STATUS_ERROR_BOOT_BIOS_NOT_PRESENT;
    return UpdateWakeupParms(board, image->id) == RM_STATUS_OK ? RM_STATUS_OK : RM_STATUS_ERROR_UPDATE_WAKEUP_PARMS;
}

RM_STATUS switchBootCode(uint32_t board, bool enable)
{
    if (isBriskoFC(board) || isBriskoCnaUsingBoardNum(board))
        return setBootConfig(board, enable);
    if (enable)
        return enableBootImage(board);
    return DisableBootBios(board) == RM_STATUS_OK ? RM_STATUS_OK : RM_STATUS_ERROR_DISABLE_BOOT_BIOS;
}

} // namespace

RM_STATUS SetBootBiosState(HBA_NAME port, bool enable)
{
    if (hasCapability(port, RM_FEATURE_IZ_NIC))
        return CRM_NIC_SetBootEnabled(port, enable);

    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_INVALID_HANDLE;
    if (capabilityRefused(port, RM_FEATURE_BOOT_FROM_SAN) || capabilityRefused(port, RM_FEATURE_ENABLE_BOOT_FROM_SAN))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    if (IsTargetModeUsingBoardNum(board))
        return RM_STATUS_ERROR_TARGET_MODE;

    traceLine(Log::Locks, "SetBootBiosState: calling acquireHbaSemaphore: ");
    const PortLock lock{port};
    if (!lock) {
        traceLine(Log::Locks, "SetBootBiosState: acquireHbaSemaphore failed ");
        return RM_STATUS_ERROR_BUSY;
    }
    const RM_STATUS status = switchBootCode(board, enable);
    traceLine(Log::Locks, "SetBootBiosState: calling releaseHbaSemaphore: ");
    return status;
}

} // namespace rized
