// Owners of file descriptors and C streams.
#pragma once

#include "base/bytes.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>

namespace rized {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int number) : number_{number} {}
    Descriptor(Descriptor&& other) noexcept : number_{other.release()} {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();

    // As open(2), but never inherited by a program that the process starts. On failure errno tells why.
    static Descriptor open(const std::string& path, int flags, mode_t mode = 0);

    explicit operator bool() const { return number_ >= 0; }
    int get() const { return number_; }
    int release() { return std::exchange(number_, -1); }

    // False when the system reports that earlier writes were lost.
    bool close();

    // Fills the room, or stops at the end of the file, and returns the count. Nothing on an error.
    std::optional<size_t> read(ByteSpan room) const;
    std::optional<size_t> readAt(uint64_t offset, ByteSpan room) const;
    std::optional<std::string> readToEnd() const;

    [[nodiscard]] bool writeAll(ByteView data) const;

private:
    int number_ = -1;
};

struct StreamCloser {
    void operator()(FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<FILE, StreamCloser>;

// As fopen(3), but never inherited by a program that the process starts.
Stream openStream(const std::string& path, std::string_view mode);

// False when the close, or any earlier write to the stream, failed.
[[nodiscard]] bool closeStream(Stream stream);

} // namespace rized
