// The send-target portals of an initiator. <rized/iscsi.h> describes the operations.
#pragma once

#include <rized/iscsi_records.h>

namespace rized {

RM_STATUS CRM_iSCSI_GetSendTargetPortals(HBA_NAME port, RM_SEND_TARGET_PORTAL_LIST& list);
RM_STATUS CRM_iSCSI_AddSendTargetPortal(HBA_NAME port, const RM_IP_INFO& address, const RM_LOGIN_OPTIONS* options,
                                        const RM_AUTH_INFO* authentication);
RM_STATUS CRM_iSCSI_RemoveSendTargetPortal(HBA_NAME port, const RM_IP_INFO& address);
RM_STATUS CRM_iSCSI_GetSendTargetPortalProperties(HBA_NAME port, const RM_IP_INFO& address,
                                                  RM_SEND_TARGET_PORTAL_PROPERTIES& properties);
RM_STATUS CRM_iSCSI_SetSendTargetPortalProperties(HBA_NAME port, const RM_IP_INFO& address,
                                                  const RM_SEND_TARGET_PORTAL_PROPERTIES& properties);

} // namespace rized
