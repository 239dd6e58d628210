// Files in the sandbox. Writing makes the missing directories, and throws when it fails.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sim {

std::optional<std::string> readFile(const std::string& path);
// What lies beyond the end of the file stays as it is in `room`.
void readFileAt(const std::string& path, size_t offset, std::span<uint8_t> room);

void writeFile(const std::string& path, std::string_view content);
void writeFileAt(const std::string& path, size_t offset, std::string_view content);
void appendToFile(const std::string& path, std::string_view content);

// An executable shell script with this body.
void writeScript(const std::string& path, std::string_view body);

} // namespace sim
