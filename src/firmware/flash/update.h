// Choosing the download that suits a file and an adapter, and trying again where making room can help.
#pragma once

#include <rized/types.h>

#include <string>

namespace rized {

/// Writes the file, and does not reset the adapter. Besides the result words of each kind of download it gives
/// kFileOpenFailed, kFlashFull, kSignatureRefused, kImageNotSigned, and after a good download of signed images the
/// answer of ZeroizeSecurityData.
RM_STATUS UpdateJorundeFirmware(uint32_t board, const std::string& path);

} // namespace rized
