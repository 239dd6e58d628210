// The checks of an AIF file for an adapter with load areas. Download and verification both begin with them.
#pragma once

#include "firmware/check/compatibility.h"

namespace rized {

/// Checks every image of the file, and the checksum over the whole of an .all file.
///
/// Gives kWrongAdapter, kImageNotSigned, kChecksumMismatch, or kEndOfFile for a header that is cut short.
/// `fVerified` receives what the VPD said about the last image or program looked at.
RM_STATUS CheckKelvashImageFile(const ImageTarget& target, ByteView file, FileKind kind, ChecksumKind checksums,
                                VpdMatch& fVerified);

/// Checks one image, and the programs inside a DWC image.
RM_STATUS CheckAbsImageFile(const ImageTarget& target, ByteView file, const AifImage& image, VpdMatch& fVerified);

} // namespace rized
