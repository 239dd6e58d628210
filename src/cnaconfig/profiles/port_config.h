// The active and the configured profile of a converged adapter, port by port and function by function.
#pragma once

#include <rized/profiles.h>

namespace rized {

RM_STATUS CRM_GetAdapterPortConfig(HBA_NAME port, RM_ADAPTER_PORT_CONFIG& config);
RM_STATUS CRM_SetAdapterPortConfig(HBA_NAME port, const RM_ADAPTER_PORT_CONFIG& config);
RM_STATUS CRM_SetAdapterPortConfigDefaults(HBA_NAME port);

} // namespace rized
