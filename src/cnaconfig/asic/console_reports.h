// How the console of the FCoE ASIC shows the replies, on standard output.
#pragma once

#include "cnaconfig/asic/logs.h"

namespace rized {

void printInit(const PelkoInitInfo& info);
void printConfig(const PelkoConfigInfo& config);
void printFruData(const PelkoFruData& data);
void printLoopbackMode(uint32_t mode);

/// The low half of each counter that has a name, with the names padded to `width`.
void printCounters(const std::vector<std::string>& names, int width, const PelkoCounters& counters);
void printLifCounters(const PelkoCounters& counters);

void printLogTable(const std::vector<PelkoLogDescriptor>& logs);
void printLog(uint32_t index, const PelkoLogDescriptor& log, const PelkoLogEntries& entries);
void printPanicLog(const PelkoPanicLog& log);

} // namespace rized
