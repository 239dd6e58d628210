// The table in which the firmware of a JXI-2 or JXI-3 board lists the memory that belongs in a dump.
#pragma once

#include <cstdint>

namespace sim {

inline constexpr uint32_t kDumpTablePointer = 0x654;
inline constexpr uint32_t kDumpTableAddress = 0x30000;

// Writes a table with one entry of every kind. Each word of the memory that it lists holds its own address.
void installDumpTable(uint32_t board);

} // namespace sim
