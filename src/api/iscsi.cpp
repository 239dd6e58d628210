// Entry points for the iSCSI initiators.
#include "api/frames.h"
#include "cnaconfig/iscsi/discovery.h"
#include "cnaconfig/iscsi/initiator.h"
#include "cnaconfig/iscsi/luns.h"
#include "cnaconfig/iscsi/sessions.h"
#include "cnaconfig/iscsi/targets.h"

#include <rized/iscsi.h>

using namespace rized;

RM_STATUS LRM_iSCSI_GetInitiatorProperties(HBA_NAME port, RM_INITIATOR_PROPERTIES* properties,
                                           RM_INITIATOR_DEFAULT_LOGIN_OPTIONS* defaults)
{
    return logged(__func__, {properties, defaults},
                  [&] { return CRM_iSCSI_GetInitiatorProperties(port, *properties, *defaults); });
}

RM_STATUS LRM_iSCSI_SetInitiatorProperties(HBA_NAME port, const RM_INITIATOR_PROPERTIES* properties)
{
    return logged(__func__, {properties}, [&] { return CRM_iSCSI_SetInitiatorProperties(port, *properties); });
}

RM_STATUS LRM_iSCSI_GetPortStatistics(HBA_NAME port, RM_PORT_STATISTICS* statistics)
{
    return logged(__func__, {statistics}, [&] { return CRM_iSCSI_GetPortStatistics(port, *statistics); });
}

RM_STATUS LRM_iSCSI_GetSendTargetPortals(HBA_NAME port, RM_SEND_TARGET_PORTAL_LIST* list)
{
    return logged(__func__, {list}, [&] { return CRM_iSCSI_GetSendTargetPortals(port, *list); });
}

RM_STATUS LRM_iSCSI_AddSendTargetPortal(HBA_NAME port, const RM_IP_INFO* portal, uint8_t,
                                        const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication)
{
    return logged(__func__, {portal},
                  [&] { return CRM_iSCSI_AddSendTargetPortal(port, *portal, options, authentication); });
}

RM_STATUS LRM_iSCSI_RemoveSendTargetPortal(HBA_NAME port, const RM_IP_INFO* portal)
{
    return logged(__func__, {portal}, [&] { return CRM_iSCSI_RemoveSendTargetPortal(port, *portal); });
}

RM_STATUS LRM_iSCSI_GetSendTargetPortalProperties(HBA_NAME port, const RM_IP_INFO* portal,
                                                  RM_SEND_TARGET_PORTAL_PROPERTIES* properties)
{
    return logged(__func__, {portal, properties},
                  [&] { return CRM_iSCSI_GetSendTargetPortalProperties(port, *portal, *properties); });
}

RM_STATUS LRM_iSCSI_SetSendTargetPortalProperties(HBA_NAME port, const RM_IP_INFO* portal,
                                                  const RM_SEND_TARGET_PORTAL_PROPERTIES* properties)
{
    return logged(__func__, {portal, properties},
                  [&] { return CRM_iSCSI_SetSendTargetPortalProperties(port, *portal, *properties); });
}

RM_STATUS LRM_iSCSI_GetTargets(HBA_NAME port, uint8_t refresh, RM_ISCSI_TARGET_LIST* list)
{
    return logged(__func__, {list}, [&] { return CRM_iSCSI_GetTargets(port, refresh == 1, *list); });
}

RM_STATUS LRM_iSCSI_AddTarget(HBA_NAME port, uint8_t logIn, const char* target, const RM_IP_INFO* portal,
                              const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication)
{
    return logged(__func__, {target, portal}, [&] {
        return CRM_iSCSI_AddTarget(port, logIn != 0, false, target, *portal, options, authentication);
    });
}

RM_STATUS LRM_iSCSI_AddBootTarget(HBA_NAME port, uint8_t logIn, const char* target, const RM_IP_INFO* portal,
                                  const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication)
{
    return logged("LRM_iSCSI_AddTarget", {target, portal}, [&] {
        return CRM_iSCSI_AddTarget(port, logIn != 0, true, target, *portal, options, authentication);
    });
}

RM_STATUS LRM_iSCSI_RemoveTarget(HBA_NAME port, const char* target)
{
    return logged(__func__, {target}, [&] { return CRM_iSCSI_RemoveTarget(port, target); });
}

RM_STATUS LRM_iSCSI_GetTargetProperties(HBA_NAME port, const char* target, RM_ISCSI_TARGET_INFO* properties)
{
    return logged(__func__, {target, properties},
                  [&] { return CRM_iSCSI_GetTargetProperties(port, target, *properties); });
}

RM_STATUS LRM_iSCSI_SetTargetProperties(HBA_NAME port, const char* target, RM_ISCSI_TARGET_INFO* properties)
{
    return logged(__func__, {target, properties},
                  [&] { return CRM_iSCSI_SetTargetProperties(port, target, *properties); });
}

RM_STATUS LRM_iSCSI_GetTargetLoginAuthProperties(HBA_NAME port, const char* target, RM_AUTH_INFO* authentication,
                                                 RM_LOGIN_OPTIONS* options)
{
    return logged(__func__, {target, authentication, options},
                  [&] { return CRM_iSCSI_GetTargetLoginAuthProperties(port, target, *authentication, *options); });
}

RM_STATUS LRM_iSCSI_SetTargetLoginAuthProperties(HBA_NAME port, const char* target, const RM_AUTH_INFO* authentication,
                                                 const RM_LOGIN_OPTIONS* options)
{
    return logged(__func__, {target},
                  [&] { return CRM_iSCSI_SetTargetLoginAuthProperties(port, target, authentication, options); });
}

RM_STATUS LRM_iSCSI_GetTargetPortals(HBA_NAME port, const char* target, RM_TARGET_PORTAL_LIST* list)
{
    return logged(__func__, {target, list}, [&] { return CRM_iSCSI_GetTargetPortals(port, target, *list); });
}

RM_STATUS LRM_iSCSI_SetTargetPortalProperties(HBA_NAME port, const void*, const void*)
{
    return logged(__func__, [&] { return CRM_iSCSI_SetTargetPortalProperties(port); });
}

RM_STATUS LRM_iSCSI_TargetLogin(HBA_NAME port, const char* target, uint8_t, const RM_IP_INFO* portal,
                                const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication)
{
    return logged(__func__, {target},
                  [&] { return CRM_iSCSI_TargetLogin(port, target, portal, options, authentication); });
}

RM_STATUS LRM_iSCSI_TargetLogout(HBA_NAME port, const char* target, const RM_ISCSI_SESSION_ID* session)
{
    return logged(__func__, {target, session}, [&] { return CRM_iSCSI_TargetLogout(port, target, *session); });
}

RM_STATUS LRM_iSCSI_GetSessions(HBA_NAME port, const char* target, RM_SESSION_LIST* list)
{
    return logged(__func__, {target, list}, [&] { return CRM_iSCSI_GetSessions(port, target, *list); });
}

RM_STATUS LRM_iSCSI_GetSessionInfo(HBA_NAME port, const char* target, const RM_ISCSI_SESSION_ID* session,
                                   RM_SESSION_INFO* info)
{
    return logged(__func__, {target, session, info},
                  [&] { return CRM_iSCSI_GetSessionInfo(port, target, *session, *info); });
}

RM_STATUS LRM_iSCSI_SetBootSession(HBA_NAME port, const char* target, const RM_ISCSI_SESSION_ID* session, uint32_t boot)
{
    return logged(__func__, {target, session}, [&] { return CRM_iSCSI_SetBootSession(port, target, *session, boot); });
}

RM_STATUS LRM_iSCSI_GetLuns(HBA_NAME port, const char* target, RM_LUN_LIST* list)
{
    return logged(__func__, {target, list}, [&] { return CRM_iSCSI_GetLuns(port, target, *list); });
}

RM_STATUS LRM_iSCSI_GetLunProperties(HBA_NAME port, const char* target, uint32_t lun, RM_LUN_PROPS* properties)
{
    return logged(__func__, {target, properties},
                  [&] { return CRM_iSCSI_GetLunProperties(port, target, lun, *properties); });
}
