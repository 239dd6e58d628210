// The speed of a converged function, and the share of its port that it is allowed, as texts.
#pragma once

#include "model/cna/function.h"

#include <optional>

namespace rized {

/// `id` is RM_ATTR_SPEED_TEXT, RM_ATTR_MAX_BANDWIDTH or RM_ATTR_MIN_BANDWIDTH. Only the HBA API knows the speed of an
/// FCoE function, so the caller passes its code. Nothing for a speed that this kind of function does not have.
std::optional<std::string> GetPortSpeed(const CnaFunction& function, uint32_t id, std::optional<uint32_t> fcSpeed,
                                        const HBAFeatureLogFile& log);

} // namespace rized
