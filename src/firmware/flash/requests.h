// The three ways of writing flash by mailbox. Each erases first, and stops at the first request that fails, which it
// notes in gErrorData. `data` is in the order of the file, and travels as host-order words.
#pragma once

#include "access/programs.h"
#include "base/bytes.h"
#include "firmware/image/aif.h"

#include <rized/types.h>

namespace rized {

/// Erases the sectors of `eraseSize` bytes from `address`, and writes there.
RM_STATUS writeAbsolute(uint32_t board, uint32_t address, uint64_t eraseSize, ByteView data);

enum class ProgramSource { OwnFile, Dwc };

/// Has the adapter find room for a PRG image and enter it in its load list. MAILBOX_STATUS_FLASH_FULL and
/// MAILBOX_STATUS_BAD_SIGNATURE come back as the status.
RM_STATUS writeProgram(uint32_t board, ProgramId program, ByteView data, ProgramSource source);

/// Replaces the load area that the header names. MAILBOX_STATUS_BAD_SIGNATURE comes back as the status;
/// kUnexpectedProgress when the adapter does not take the data to their end.
RM_STATUS writeLoadArea(uint32_t board, const Aif_header& header, ByteView data);

} // namespace rized
