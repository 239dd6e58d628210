// The raw FRU data of a Fibre Channel adapter. A buffer that is too small gives
// RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE, with the pieces before that copied.
#pragma once

#include "base/bytes.h"

#include <rized/types.h>

namespace rized {

/// From a JXI-3 board; needs 1508 bytes. RM_STATUS_ERROR_COMMAND_UNSUPPORTED when the board has no such data.
RM_STATUS GetFRUVPD(uint32_t board, ByteSpan buffer);

/// From a JXI-4 board; needs 1536 bytes. `length` is set on success only.
RM_STATUS SC_GetFRUVPD(uint32_t board, ByteSpan buffer, uint32_t& length);

} // namespace rized
