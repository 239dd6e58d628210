// The settings of a port with a 10GBASE-T PHY.
#pragma once

#include <rized/types.h>

namespace rized {

RM_STATUS CRM_DiagSetNVP(HBA_NAME port, uint32_t nvp);

/// Only checks the port: the tree offers no way to apply a rate.
RM_STATUS CRM_SetAdvertisedLineRate(HBA_NAME port);

} // namespace rized
