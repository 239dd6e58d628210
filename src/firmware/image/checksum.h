// The checksum of PRG and AIF images: each word is folded in after a rotation, and a sound stretch gives 0.
#pragma once

#include "base/bytes.h"

namespace rized {

uint32_t ValidateChecksum(std::span<const uint32_t> words);

/// The checksum of the whole words among `length` bytes from `offset`, or kChecksumPastEnd.
uint32_t ValidateFileChecksum(ByteView file, uint64_t offset, uint64_t length);

} // namespace rized
