// What the steps of one download to a JXI-3 adapter share.
#pragma once

#include "firmware/check/compatibility.h"

namespace rized {

/// The caller holds the port's semaphore for as long as it lives.
struct DownloadJob {
    uint32_t board;
    ImageTarget target;
    ByteView file;
    FileKind kind;
    ChecksumKind checksums;
    /// A signed image was met, so the adapter's security data are to be erased after a good download.
    bool zeroize = false;
};

/// A program is checked and written, or, ahead of a write of the whole area that holds it, only checked and recorded.
enum class Pass { CheckOnly, Write };

} // namespace rized
