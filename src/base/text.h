// Texts: fixed-width fields, formatting, comparing and taking apart.
#pragma once

#include "base/bytes.h"

#include <cstdarg>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Has the compiler check the arguments of a function like printf. Both positions count from 1.
#define RIZED_PRINTF(format, firstArgument) __attribute__((__format__(__printf__, format, firstArgument)))

namespace rized {

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
/// The white space within a line.
inline constexpr std::string_view kBlanks = " \t";

// Stores the text and a terminator, cut to fit, and leaves the rest of the room alone. False when it was cut.
bool copyText(std::span<char> room, std::string_view text);

// The text in a field that need not be terminated.
std::string_view fieldText(std::span<const char> field);

std::string formatText(const char* format, ...) RIZED_PRINTF(1, 2);
std::string vformatText(const char* format, va_list arguments) RIZED_PRINTF(1, 0);

enum class LetterCase { Lower, Upper };

// Two digits a byte.
std::string toHex(ByteView bytes, LetterCase letters, std::string_view separator = {});

// The text as a log line may show what came from outside: every byte outside printable ASCII as \xHH, so that it can
// neither start a line nor steer a terminal, as bytes such as 0x85 and 0x9B do on many.
std::string printableText(std::string_view text);

// The reverse of toHex without separators. Nothing unless the text is whole pairs of digits.
std::optional<Bytes> fromHex(std::string_view text);

// Nothing unless the whole text is digits of that base, and the number fits.
std::optional<uint64_t> parseUnsigned(std::string_view text, int base = 10);

bool contains(std::string_view text, std::string_view part);

// ASCII only: the caller's locale must not change how names compare.
bool equalsIgnoringCase(std::string_view left, std::string_view right);
std::string withCase(std::string_view text, LetterCase letters);

std::string_view trimLeft(std::string_view text, std::string_view characters = kWhiteSpace);
std::string_view trimRight(std::string_view text, std::string_view characters = kWhiteSpace);
std::string_view trim(std::string_view text, std::string_view characters = kWhiteSpace);

// The fields between separators, empty ones included.
std::vector<std::string_view> splitFields(std::string_view text, char separator);

// The words between runs of separators.
std::vector<std::string_view> splitWords(std::string_view text, std::string_view separators = kWhiteSpace);

// The lines, each with its line feed; the last may lack one.
std::vector<std::string_view> splitLines(std::string_view text);

} // namespace rized
