// A session of the tree as the public records show it.
#pragma once

#include "cnatree/iscsi/sessions.h"

#include <rized/iscsi_records.h>

namespace rized {

void describeSession(const MalSessionProperties& session, RM_SESSION_INFO& info);

/// 1, 0 or RM_SESSION_BOOT_NOT_AVAILABLE.
uint8_t bootSettingOf(const MalSessionProperties& session);

} // namespace rized
