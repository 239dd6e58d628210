// Reading into memory, whole, a file that a caller named: within a bound, so that a stray file, a sparse one above
// all, can neither fill root's memory nor hold the caller while it is read.
#pragma once

#include "base/bytes.h"
#include "base/descriptor.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace rized {

// Many times any adapter's flash, and far more than any file that the library reads whole.
inline constexpr uint64_t kMostReadWhole = uint64_t{256} << 20U;

// What was read of a file, in room that is not cleared first, as an image may be hundreds of megabytes.
class FileContent {
public:
    FileContent() = default;
    FileContent(std::unique_ptr<uint8_t[]> bytes, size_t size) : bytes_{std::move(bytes)}, size_{size} {}

    ByteView bytes() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_ = 0;
};

// The bytes of the regular file, from its start, of the size that it has when it is looked at. A file larger than
// kMostReadWhole fails with EFBIG before room is made for it or any of it is read; one for which there is no room,
// with ENOMEM; anything but a regular file with EINVAL. A file that does not hold that size once it has been read,
// because it was cut short or grew meanwhile, fails with EIO: part of a file, or the start of one that is still being
// written, is never taken for the whole.
std::optional<FileContent> readWholeFile(const Descriptor& file);

} // namespace rized
