// The text forms in which the model keeps, logs and reports values.
#pragma once

#include "base/bytes.h"

#include <rized/types.h>

#include <array>
#include <string>
#include <string_view>

namespace rized {

namespace Convert {

/// "10:00:00:00:7e:12:34:56"
std::string toString(HBA_NAME name);

/// "00-00-7e-12-34-56"
std::string MACtoString(const std::array<uint8_t, 6>& mac);

bool isValidMACAddress(const std::array<uint8_t, 6>& mac);

/// Hexadecimal bytes with any one character between them. A byte that is missing or does not parse is 0.
HBA_NAME StringToHbaName(const std::string& text);

/// The low 32 bits of the number that the text begins with: decimal, or hexadecimal after "0x".
uint32_t StringToInt32(const std::string& text);

/// `number` plus 0 to 9. The offset changes once a second.
uint32_t GenerateRandomNear(uint32_t number);

} // namespace Convert

/// Whether the text is empty or one of the ways in which adapters say "not available".
bool isMissingText(std::string_view text);

/// Hands a text to a caller: with its terminator if that fits, else cut to the room and without one.
void copyTextAnswer(ByteSpan room, const std::string& text);

} // namespace rized
