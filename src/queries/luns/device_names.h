// The names under which the operating system knows LUNs and targets.
#pragma once

#include "queries/luns/lun.h"

#include <optional>
#include <string>

namespace rized {

/// Looks the LUN up in the port's target mapping, which is kept for five minutes and read again when it lacks the LUN.
/// RM_STATUS_ERROR_WWN_NOT_FOUND when it has no name. The caller must not hold the port's semaphore.
RM_STATUS getOSDeviceName(const Lun& lun, std::string& name);

/// The directory of /sys/class/fc_remote_ports that holds the SCSI target.
std::optional<std::string> getSysfsTargetOSDeviceName(int host, int channel, int target);

} // namespace rized
