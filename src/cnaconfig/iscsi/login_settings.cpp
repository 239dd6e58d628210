// Writing the login options and CHAP settings of a send-target portal or a target.
#include "cnaconfig/iscsi/login_settings.h"

#include "cnaconfig/iscsi/conversion.h"
#include "cnaconfig/iscsi/debug_log.h"

namespace rized {
namespace {

RM_STATUS judge(const LoginSettingsWriter& writer, const char* call, RM_STATUS status)
{
    if (status == RM_STATUS_ERROR_NOT_SUPPORTED && writer.mayBeUnsupported) {
        iSCSI_WriteDebugLog("%s() %s() not supported.", writer.operation, call);
        return RM_STATUS_OK;
    }
    if (status != RM_STATUS_OK)
        iSCSI_WriteDebugLog("%s(): %s() returned %d", writer.operation, call, status);
    return status;
}

} // namespace

RM_STATUS LoginSettingsWriter::write(const RM_LOGIN_OPTIONS* options) const
{
    if (options == nullptr)
        return RM_STATUS_OK;
    const MalLoginOptions wanted = iSCSI_CopyToMal_LoginOptions(*options);
    if (owner == MalLoginOwner::Target)
        return judge(*this, "MAL_SetTargetLoginOptions", MAL_SetTargetLoginOptions(node, wanted));
    return judge(*this, "MAL_SetSendTargetPortalLoginOptions", MAL_SetSendTargetPortalLoginOptions(node, wanted));
}

RM_STATUS LoginSettingsWriter::write(const RM_AUTH_INFO* authentication, const MalAuthentication& current) const
{
    if (authentication == nullptr)
        return RM_STATUS_OK;
    const MalAuthentication wanted = iSCSI_CopyToMal_AuthInfo(*authentication, current);
    if (owner == MalLoginOwner::Target)
        return judge(*this, "MAL_SetTargetAuthOptions", MAL_SetTargetAuthOptions(node, wanted));
    return judge(*this, "MAL_SetSendTargetPortalAuthOptions", MAL_SetSendTargetPortalAuthOptions(node, wanted));
}

RM_STATUS LoginSettingsWriter::write(const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication,
                                     const MalAuthentication& current) const
{
    const RM_STATUS status = write(options);
    return status != RM_STATUS_OK ? status : write(authentication, current);
}

} // namespace rized
