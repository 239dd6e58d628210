// Files and output in a test's sandbox. The current directory is an empty one of the test's own.
#pragma once

#include "base/bytes.h"

#include <functional>
#include <string>
#include <sys/types.h>

namespace rized::test {

// Makes the missing directories too.
void putFile(const std::string& path, std::string_view content);
void putFile(const std::string& path, ByteView content);

// Who made a symbolic link: the library follows root's and no one else's. Any id but 0 stands for a member of a
// management group, who may write some of the library's directories.
inline constexpr uid_t kRootId = 0;
inline constexpr uid_t kMemberId = 4001;

// A symbolic link at `path` to `target`, owned by `owner`; the missing directories are made too.
void putLink(const std::string& target, const std::string& path, uid_t owner);

// Empty when there is no such file.
std::string fileText(const std::string& path);
Bytes fileBytes(const std::string& path);

// Bytes from hexadecimal digits; blanks and colons between them are skipped.
Bytes hex(std::string_view digits);

// What the action prints on standard output.
std::string outputOf(const std::function<void()>& action);

// The standard output of a shell command, which must succeed.
std::string shell(const std::string& command);

// The most memory that the process has held so far.
size_t peakMemory();
// How much the peak grew since `before`, a reading of peakMemory(). An emulator of another processor may report a
// peak that falls; that counts as no growth.
size_t peakMemoryGrowthSince(size_t before);

// Moves a directory, with its files, onto a file system of its own that has only `room` bytes free, in whole pages.
void limitDisk(const std::string& directory, size_t room);

} // namespace rized::test
