// The dump of a port or converged function that a user asks for.
#pragma once

#include "base/descriptor.h"

#include <rized/types.h>

namespace rized {

/// With a `report` stream the dump has that one file, and ends and closes it. See LRM_GenerateDump for the statuses.
RM_STATUS Dump_UserInitiatedEpt(HBA_NAME name, Stream report);

} // namespace rized
