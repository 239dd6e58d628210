// The four sets of names that a port has: those from the factory (region 32; the board's field "factoryWwpn"), the
// non-volatile ones (region 0), the volatile ones, and the running ones (the fields "wwpn" and "wwnn").
#pragma once

#include "core/host.h"

namespace sim {

// Port name, node name, preferred address and hard AL_PA.
inline constexpr size_t kNvParametersSize = 20;
inline constexpr size_t kBothNamesSize = 16;

// The parameters that the port would start with: the volatile ones, else those of region 0, if there are any.
std::optional<Bytes> writtenParameters(uint32_t board);

// Two names of zeros withdraw the volatile parameters.
void setVolatileParameters(uint32_t board, std::span<const uint8_t> parameters);

void installNames(uint32_t board);

// What a reboot does: a cold one loses the volatile names, and then the written names start running.
void startWrittenNames(uint32_t board, Reboot kind);

} // namespace sim
