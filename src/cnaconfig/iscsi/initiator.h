// An initiator's own names, settings and statistics. <rized/iscsi.h> describes the operations.
#pragma once

#include <rized/iscsi_records.h>

#include <string_view>

namespace rized {

RM_STATUS CRM_iSCSI_GetInitiatorProperties(HBA_NAME port, RM_INITIATOR_PROPERTIES& properties,
                                           RM_INITIATOR_DEFAULT_LOGIN_OPTIONS& defaults);
RM_STATUS CRM_iSCSI_SetInitiatorProperties(HBA_NAME port, const RM_INITIATOR_PROPERTIES& properties);
RM_STATUS CRM_iSCSI_GetPortStatistics(HBA_NAME port, RM_PORT_STATISTICS& statistics);

/// RM_STATUS_ERROR unless the first 223 characters are letters, digits, '.', ':' and '-'.
RM_STATUS iSCSI_validate_InitName(std::string_view name);

} // namespace rized
