// The adapter access library's own table of boards, which start-up has it fill.
#pragma once

#include "platform/nqd.h"

#include <array>
#include <cstdint>

namespace rized {

/// By board number.
extern std::array<NqdAdapterRow, NQD_MAX_BOARDS> adapters;

/// The PCI device id in the board's row; 0 for a number that has no row.
uint32_t listedDeviceId(uint32_t board);

/// Opens the diagnostics environment, sets gHostEndian from it and returns the number of boards.
uint32_t readAdapterTable();

} // namespace rized
