// Finding targets and sessions in the tree.
#include "cnaconfig/iscsi/finders.h"

#include "cnaconfig/counted_list.h"
#include "cnaconfig/iscsi/conversion.h"
#include "cnatree/enumerators.h"

namespace rized {
namespace {

bool hasName(const MalTargetProperties& target, std::string_view name, NameMatch match)
{
    if (match == NameMatch::IgnoringCase)
        return equalsIgnoringCase(target.TargetISCSIName, name);
    return target.TargetISCSIName == name.substr(0, kTargetNameLength);
}

bool hasId(const MalSessionProperties& session, const RM_ISCSI_SESSION_ID& id)
{
    if (id.IdKind == RM_SESSION_BY_TSIH)
        return id.IdValue == session.SessionTSIH;
    if (id.IdKind != RM_SESSION_BY_ISID_QUALIFIER || id.IdValue != session.ISIDQualifier)
        return false;

    // The connection's family says how many bytes count, whatever the id's flags are.
    const MalIpAddress& destination = session.Connection.DestinationIPAddress;
    return destination.isIPv6 ? destination.IPv6.address == iSCSI_CopyToMal_IPv6Address(id.TargetAddress.address)
                              : destination.IPv4 == iSCSI_CopyToMal_IPAddress(id.TargetAddress.address);
}

} // namespace

RM_STATUS iSCSI_getTargetTag(QunaTag initiator, std::string_view name, FoundTarget& target, NameMatch match,
                             TargetReader read)
{
    std::vector<QunaTag> tags;
    if (reported(MAL_EnumerateTargets(initiator, tags), __func__, "Could not get targets. Status: ") != RM_STATUS_OK)
        return RM_STATUS_ERROR;

    for (const QunaTag tag : tags) {
        target = {{}, tag};
        if (const RM_STATUS status = read(tag, target)) {
            iSCSI_WriteDebugLog("%s(): Could not read the target with tag %u. Status: %d", __func__, tag, status);
            return status;
        }
        if (hasName(target, name, match))
            return RM_STATUS_OK;
    }
    iSCSI_WriteDebugLog("Could not find target for the specified port. Targets searched: %zu", tags.size());
    return RM_STATUS_ERROR_NO_SUCH_ENTITY;
}

RM_STATUS findTarget(HBA_NAME port, std::string_view name, NameMatch match, FoundTarget& target)
{
    IscsiTags tags;
    const RM_STATUS status = iSCSI_GetTags(port, tags);
    return status != RM_STATUS_OK ? status : iSCSI_getTargetTag(tags.logical, name, target, match);
}

RM_STATUS listSessions(QunaTag target, const char* operation, std::vector<QunaTag>& sessions)
{
    const RM_STATUS status = MAL_EnumerateTargetSubGroup(target, MalTargetSubGroup::Sessions, sessions);
    keepFirst(sessions, RM_ISCSI_MAX_SESSIONS);
    return reported(status, operation, "Could not get sessions. Status: ");
}

RM_STATUS iSCSI_getSessionTag(QunaTag target, const RM_ISCSI_SESSION_ID& id, FoundSession& session)
{
    // Every session that has no TSIH yet reads as 0.
    if (id.IdKind == RM_SESSION_BY_TSIH && id.IdValue == 0)
        return RM_STATUS_ERROR_NO_SUCH_ENTITY;

    std::vector<QunaTag> tags;
    if (const RM_STATUS status = listSessions(target, __func__, tags))
        return status;
    for (const QunaTag tag : tags) {
        session = {{}, tag};
        if (const RM_STATUS status = MAL_GetSessionProperties(tag, session))
            return reported(status, __func__, "Could not get session properties. Status: ");
        if (hasId(session, id))
            return RM_STATUS_OK;
    }
    iSCSI_WriteDebugLog("Could not find session for the specified target. Sessions searched: %zu", tags.size());
    return RM_STATUS_ERROR_NO_SUCH_ENTITY;
}

uint8_t iSCSI_isTargetConnected(QunaTag target)
{
    std::vector<QunaTag> tags;
    MAL_EnumerateTargetSubGroup(target, MalTargetSubGroup::Sessions, tags);

    uint8_t flags = tags.empty() ? 0 : RM_ISCSI_TARGET_HAS_SESSIONS;
    for (const QunaTag tag : tags) {
        MalSessionProperties session;
        if (MAL_GetGroup_Session(tag, session) != RM_STATUS_OK)
            continue;
        if (equalsIgnoringCase(session.SessionStatus, "open"))
            flags |= RM_ISCSI_TARGET_CONNECTED;
        if (equalsIgnoringCase(session.SessionStatus, "closed"))
            flags |= RM_ISCSI_TARGET_SESSION_CLOSED;
    }
    return flags;
}

} // namespace rized
