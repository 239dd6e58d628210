// The adapter access library's FCoE records in the log, under Log::Error.
#pragma once

#include "cnaconfig/fcoe/forwarder_buffer.h"

namespace rized {

void logRecord(const char* title, uint32_t status, const NqdFipParams& params);
void logRecord(const char* title, uint32_t status, const NqdConnectList& list);
void logRecord(const char* title, uint32_t status, const ForwarderBuffer& forwarders);

} // namespace rized
