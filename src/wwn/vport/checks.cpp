// What the virtual-port operations check before they call the driver.
#include "wwn/vport/checks.h"

#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/log.h"
#include "frame/wwn_text.h"

#include <algorithm>

namespace rized {

RM_STATUS findVportBoard(HBA_NAME port, const VportChecks& checks, uint32_t& board)
{
    if (checks.refuseTargetMode && IsTargetModeUsingWWN(port))
        return RM_STATUS_ERROR_TARGET_MODE;
    if (std::ranges::find(checks.required, nullptr) != checks.required.end())
        return RM_STATUS_ERROR_NULL_BUFFER;

    const int number = TvnGetBoardNumber(port);
    if (number < 0) {
        traceStamped(Log::Error, "%s, Bad ObjectPort: %s", checks.operation, wwnText(port).c_str());
        return RM_STATUS_ERROR_INVALID_HANDLE;
    }
    if (checks.needsCapability && capabilityRefused(port, RM_FEATURE_VPORT))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;

    board = static_cast<uint32_t>(number);
    return RM_STATUS_OK;
}

} // namespace rized
