// A board's configuration regions. Each is present, not initialised (it has no content), or missing (it cannot even be
// written until it is rebuilt). A region keeps its bytes as they lay in the host's memory.
#pragma once

#include "core/state.h"

namespace sim {

inline constexpr uint32_t kNvParametersRegion = 0;
inline constexpr uint32_t kWakeupRegion = 4;
inline constexpr uint32_t kVpdRegion = 14;
inline constexpr uint32_t kJxi3AddressRegion = 16;
inline constexpr uint32_t kAddressRegion = 32;
inline constexpr uint32_t kLastRegion = 32;

// Nothing unless the region is present.
std::optional<Bytes> region(uint32_t board, uint32_t id);
bool regionIsMissing(uint32_t board, uint32_t id);

// These put a region, whatever it was, into each of the three conditions.
void setRegion(uint32_t board, uint32_t id, std::span<const uint8_t> content);
void wipeRegion(uint32_t board, uint32_t id);
void loseRegion(uint32_t board, uint32_t id);

// Applies the board's field "regions", as in {"8": "42494f53", "0": "uninitialised", "9": "missing"}.
void installGivenRegions(uint32_t board);

} // namespace sim
