// The compression function of SHA-1 on the processor's own instructions.
#pragma once

#include "remote/crypto/sha1.h"

namespace rized::sha1 {

// Null when the processor, or this build's target, has no such instructions.
using Compress = void (*)(Sha1::State& state, ByteView blocks);
Compress instructionCompress();

} // namespace rized::sha1
