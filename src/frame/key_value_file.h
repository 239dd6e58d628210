// Files of "key:value" lines. Only the whole key matches; lines without a colon are ignored and kept.
// No lock is taken: writers of one file must not race.
#pragma once

#include <rized/status.h>

#include <optional>
#include <string>
#include <string_view>

namespace rized {

/// The value of the first line with this key, else an empty text and RM_STATUS_ERROR_READING_RESOURCE (no such line)
/// or RM_STATUS_ERROR_OPENING_RESOURCE.
RM_STATUS getKeyValue(const std::string& file, std::string_view key, std::string& value);

/// The value of the first line with this key in a file's text, as getKeyValue() reads it.
std::optional<std::string_view> keyValueIn(std::string_view content, std::string_view key);

// The writers create a missing file. They fail with RM_STATUS_ERROR_OPENING_RESOURCE, also for a value that holds a
// line feed or makes the line longer than 254 characters.

/// Appends a line, whether or not the key has one.
RM_STATUS setKeyValue(const std::string& file, std::string_view key, std::string_view value);

/// Rewrites every line with this key, or appends one. The file changes in one step or not at all.
RM_STATUS replaceKeyValue(const std::string& file, std::string_view key, std::string_view value);

/// Creates the file empty, with mode 0660, unless it exists.
bool createKeyValueFile(const std::string& file);

} // namespace rized
