// The version of the converged-adapter daemon.
#pragma once

#include <string>

namespace rized {

/// What the daemon reported when the converged adapters were last discovered; empty if it has never answered.
std::string Feature_GetQunaVersion();

} // namespace rized
