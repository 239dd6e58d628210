// The capability gates in front of the diagnostics.
#pragma once

#include "frame/capability.h"

#include <rized/status.h>

namespace rized {

/// Refuses a port in target mode, then one without the capability.
inline RM_STATUS passGates(HBA_NAME port, HbaFeatureTag needed)
{
    if (hasCapability(port, RM_FEATURE_COMSTAR))
        return RM_STATUS_ERROR_TARGET_MODE;
    return capabilityRefused(port, needed) ? RM_STATUS_ERROR_COMMAND_UNSUPPORTED : RM_STATUS_OK;
}

} // namespace rized
