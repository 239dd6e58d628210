// Numbers and texts as bytes. The simulator has its own, so that a mistake in the library's cannot cancel itself out.
#pragma once

#include "core/state.h"

namespace sim {

// These throw when the field lies outside the data.
uint64_t getBig(std::span<const uint8_t> data, size_t offset, size_t width);
uint64_t getLittle(std::span<const uint8_t> data, size_t offset, size_t width);
void putBig(std::span<uint8_t> data, size_t offset, size_t width, uint64_t value);
void putLittle(std::span<uint8_t> data, size_t offset, size_t width, uint64_t value);
void putBytes(std::span<uint8_t> data, size_t offset, std::span<const uint8_t> bytes);

// The text, cut to leave room for a terminator, then zeros to the end of the field.
void putText(std::span<char> field, std::string_view text);

// Documents hold names and other short byte strings as lower-case hexadecimal. Reading skips ':', '-' and blanks.
std::string toHex(std::span<const uint8_t> bytes);
Bytes fromHex(std::string_view text);

// JSON has no hexadecimal numbers, so a document may give a number as a text, "0x1f00".
uint64_t numberOf(const Json& value);

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

} // namespace sim
