// Hexadecimal dumps, for the log and for the maintenance consoles.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

namespace rized {

/// The title and the data's address, then 32 bytes a line with their characters. Nothing when the stream is null.
void LogWords(std::FILE* stream, std::span<const uint8_t> data, std::string_view title);

/// "Byte Dump" on standard output, 16 bytes a line.
void DumpBytes(std::span<const uint8_t> data);

/// Like DumpBytes, with the characters of each line after it.
void DumpBytesAscii(std::span<const uint8_t> data);

/// "Word Dump" on standard output, 4 words a line.
void DumpWords(std::span<const uint32_t> words);

/// The same for bytes that hold host-order words; bytes after the last whole word are left out.
void DumpWords(std::span<const uint8_t> data);

} // namespace rized
