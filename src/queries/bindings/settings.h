// How the driver binds targets: its method, automatic mapping, and the SCSI numbers that it accepts.
#pragma once

#include <rized/bindings.h>

#include <span>

namespace rized {

/// The running driver's settings as HBA_CAN_BIND_* bits; none with a Windows driver.
RM_STATUS GetCurrentBindingSupport(HBA_NAME port, uint32_t& support);

/// The stored settings cannot be read: RM_STATUS_ERROR_NOT_SUPPORTED.
RM_STATUS GetLinuxBindingSupport();

/// Stores the settings of the port's adapter in /etc/tvfc.conf. RM_STATUS_ERROR_ARG for anything but one method or
/// none, with or without automatic mapping. RM_STATUS_ERROR when the file cannot be replaced, and when it lacks one of
/// the two lines; the other is then changed all the same.
RM_STATUS SetLinuxBindingSupport(HBA_NAME port, uint32_t support);

RM_STATUS GetRangeValue(HBA_NAME port, std::span<uint32_t, RM_RANGE_WORDS> range);

} // namespace rized
