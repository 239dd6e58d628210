// The FCoE ASIC of a Gorvik adapter; sim/adapters/gorvik.json tells its state. It is little-endian on every host.
#pragma once

#include "core/state.h"

namespace sim {

/// The response code that opens each of the ASIC's replies.
inline constexpr size_t kAsicCodeSize = 4;

// These need a StateLock.

bool hasFcoeAsic(uint32_t board);

// What follows the response code in the reply; nothing when the ASIC refuses the command.
std::optional<Bytes> runAsicCommand(uint32_t board, std::span<const uint8_t> command);

} // namespace sim
