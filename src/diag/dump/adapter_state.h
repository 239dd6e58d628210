// What a JXI-2 or JXI-3 adapter and its driver hold in memory and in logs. A failure spoils only its own part of the
// dump, so the callers go on whatever these return.
#pragma once

#include "diag/dump/dump_set.h"

#include <cstdint>

namespace rized {

/// The driver's copies of the interface structures. The board is off line, and the caller holds its semaphore.
void Dump_JxiInterfaceDump(uint32_t board, DumpSet& files);

/// The memory that the firmware lists in its dump table. The board is warm-started, and the caller holds its
/// semaphore. RM_STATUS_ERROR_DUMP_NO_TABLE for a missing or endless table, else the status of the last piece.
RM_STATUS Dump_HbaDump(uint32_t board, DumpSet& files);

/// The non-volatile event log of an Orvela adapter.
RM_STATUS Dump_OrvelaNVLog(uint32_t board, DumpSet& files);

/// The logs and panic registers of a Gorvik adapter's FCoE ASIC, which is in maintenance mode.
RM_STATUS Dump_GorvikLogs_v2(uint32_t board, FILE* log);

} // namespace rized
