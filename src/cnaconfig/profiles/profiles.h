// The profiles of a converged adapter, and choosing one by the protocols wanted.
#pragma once

#include <rized/profiles.h>

namespace rized {

RM_STATUS CRM_ListProfiles(HBA_NAME port, RM_PROFILE_LIST& list);
/// Traces its name before it refuses a null record with RM_STATUS_ERROR_ARG.
RM_STATUS CRM_GetProtocolInfo(HBA_NAME port, RM_PROTOCOL_INFO* info);
/// `profileId` counts only when `protocols` is null.
RM_STATUS CRM_SetPortProtocols(HBA_NAME port, const RM_PORT_PROTOCOLS* protocols, uint32_t profileId);

} // namespace rized
