// The targets of an initiator. <rized/iscsi.h> describes the operations.
#pragma once

#include <rized/iscsi_records.h>

#include <string_view>

namespace rized {

/// With a `first` and `count` that are not negative, only those entries are written, each at its own position.
RM_STATUS CRM_iSCSI_GetTargets(HBA_NAME port, bool refresh, RM_ISCSI_TARGET_LIST& list, int32_t first = -1,
                               int32_t count = -1);

RM_STATUS CRM_iSCSI_AddTarget(HBA_NAME port, bool logIn, bool boot, std::string_view name, const RM_IP_INFO& portal,
                              const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication);
RM_STATUS CRM_AddTargetPortalToTarget(HBA_NAME port, std::string_view name, const RM_IP_INFO& portal);
RM_STATUS CRM_iSCSI_RemoveTarget(HBA_NAME port, std::string_view name);

RM_STATUS CRM_iSCSI_GetTargetProperties(HBA_NAME port, std::string_view name, RM_ISCSI_TARGET_INFO& properties);
RM_STATUS CRM_iSCSI_SetTargetProperties(HBA_NAME port, std::string_view name, RM_ISCSI_TARGET_INFO& properties);
RM_STATUS CRM_iSCSI_GetTargetLoginAuthProperties(HBA_NAME port, std::string_view name, RM_AUTH_INFO& authentication,
                                                 RM_LOGIN_OPTIONS& options);
RM_STATUS CRM_iSCSI_SetTargetLoginAuthProperties(HBA_NAME port, std::string_view name,
                                                 const RM_AUTH_INFO* authentication, const RM_LOGIN_OPTIONS* options);

RM_STATUS CRM_iSCSI_GetTargetPortals(HBA_NAME port, std::string_view name, RM_TARGET_PORTAL_LIST& list);
RM_STATUS CRM_iSCSI_SetTargetPortalProperties(HBA_NAME port);

} // namespace rized
