// The built-in rules that answer the capability tags of a Fibre Channel port.
#pragma once

#include "model/fc/hba_port.h"

namespace rized {

/// The answer to every tag; RM_FEATURE_UNDEFINED for those without a name. The tags about the host are not its
/// business.
FeatureAnswers workOutAnswers(const HbaPort& port);

} // namespace rized
