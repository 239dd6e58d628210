// How parameter values are written, in an assignment and in the driver's files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rized {

enum class Radix { Decimal = 10, Hexadecimal = 16 };

inline constexpr std::string_view kHexPrefix = "0x";

/// The signed number that the text begins with, after blanks. Whatever follows it is ignored.
std::optional<int64_t> leadingNumber(std::string_view text, Radix radix);

/// Hexadecimal when the text begins with "0x".
Radix radixOf(std::string_view value);

/// The value after the first '=' of a line or module option, as the 32 bits that the driver sees.
std::optional<uint32_t> assignedValue(std::string_view setting);

/// A decimal value is signed.
std::string valueText(uint32_t value, Radix radix);

} // namespace rized
