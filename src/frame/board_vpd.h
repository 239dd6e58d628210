// What the driver has picked out of a board's VPD.
#pragma once

#include "platform/nqd.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rized {

/// Clears the record, sets its version and reads it. Returns the adapter access library's status.
uint32_t TVNNQDGetVPD(int board, NqdVpdInfo& info);

/// Empty when the VPD names no model or cannot be read.
std::string vpdModelName(int board);

/// 1 when the VPD says channel "1"; else 0, also when it cannot be read.
uint32_t GetHbaChannelNumber(int board);

/// Whether a list such as "T2:0X12,13T3:4" holds the image id under the program type.
bool checkVPDProgType(std::string_view list, uint8_t programType, uint8_t id);

} // namespace rized
