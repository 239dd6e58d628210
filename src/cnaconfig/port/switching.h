// Switching a port of any kind on and off.
#pragma once

#include <rized/port.h>

namespace rized {

/// `result` receives what was done, as <rized/port.h> names it.
RM_STATUS CRM_SetPortEnabled(HBA_NAME port, bool enable, uint8_t& result);

} // namespace rized
