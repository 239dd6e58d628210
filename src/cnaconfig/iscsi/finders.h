// Finding a target by its name and a session by its id. Each gives RM_STATUS_ERROR_NO_SUCH_ENTITY when there is none.
#pragma once

#include "cnaconfig/counted_list.h"
#include "cnaconfig/iscsi/tags.h"
#include "cnatree/iscsi/sessions.h"
#include "cnatree/iscsi/targets.h"

#include <rized/iscsi_records.h>

namespace rized {

/// The most characters of a target's name that count.
inline constexpr size_t kTargetNameLength = 255;

enum class NameMatch { Exact, IgnoringCase };

struct FoundTarget : MalTargetProperties {
    QunaTag tag = 0;
};

struct FoundSession : MalSessionProperties {
    QunaTag tag = 0;
};

using TargetReader = RM_STATUS (*)(QunaTag, MalTargetProperties&);

/// RM_STATUS_ERROR when the targets cannot be listed.
RM_STATUS iSCSI_getTargetTag(QunaTag initiator, std::string_view name, FoundTarget& target,
                             NameMatch match = NameMatch::IgnoringCase, TargetReader read = MAL_GetTargetProperties);

/// The port's tags, then its target.
RM_STATUS findTarget(HBA_NAME port, std::string_view name, NameMatch match, FoundTarget& target);

/// The first RM_ISCSI_MAX_SESSIONS of a target.
RM_STATUS listSessions(QunaTag target, const char* operation, std::vector<QunaTag>& sessions);

RM_STATUS iSCSI_getSessionTag(QunaTag target, const RM_ISCSI_SESSION_ID& id, FoundSession& session);

/// hasRoom() for a list of sessions or LUNs, with a trace when it is too short.
template <typename List>
bool hasRoomOrSaysSo(List& list, size_t needed)
{
    if (needed > list.count)
        iSCSI_WriteDebugLog("Buffer too small to contain session IDs. Given: %u, needed: %zu", list.count, needed);
    return hasRoom(list, needed);
}

/// The RM_ISCSI_TARGET_* flags. Sessions that cannot be listed or read add none.
uint8_t iSCSI_isTargetConnected(QunaTag target);

} // namespace rized
