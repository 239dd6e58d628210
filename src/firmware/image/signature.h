// The trailer of a signed image. The adapter checks the signature itself; the host only reads which key it needs.
#pragma once

#include "firmware/image/aif.h"

#include <rized/types.h>

#include <string_view>

namespace rized {

/// The key that an image is signed for, or why it names none.
struct ImageSignature {
    /// kImageNotSigned; kFileReadFailed when the trailer would begin before the data; kEndOfFile.
    RM_STATUS status;
    /// At most 152 characters. Points into the file.
    std::string_view kekId = {};
};

ImageSignature signatureOfAwc(ByteView file, const AifImage& image);
ImageSignature signatureOfFwc(ByteView file, const AifImage& image);
ImageSignature signatureOfPrg(ByteView file, const PrgImage& image);

} // namespace rized
