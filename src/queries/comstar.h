// The counters of a COMSTAR target port.
#pragma once

#include <rized/comstar.h>

namespace rized {

/// Linux has no source for them: RM_STATUS_ERROR_TARGET_MODE, and the record is not touched.
RM_STATUS CRM_GetComstarPortStatistics(uint32_t board, RM_COMSTAR_PORT_STATISTICS& statistics);

} // namespace rized
