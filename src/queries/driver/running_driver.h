// The parameters of the running driver.
#pragma once

#include <rized/driver_params.h>
#include <rized/status.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace rized {

/// At most RM_MAX_DRIVER_PARAMS entries, whose texts are terminated.
using DriverParamList = std::vector<DriverParamEntry>;

/// The driver's own codes in `dyn`: when it acts on a change.
enum DriverActivation : uint16_t {
    kAfterReboot = 0,
    kAtOnce = 1,
    kAfterReload = 2, ///< the Solaris driver accepts the change all the same
    kDeferred = 3,
};

/// Every parameter of a board, with the driver's own codes in `dyn`. RM_STATUS_ERROR_DP_IOCTL_GET when there is none.
RM_STATUS GetCfgParamUnix(int board, DriverParamList& parameters);

/// The same for the board of a port; also RM_STATUS_ERROR_ILLEGAL_WWN and RM_STATUS_ERROR_INVALID_HANDLE.
RM_STATUS GetCfgParamUnix(HBA_NAME port, DriverParamList& parameters);

/// Sets the parameter at that position of the driver's list; RM_STATUS_ERROR_DP_IOCTL_SET when the driver refuses.
RM_STATUS SetCfgParamUnix(int board, uint32_t index, uint32_t value);

/// The current value of one parameter, in whose name '_' and '-' are alike. RM_STATUS_ERROR_DP_INTERNAL when the driver
/// has none of that name, RM_STATUS_ERROR when it has no list, else a status of the port lookup or of GetDriverType.
RM_STATUS GetDriverParamValue(HBA_NAME port, std::string_view name, uint32_t& value);

/// The board of a port that the HBA API can open.
RM_STATUS findBoardOfOpenablePort(HBA_NAME port, int& board);

/// The number that the driver's files know the board by.
unsigned driverInstance(int board);

/// GetDriverType for a port that the HBA API can open; RM_STATUS_ERROR_ILLEGAL_WWN for any other.
RM_STATUS findDriverTypeOfOpenablePort(HBA_NAME port, uint32_t& type);

} // namespace rized
