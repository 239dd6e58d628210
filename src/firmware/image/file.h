// Firmware files: what their names say, and their bytes.
#pragma once

#include "base/bytes.h"
#include "base/whole_file.h"

#include <rized/types.h>

#include <string>
#include <string_view>

namespace rized {

enum class FileKind { Other = 0, All = 1, Dwc = 2, Bwc = 3, Fwc = 4, Prg = 5, Ufi = 10, Grp = 14 };

enum class ChecksumKind {
    Words = 1, ///< a checksum word follows each AIF image
    None = 2,
};

/// Names of 4 to 255 characters are accepted.
bool isUsableFileName(std::string_view name);

/// By the extension, which is all lower or all upper case.
FileKind fileKindOf(std::string_view name);
ChecksumKind GetFileChecksumType(std::string_view name);

/// A file read whole, once: whatever happens to it on disk, the bytes that were checked are the bytes that are written.
class ImageFile {
public:
    explicit ImageFile(const std::string& path);

    /// RM_STATUS_OK; kFileOpenFailed, also for a link that root did not make or anything else but a regular file; or
    /// kFileReadFailed, also for a file larger than kMostReadWhole or one that changes size while it is read.
    RM_STATUS status() const { return status_; }

    /// Empty after a failure.
    ByteView bytes() const { return content_.bytes(); }

private:
    RM_STATUS read(const std::string& path);

    FileContent content_;
    RM_STATUS status_;
};

/// Offsets into a file are sums of its 32-bit fields, so they have 64 bits and never wrap.
inline ByteReader imageReader(ByteView file)
{
    static_assert(sizeof(size_t) >= sizeof(uint64_t));
    return {file, ByteOrder::Big};
}

} // namespace rized
