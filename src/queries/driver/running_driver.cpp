// The parameters of the running driver.
#include "queries/driver/running_driver.h"

#include "frame/adapter_table.h"
#include "frame/board_map.h"
#include "frame/open_adapter.h"
#include "platform/nqd_driver.h"
#include "queries/driver/driver_type.h"
#include "queries/driver/parameter_list.h"

#include <algorithm>

namespace rized {
namespace {

static_assert(NQD_MAX_DRIVER_PARAMS == RM_MAX_DRIVER_PARAMS);

bool sameName(std::string_view left, std::string_view right)
{
    const auto hyphenated = [](char letter) { return letter == '_' ? '-' : letter; };
    return std::ranges::equal(left, right, {}, hyphenated, hyphenated);
}

} // namespace

RM_STATUS findBoardOfOpenablePort(HBA_NAME port, int& board)
{
    if (!OpenAdapter{port})
        return RM_STATUS_ERROR_ILLEGAL_WWN;
    board = TvnGetBoardNumber(port);
    return board == kNoBoard ? RM_STATUS_ERROR_INVALID_HANDLE : RM_STATUS_OK;
}

RM_STATUS findDriverTypeOfOpenablePort(HBA_NAME port, uint32_t& type)
{
    return OpenAdapter{port} ? GetDriverType(port, type) : RM_STATUS_ERROR_ILLEGAL_WWN;
}

unsigned driverInstance(int board)
{
    return adapters.at(board).driverInstance;
}

RM_STATUS GetCfgParamUnix(int board, DriverParamList& parameters)
{
    std::vector<NqdDriverParam> records(NQD_MAX_DRIVER_PARAMS);
    parameters.assign(std::min<size_t>(GetCfgParam(board, records.data()), records.size()), {});
    for (size_t i = 0; i < parameters.size(); ++i)
        copyParameter(parameters[i], records[i]);
    return parameters.empty() ? RM_STATUS_ERROR_DP_IOCTL_GET : RM_STATUS_OK;
}

RM_STATUS GetCfgParamUnix(HBA_NAME port, DriverParamList& parameters)
{
    int board = kNoBoard;
    const RM_STATUS status = findBoardOfOpenablePort(port, board);
    return status == RM_STATUS_OK ? GetCfgParamUnix(board, parameters) : status;
}

RM_STATUS SetCfgParamUnix(int board, uint32_t index, uint32_t value)
{
    return SetCfgParam(board, index, value) == NQD_OK ? RM_STATUS_OK : RM_STATUS_ERROR_DP_IOCTL_SET;
}

RM_STATUS GetDriverParamValue(HBA_NAME port, std::string_view name, uint32_t& value)
{
    uint32_t type = 0;
    if (const RM_STATUS status = findDriverTypeOfOpenablePort(port, type); status != RM_STATUS_OK)
        return status;
    DriverParamList parameters;
    if (!isUnixDriver(type) || GetCfgParamUnix(port, parameters) != RM_STATUS_OK)
        return RM_STATUS_ERROR;

    for (const DriverParamEntry& parameter : parameters) {
        if (sameName(parameter.name, name)) {
            value = parameter.cur;
            return RM_STATUS_OK;
        }
    }
    return RM_STATUS_ERROR_DP_INTERNAL;
}

} // namespace rized
