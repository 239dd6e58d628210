// What an adapter tells about itself and its transceivers: VPD, the FRU EEPROM and the SFF-8472 pages.
#pragma once

#include "core/state.h"

namespace sim {

// `owner` is the document of a board or of an adapter.

// PCI VPD resources, filled up to whole words.
Bytes rawVpd(const Json& owner);

// 1536 bytes. The field "fru", in hexadecimal, replaces their start.
Bytes fruEeprom(const Json& owner);

inline constexpr uint32_t kSerialIdPage = 0xA0;
inline constexpr uint32_t kDiagnosticsPage = 0xA2;

// 256 bytes in SFF-8472 order; nothing for an empty cage or another page.
std::optional<Bytes> transceiverPage(const Json& owner, uint32_t page);

// Puts the board's VPD into region 14 and, where the field "vpdObject" names one, into that object.
void installVpd(uint32_t board);

} // namespace sim
