// The line "options tvfc key=value ..." of a modprobe file.
//
// The functions that change a line take and return it without its line feed. An empty line stands for no options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rized {

inline constexpr std::string_view kOptionsPrefix = "options tvfc ";

bool isOptionsLine(std::string_view line);

/// The value of the key's first entry before the line's comment. The line need not be an options line.
std::optional<uint32_t> findEntry(std::string_view line, std::string_view key);

/// Takes the white space off the end.
std::string stripEntry(std::string_view line);

/// Moves the key's entry, with the new value, to the end. The line's comment is dropped.
std::string updateEntry(std::string_view line, std::string_view key, uint32_t value);

/// The line's comment is kept, unless nothing of the driver's is left on the line.
std::string removeEntry(std::string_view line, std::string_view key);

/// Adds the entries of a later line, but for that of the changed key. Of two entries for one parameter the earlier
/// stays, with a warning on standard output.
std::string mergeEntry(std::string_view accumulated, std::string_view line, std::string_view key);

} // namespace rized
