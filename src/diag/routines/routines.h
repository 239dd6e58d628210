// The routines that exercise a Fibre Channel adapter. They run on the calling thread, which holds the port's semaphore.
// The tests write their progress into the record, stop when it says "cancelling", and answer
// RM_STATUS_DIAG_IN_PROGRESS when the same test already runs on the board.
#pragma once

#include "model/live_results.h"

#include <string>

namespace rized {

inline constexpr size_t kPatternLength = 8;

struct CycleSettings {
    uint32_t cycles = 1;
    bool stopOnError = false;
    bool infinite = false;
    std::string pattern; ///< at most kPatternLength; when empty, each test has data of its own
};

RM_STATUS Diag_RunPostTest(uint32_t board, LiveResults results);
RM_STATUS Diag_RunLoopbackTest(uint32_t board, bool internal, const CycleSettings& settings, LiveResults results);
RM_STATUS Diag_RunEchoTest(uint32_t board, HBA_NAME target, const CycleSettings& settings, LiveResults results);
RM_STATUS Diag_RunPCILoopbackTest(uint32_t board, const CycleSettings& settings, LiveResults results);

/// The state is unknown after a failure.
RM_STATUS Diag_GetBeaconState(uint32_t board, RM_BEACON_STATE& state);
RM_STATUS Diag_SetBeaconState(uint32_t board, bool on);

} // namespace rized
