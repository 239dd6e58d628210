// /etc/tvfc.conf, where the older Linux drivers keep their parameters as lines such as "int tvfc_nodev_tmo = 30;".
//
// The driver is built from that file, so it declares every variable there is, and no change adds or removes a line. A
// per-adapter line ("tvfc0_nodev_tmo") with the value -1 leaves the matter to the global one.
#pragma once

#include "queries/driver/line_file.h"
#include "queries/driver/running_driver.h"

namespace rized {

inline constexpr const char* kConfFile = "/etc/tvfc.conf";

/// "tvfc_" and the name, with '_' for each '-'. The module options have the same keys.
std::string globalKey(std::string_view name);
std::string perAdapterKey(unsigned instance, std::string_view name);

/// The file that kConfFile links to; nothing when it is no link, and so not the driver's.
std::optional<std::string> confFileTarget();

/// RM_STATUS_ERROR_DP_CONF_OPEN when the file cannot be read.
RM_STATUS LinuxReadConfFile(Lines& lines);

/// A parameter that the file does not set, or a file that cannot be read, leaves the default.
RM_STATUS GetDriverParamsGlobalLinuxV1(HBA_NAME port, DriverParamList& list);

// Both keep the old file as ".old" beside the link's target. RM_STATUS_ERROR_DP_CONF_WRITE leaves the file as it was;
// it is also the answer when no line is there to take the value.

/// Sets the global line, and every per-adapter line to -1.
RM_STATUS SdpLinuxPermGlobalV1(HBA_NAME port, std::string_view assignment);
RM_STATUS SdpLinuxPermSpecific(HBA_NAME port, std::string_view assignment);

} // namespace rized
