// The iSCSI traces in the library log. A CHAP secret is never given to any of these.
#pragma once

#include "base/text.h"

#include <rized/status.h>
#include <rized/types.h>

namespace rized {

void iSCSI_WriteDebugLog(const char* format, ...) RIZED_PRINTF(1, 2);

/// Returns `status`. A failure is traced as the operation's name, "(): ", `text`, the status and `tail`.
RM_STATUS reported(RM_STATUS status, const char* operation, const char* text, const char* tail = "");
/// The same with the bare name and ": ", as the traces of the network tables, iSNS, QoS and statistics read.
RM_STATUS reportedByName(RM_STATUS status, const char* operation, const char* text, const char* tail = "");

// One line of a record's dump.
void logValue(const char* name, uint32_t value);
void logValue(const char* name, std::string_view value);

} // namespace rized
