// Changing a parameter in the running driver.
#include "queries/driver/dynamic_change.h"

#include "frame/board_map.h"
#include "frame/log.h"
#include "frame/open_adapter.h"
#include "queries/driver/assignment.h"

namespace rized {
namespace {

RM_STATUS checkChange(const ParameterChange& change, DriverFamily family)
{
    const uint16_t activation = change.parameter.dyn;
    if (family == DriverFamily::Solaris && activation == kAfterReboot)
        return RM_STATUS_ERROR_DP_NOT_DYNAMIC;
    if (!change.isInRange())
        return RM_STATUS_ERROR_DP_OUT_OF_RANGE;
    if (family == DriverFamily::Linux && (activation == kAfterReboot || activation == kAfterReload))
        return RM_STATUS_ERROR_DP_NOT_DYNAMIC;
    return RM_STATUS_OK;
}

RM_STATUS changeBoard(int board, std::string_view assignment, DriverFamily family)
{
    DriverParamList parameters;
    ParameterChange change;
    RM_STATUS status = GetCfgParamUnix(board, parameters);
    if (status == RM_STATUS_OK)
        status = resolveAssignment(parameters, assignment, change);
    if (status == RM_STATUS_OK)
        status = checkChange(change, family);
    return status == RM_STATUS_OK ? SetCfgParamUnix(board, change.index, change.value()) : status;
}

} // namespace

RM_STATUS changeOnePort(HBA_NAME port, std::string_view assignment, DriverFamily family)
{
    int board = kNoBoard;
    const RM_STATUS status = findBoardOfOpenablePort(port, board);
    return status == RM_STATUS_OK ? changeBoard(board, assignment, family) : status;
}

RM_STATUS changeEveryBoard(std::string_view assignment, DriverFamily family, const std::function<bool(int)>& wanted)
{
    const auto boards = static_cast<int>(GetNumberOfHbaAdapters());
    for (int board = 0; board < boards; ++board) {
        if (HBA_NAME name{}; TvnGetWwpn(board, name) != RM_STATUS_OK) {
            traceLine(Log::Always, "ERROR: Sdp%sDynamic: TvnGetWwpn() failed",
                      family == DriverFamily::Linux ? "Linux" : "Solaris");
            continue;
        }
        if (!wanted(board))
            continue;
        if (const RM_STATUS status = changeBoard(board, assignment, family); status != RM_STATUS_OK)
            return status;
    }
    return RM_STATUS_OK;
}

bool goesOnToFile(RM_STATUS dynamicStatus, uint32_t flags)
{
    return (flags & RM_DP_SET_PERMANENT) != 0 &&
           (dynamicStatus == RM_STATUS_OK || dynamicStatus == RM_STATUS_ERROR_DP_NOT_DYNAMIC);
}

} // namespace rized
