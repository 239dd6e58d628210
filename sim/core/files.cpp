// Files in the sandbox.
#include "core/files.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sim {
namespace {

// Reads and writes files by path with plain system calls. The writers all end in store() and
// differ only in open flags and offset, so they share its making of directories and its
// exceptions. The readers do not throw when a file cannot be opened: readFile returns nothing, and
// readFileAt leaves the caller's buffer alone.
void store(const std::string& path, int flags, size_t offset, std::string_view content)
{
    const auto open = [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644); };
    int file = open();
    if (file < 0 && errno == ENOENT) {
        std::filesystem::create_directories(std::filesystem::path{path}.parent_path());
        file = open();
    }
    if (file < 0)
        throw std::system_error{errno, std::generic_category(), path};

    const bool whole = content.empty() || ::pwrite(file, content.data(), content.size(), static_cast<off_t>(offset)) ==
                                              std::ssize(content);
    ::close(file);
    if (!whole)
        throw std::system_error{ENOSPC, std::generic_category(), path};
}

} // namespace

std::optional<std::string> readFile(const std::string& path)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;

    std::string content;
    char block[16384];
    // Reads until the end instead of asking for the size first, because files under /proc report a
    // size of zero.
    for (ssize_t count = 0; (count = ::read(file, block, sizeof block)) > 0;)
        content.append(block, static_cast<size_t>(count));
    ::close(file);
    return content;
}

void readFileAt(const std::string& path, size_t offset, std::span<uint8_t> room)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return;
    [[maybe_unused]] const ssize_t count = ::pread(file, room.data(), room.size(), static_cast<off_t>(offset));
    ::close(file);
}

void writeFile(const std::string& path, std::string_view content)
{
    store(path, O_TRUNC, 0, content);
}

void writeFileAt(const std::string& path, size_t offset, std::string_view content)
{
    // Without O_TRUNC the bytes around the written range survive. A write beyond the end leaves a
    // gap that reads as zeros.
    store(path, 0, offset, content);
}

void appendToFile(const std::string& path, std::string_view content)
{
    // With O_APPEND, Linux writes at the end whatever offset pwrite gets, so the 0 overwrites
    // nothing.
    store(path, O_APPEND, 0, content);
}

void writeScript(const std::string& path, std::string_view body)
{
    writeFile(path, "#!/bin/sh\n" + std::string{body} + "\n");
    ::chmod(path.c_str(), 0755);
}

} // namespace sim
