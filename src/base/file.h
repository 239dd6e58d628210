// Whole files and directories. A failure leaves its reason in errno.
#pragma once

#include "base/bytes.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace rized {

bool fileExists(const std::string& path);

std::optional<std::string> readTextFile(const std::string& path);
std::optional<Bytes> readBinaryFile(const std::string& path);

// Creates or truncates the file in place. `mode` applies to a new file.
[[nodiscard]] bool writeFile(const std::string& path, ByteView content, mode_t mode);

// Writes a temporary file beside `path` and renames it, so that a reader, a crash or a full disk meets either the old
// content or the new. An existing file keeps its owner, mode and access list, and a symbolic link keeps pointing at
// it; `mode` applies to a new one.
[[nodiscard]] bool replaceFile(const std::string& path, ByteView content, mode_t mode);

// The names in a directory, without "." and "..", sorted.
std::optional<std::vector<std::string>> listDirectory(const std::string& path);

} // namespace rized
