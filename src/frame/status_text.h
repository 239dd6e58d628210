// The message of each status.
#pragma once

#include <rized/status.h>

#include <optional>
#include <string_view>

namespace rized {

/// The text of a status, or nothing for the statuses that have none.
std::optional<std::string_view> statusText(RM_STATUS status);

} // namespace rized
