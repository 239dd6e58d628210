// The sessions of a target. <rized/iscsi.h> describes the operations.
#pragma once

#include <rized/iscsi_records.h>

#include <string_view>

namespace rized {

RM_STATUS CRM_iSCSI_TargetLogin(HBA_NAME port, std::string_view name, const RM_IP_INFO* portal,
                                const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication);
RM_STATUS CRM_iSCSI_TargetLogout(HBA_NAME port, std::string_view name, const RM_ISCSI_SESSION_ID& id);

RM_STATUS CRM_iSCSI_GetSessions(HBA_NAME port, std::string_view name, RM_SESSION_LIST& list);
RM_STATUS CRM_iSCSI_GetSessionInfo(HBA_NAME port, std::string_view name, const RM_ISCSI_SESSION_ID& id,
                                   RM_SESSION_INFO& info);

RM_STATUS CRM_iSCSI_SetBootSession(HBA_NAME port, std::string_view name, const RM_ISCSI_SESSION_ID& id, uint64_t boot);

/// Whether any session of the initiator is a boot session. One that has no boot setting counts as one.
RM_STATUS CRM_iSCSI_isBootEnabled(HBA_NAME port, bool& enabled);

/// The lowest ISID qualifier that no session of a local initiator has towards the target. A port that cannot be read
/// ends the search for sessions. RM_STATUS_ERROR when all are in use.
RM_STATUS iSCSI_generateISIDQualifier(std::string_view name, uint32_t& qualifier);

} // namespace rized
