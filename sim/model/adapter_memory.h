// A board's address space: RAM at the bottom and flash above it. The adapter is big-endian.
#pragma once

#include "core/state.h"

namespace sim {

using Words = std::vector<uint32_t>;

// Flash offset 0 lies at this adapter address.
inline constexpr uint32_t kFlashBase = 0x400000;

// Memory that was never written reads as zero.
Bytes readMemory(uint32_t board, uint32_t address, size_t size);
void writeMemory(uint32_t board, uint32_t address, std::span<const uint8_t> data);

Words readWords(uint32_t board, uint32_t address, size_t count);
uint32_t readWord(uint32_t board, uint32_t address);
void writeWords(uint32_t board, uint32_t address, const Words& words);

// Between bytes in the adapter's order and words. A last partial word is filled up with zeros.
Words wordsOf(std::span<const uint8_t> bytes);
Bytes bytesOf(std::span<const uint32_t> words);

// The bytes that these words occupy in the host's memory.
Bytes hostImageOf(std::span<const uint32_t> words);

// Turns every whole group of four bytes round.
Bytes withGroupsReversed(Bytes bytes);

} // namespace sim
