// The modprobe file, where the newer Linux drivers keep their global parameters as module options.
//
// The library keeps one block at the end of the file: a header, and one options line with every parameter that is not
// at its default.
#pragma once

#include "queries/driver/line_file.h"
#include "queries/driver/running_driver.h"

namespace rized {

/// Reads /etc/modprobe.d/tvn-tvfc.conf, or else /etc/modprobe.conf. When neither exists the first is created, if its
/// directory is there. RM_STATUS_ERROR_DP_CONF_OPEN when there is no file to read.
RM_STATUS LinuxReadModprobeFile(Lines& lines);

/// A parameter that the file does not set, or a file that cannot be read, leaves the default.
RM_STATUS GetDriverParamsGlobalLinuxV2(HBA_NAME port, DriverParamList& list);

/// Gathers all the driver's options into the block, changes one, and starts a rebuild of the ram disk.
/// RM_STATUS_ERROR_DP_CONF_WRITE leaves the file as it was.
RM_STATUS SdpLinuxPermGlobalV2(HBA_NAME port, std::string_view assignment);

} // namespace rized
