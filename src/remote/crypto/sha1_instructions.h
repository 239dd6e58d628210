// The compression function of SHA-1 on the processor's own instructions, and the numbers that every compression
// function shares.
#pragma once

#include "remote/crypto/sha1.h"

namespace rized::sha1 {

// A block takes 80 rounds: four round functions, each with its constant, for 20 rounds in a row.
constexpr size_t kRoundsPerFunction = 20;
constexpr std::array<uint32_t, 4> kRoundConstants{0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

// The processors' instructions take four rounds at a time: twenty groups of four, five to each round function.
constexpr size_t kGroups = 20;
constexpr size_t kGroupsPerFunction = kRoundsPerFunction / 4;

// Null when the processor, or this build's target, has no such instructions.
using Compress = void (*)(Sha1::State& state, ByteView blocks);
Compress instructionCompress();

} // namespace rized::sha1
