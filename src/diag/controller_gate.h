// The way from a converged function to its controller, for the operations that work on the controller as a whole.
#pragma once

#include "frame/capability.h"

#include <rized/cna_tree.h>
#include <rized/model.h>
#include <rized/status.h>

namespace rized {

/// Calls `operation(controller)`, unless the function definitely lacks the capability or has no controller.
template <typename Operation>
RM_STATUS onController(HBA_NAME function, HbaFeatureTag capability, Operation&& operation)
{
    if (capabilityRefused(function, capability))
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    QunaTag controller = 0;
    QunaTag port = 0;
    const RM_STATUS status = TvnGetCNAPortDiscoConfigTags(function, &controller, &port);
    return status == RM_STATUS_OK ? operation(controller) : status;
}

} // namespace rized
