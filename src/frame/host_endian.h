// The host's byte order as the driver reports it, and the conversions of whole blocks.
// Code that decodes fields by value, through ByteReader, needs none of this.
#pragma once

#include "base/bytes.h"

#include <cstdint>

namespace rized {

/// 1 on a big-endian host, 0 on a little-endian one. Written only at start-up.
extern uint32_t gHostEndian;

/// Copies the whole words that both blocks hold, each with its bytes reversed. The blocks may be the same.
void SwapDataBlock(ByteSpan destination, ByteView source);

/// Copies at most the 18 bytes of fixed-format sense data, with its two 32-bit fields in host order.
void SwapScsiSenseBlock(ByteSpan destination, ByteView source);

} // namespace rized
