// The dump that a Brisko adapter's firmware writes into its own flash file system.
// Failures of the object operations pass through.
#pragma once

#include <rized/status.h>

#include <cstdint>
#include <cstdio>

namespace rized {

enum class DumpInitiator { User, Firmware };

/// RM_STATUS_ERROR_DUMP_FAILED when the firmware refuses.
RM_STATUS Dump_ForceFFSDump(uint32_t board);

RM_STATUS Dump_IsFFSDumpAvailable(uint32_t board, bool& available);

/// Writes the whole image file. After RM_STATUS_ERROR_WRITING_FILE the adapter holds the only copy.
RM_STATUS Dump_GetFFSDump(uint32_t board, FILE* image, DumpInitiator initiator);

RM_STATUS Dump_DeleteFFSDump(uint32_t board);

} // namespace rized
