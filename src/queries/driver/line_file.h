// What the driver's configuration files share: they are read whole, matched line by line, and replaced with a backup.
// They are the administrator's, so every line that a change does not concern is written back as it was.
#pragma once

#include "frame/lock_file.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rized {

/// Each with its line feed; the last may lack one.
using Lines = std::vector<std::string>;

std::optional<Lines> readLines(const std::string& path);

/// The content of a file. A line that lacks its line feed gets one when another follows.
std::string joinLines(const Lines& lines);

bool IsCommentLine(std::string_view line);

/// The whole word before the line's first '='. Empty for a comment and for a line that sets nothing.
std::string_view keyOf(std::string_view line);

/// Whether the key is `prefix`, the number of any adapter, and `suffix`.
bool isPerAdapterKey(std::string_view key, std::string_view prefix, std::string_view suffix);

/// The line up to and including its first '=', then `value` and ";".
std::string withValue(std::string_view line, std::string_view value);

/// Writes `path` to the disk, with the owner and mode of the file that it is to replace.
[[nodiscard]] bool writeWorkFile(const std::string& path, std::string_view content, const std::string& original);

/// Renames the file to `backup` and the work file to the file. After a failure the file is as it was.
[[nodiscard]] bool swapInWorkFile(const std::string& path, const std::string& work, const std::string& backup);

/// Held from reading a file until it is replaced, against other threads and processes: a change made in between would
/// be lost, and the work files have fixed names.
class DriverFilesLock {
public:
    DriverFilesLock();

private:
    std::scoped_lock<std::mutex> threads_;
    LockFile processes_; ///< a full or read-only install directory does not stop a change
};

} // namespace rized
