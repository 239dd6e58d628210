// Changing a parameter in the running driver.
#pragma once

#include <rized/status.h>

#include <functional>
#include <string_view>

namespace rized {

enum class DriverFamily { Linux, Solaris };

RM_STATUS changeOnePort(HBA_NAME port, std::string_view assignment, DriverFamily family);

/// Changes every board that `wanted` accepts, and stops at the first failure; earlier boards keep the new value.
RM_STATUS changeEveryBoard(std::string_view assignment, DriverFamily family, const std::function<bool(int)>& wanted);

/// Whether the file is to be changed too, after a change of the running driver with that outcome. What the driver
/// cannot change while it runs can still be stored for its next start.
bool goesOnToFile(RM_STATUS dynamicStatus, uint32_t flags);

} // namespace rized
