// The keys in /etc/tavrinRMKeys, a file of "name:value" lines that only root may read.
// Each is read when it is needed; the text of the file is kept while the file stands unchanged. Never log a value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rized {

inline constexpr const char* kSecretSettingsFile = "/etc/tavrinRMKeys";

/// The value without the blanks around it; nothing when the file, the line or the value is missing.
std::optional<std::string> readSecretSetting(std::string_view name);

/// Fills `key` from a value of exactly two hexadecimal digits for each of its bytes; else zeroes it and gives false.
[[nodiscard]] bool readSecretKey(std::string_view name, std::span<uint8_t> key);

} // namespace rized
