// Logging in and out, and listing the sessions of a target.
#include "cnaconfig/iscsi/sessions.h"

#include "cnaconfig/counted_list.h"
#include "cnaconfig/iscsi/conversion.h"
#include "cnaconfig/iscsi/finders.h"
#include "cnaconfig/iscsi/login_settings.h"
#include "cnaconfig/iscsi/session_info.h"
#include "cnatree/enumerators.h"
#include "cnatree/tree_group.h"
#include "frame/board_map.h"

#include <set>

namespace rized {
namespace {

RM_STATUS findSession(HBA_NAME port, std::string_view name, const RM_ISCSI_SESSION_ID& id, FoundTarget& target,
                      FoundSession& session)
{
    const RM_STATUS status = findTarget(port, name, NameMatch::IgnoringCase, target);
    return status != RM_STATUS_OK ? status : iSCSI_getSessionTag(target.tag, id, session);
}

void identify(const MalSessionProperties& session, size_t index, RM_ISCSI_SESSION_ID& id)
{
    if (session.SessionTSIH != 0) {
        id.IdKind = RM_SESSION_BY_TSIH;
        id.IdValue = session.SessionTSIH;
        iSCSI_WriteDebugLog("   Session %zu, TSIH = %d.", index, id.IdValue);
        return;
    }

    id.IdKind = RM_SESSION_BY_ISID_QUALIFIER;
    id.IdValue = session.ISIDQualifier;
    const MalConnection& connection = session.Connection;
    copyFromMal(connection.DestinationIPAddress, connection.DestinationPortNumber, id.TargetAddress);
    iSCSI_WriteDebugLog("   Session %zu, ISID_QUAL = %d., Target IP = %s", index, id.IdValue,
                        treeText(connection.DestinationIPAddress).c_str());
}

RM_STATUS collectQualifiers(HBA_NAME port, std::string_view name, std::set<uint32_t>& inUse)
{
    FoundTarget target;
    if (const RM_STATUS status = findTarget(port, name, NameMatch::IgnoringCase, target))
        return status == RM_STATUS_ERROR_NO_SUCH_ENTITY ? RM_STATUS_OK : status;

    std::vector<QunaTag> tags;
    if (const RM_STATUS status = MAL_EnumerateTargetSubGroup(target.tag, MalTargetSubGroup::Sessions, tags))
        return status;
    for (const QunaTag tag : tags) {
        MalSessionProperties session;
        if (const RM_STATUS status = MAL_GetSessionProperties(tag, session))
            return status;
        inUse.insert(session.ISIDQualifier);
    }
    return RM_STATUS_OK;
}

RM_STATUS hasBootSession(QunaTag target, bool& found)
{
    std::vector<QunaTag> tags;
    if (const RM_STATUS status = listSessions(target, "CRM_iSCSI_isBootEnabled", tags))
        return status;
    std::vector<MalSessionProperties> sessions;
    if (const RM_STATUS status = readEach(tags, sessions, MAL_GetSessionProperties))
        return status;

    found = std::ranges::any_of(sessions, [](const MalSessionProperties& each) { return bootSettingOf(each) != 0; });
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS CRM_iSCSI_TargetLogin(HBA_NAME port, std::string_view name, const RM_IP_INFO* portal,
                                const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return reported(status, __func__, "iSCSI_GetTags() for logical HBA 0 \n\treturned ");
    FoundTarget target;
    if (const RM_STATUS status = iSCSI_getTargetTag(tags.logical, name, target))
        return reported(status, __func__, "iSCSI_getTargetTag() returned ");

    const LoginSettingsWriter settings{__func__, MalLoginOwner::Target, target.tag};
    if (const RM_STATUS status = settings.write(options, authentication, target.Authentication))
        return status;

    const MalTargetLogin login =
        portal != nullptr ? MalTargetLogin{copyToMal(*portal), portal->port} : MalTargetLogin{};
    return reported(MAL_TargetLogin(target.tag, login), __func__, "MAL_TargetLogin() returned ");
}

RM_STATUS CRM_iSCSI_TargetLogout(HBA_NAME port, std::string_view name, const RM_ISCSI_SESSION_ID& id)
{
    FoundTarget target;
    FoundSession session;
    if (const RM_STATUS status = findSession(port, name, id, target, session))
        return reported(status, __func__, "Could not find the session. Status: ");

    switch (reported(MAL_TargetLogout(target.tag, session.tag), __func__, "MAL_TargetLogout() returned ")) {
    case RM_STATUS_OK:
        return RM_STATUS_OK;
    case RM_STATUS_ERROR_MAL_BOOT_SESSION:
        return RM_STATUS_ERROR_LOGOUT_REFUSED;
    default:
        return RM_STATUS_ERROR_TARGET_LOGIN;
    }
}

RM_STATUS CRM_iSCSI_GetSessions(HBA_NAME port, std::string_view name, RM_SESSION_LIST& list)
{
    FoundTarget target;
    if (const RM_STATUS status = findTarget(port, name, NameMatch::IgnoringCase, target))
        return status;
    list.limit = RM_ISCSI_MAX_SESSIONS;

    std::vector<QunaTag> tags;
    if (const RM_STATUS status = listSessions(target.tag, __func__, tags))
        return status;
    if (!hasRoomOrSaysSo(list, tags.size()))
        return RM_STATUS_ERROR_MORE_DATA;

    iSCSI_WriteDebugLog("%zu Session IDs:", tags.size());
    for (size_t index = 0; index < tags.size(); ++index) {
        MalSessionProperties session;
        if (const RM_STATUS status = MAL_GetSessionProperties(tags[index], session))
            return reported(status, __func__, "Could not get session properties. Status: ");
        identify(session, index, roomOf(list)[index]);
    }
    list.count = static_cast<uint32_t>(tags.size());
    return RM_STATUS_OK;
}

RM_STATUS CRM_iSCSI_GetSessionInfo(HBA_NAME port, std::string_view name, const RM_ISCSI_SESSION_ID& id,
                                   RM_SESSION_INFO& info)
{
    FoundTarget target;
    FoundSession session;
    if (const RM_STATUS status = findSession(port, name, id, target, session))
        return status;
    describeSession(session, info);
    return RM_STATUS_OK;
}

RM_STATUS CRM_iSCSI_SetBootSession(HBA_NAME port, std::string_view name, const RM_ISCSI_SESSION_ID& id, uint64_t boot)
{
    FoundTarget target;
    FoundSession session;
    if (const RM_STATUS status = findSession(port, name, id, target, session))
        return status;
    if (bootSettingOf(session) == RM_SESSION_BOOT_NOT_AVAILABLE)
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    return MAL_SetSession_iSCSIBoot(session.tag, static_cast<MalBool>(boot));
}

RM_STATUS CRM_iSCSI_isBootEnabled(HBA_NAME port, bool& enabled)
{
    enabled = false;
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;

    std::vector<QunaTag> targets;
    RM_STATUS status = MAL_EnumerateTargets(tags.logical, targets);
    for (size_t index = 0; index < targets.size() && status == RM_STATUS_OK && !enabled; ++index)
        status = hasBootSession(targets[index], enabled);
    return status;
}

RM_STATUS iSCSI_generateISIDQualifier(std::string_view name, uint32_t& qualifier)
{
    std::set<uint32_t> inUse;
    for (const int board : localBoards()) {
        HBA_NAME port{};
        if (TvnGetWwpn(board, port) != RM_STATUS_OK)
            break;
        if (iSCSI_IsIstrelmoor(port) && collectQualifiers(port, name, inUse) != RM_STATUS_OK)
            break;
    }

    for (qualifier = 0; qualifier <= UINT16_MAX; ++qualifier) {
        if (!inUse.contains(qualifier))
            return RM_STATUS_OK;
    }
    qualifier = 0;
    return RM_STATUS_ERROR;
}

} // namespace rized
