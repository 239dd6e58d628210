// The DES block cipher of FIPS 46-3. The tables are the standard's own, which count bits from 1 at the top.
#include "remote/crypto/des.h"

#include <algorithm>
#include <bit>
#include <span>

namespace rized {
namespace {

// clang-format off
constexpr std::array<uint8_t, 64> kInitialPermutation{
    58, 50, 42, 34, 26, 18, 10,  2, 60, 52, 44, 36, 28, 20, 12,  4,
    62, 54, 46, 38, 30, 22, 14,  6, 64, 56, 48, 40, 32, 24, 16,  8,
    57, 49, 41, 33, 25, 17,  9,  1, 59, 51, 43, 35, 27, 19, 11,  3,
    61, 53, 45, 37, 29, 21, 13,  5, 63, 55, 47, 39, 31, 23, 15,  7,
};

constexpr std::array<uint8_t, 32> kRoundPermutation{
    16,  7, 20, 21, 29, 12, 28, 17,  1, 15, 23, 26,  5, 18, 31, 10,
     2,  8, 24, 14, 32, 27,  3,  9, 19, 13, 30,  6, 22, 11,  4, 25,
};

// Bits 8, 16 and so on to 64, the lowest of each key byte, do not appear, so they have no effect
// on the cipher. The first 28 entries make the upper key half, the rest the lower.
constexpr std::array<uint8_t, 56> kPermutedChoice1{
    57, 49, 41, 33, 25, 17,  9,  1, 58, 50, 42, 34, 26, 18,
    10,  2, 59, 51, 43, 35, 27, 19, 11,  3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15,  7, 62, 54, 46, 38, 30, 22,
    14,  6, 61, 53, 45, 37, 29, 21, 13,  5, 28, 20, 12,  4,
};

// Takes 48 of the 56 bits. The first 24 entries come from the upper half and feed the first four
// S-boxes, the others from the lower half.
constexpr std::array<uint8_t, 48> kPermutedChoice2{
    14, 17, 11, 24,  1,  5,  3, 28, 15,  6, 21, 10,
    23, 19, 12,  4, 26,  8, 16,  7, 27, 20, 13,  2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32,
};

// The counts add up to 28, so both halves are back at their starting position after the last
// round.
constexpr std::array<uint8_t, 16> kKeyRotations{
     1,  1,  2,  2,  2,  2,  2,  2,  1,  2,  2,  2,  2,  2,  2,  1,
};

constexpr std::array<std::array<uint8_t, 64>, 8> kSBoxes{{
    {14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7,
      0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8,
      4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0,
     15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13},
    {15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10,
      3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5,
      0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15,
     13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9},
    {10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8,
     13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1,
     13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7,
      1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12},
    { 7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15,
     13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9,
     10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4,
      3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14},
    { 2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9,
     14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6,
      4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14,
     11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3},
    {12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11,
     10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8,
      9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6,
      4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13},
    { 4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1,
     13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6,
      1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2,
      6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12},
    {13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7,
      1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2,
      7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8,
      2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11},
}};
// clang-format on

constexpr uint64_t permute(uint64_t input, unsigned inputBits, std::span<const uint8_t> table)
{
    // Builds the output from its top bit down. Positions count from 1 at the top of an input that
    // is inputBits wide, so position 58 of 64 is read with a shift of 6. A position outside 1 to
    // inputBits would give a wrong shift count.
    uint64_t output = 0;
    for (const uint8_t position : table)
        output = output << 1U | (input >> (inputBits - position) & 1U);
    return output;
}

// Inverts the initial permutation: its first entry is 58, so entry 58 here is 1.
constexpr auto kFinalPermutation = [] {
    std::array<uint8_t, 64> inverse{};
    for (size_t i = 0; i < inverse.size(); ++i)
        inverse[kInitialPermutation[i] - 1U] = static_cast<uint8_t>(i + 1);
    return inverse;
}();

// Each S-box with the round permutation applied to its output, indexed by the six input bits.
constexpr auto kPermutedSBoxes = [] {
    std::array<std::array<uint32_t, 64>, 8> tables{};
    for (size_t box = 0; box < tables.size(); ++box) {
        for (size_t input = 0; input < 64; ++input) {
            // The outer two of the six bits choose the row, the middle four the column. Input 27,
            // binary 011011, gives row 1 and column 13, which is 5 in the first box.
            const size_t row = (input >> 4U & 2U) | (input & 1U);
            const size_t column = input >> 1U & 0xFU;
            // Each box has its own four bits of the word, the first box the top ones. As they do
            // not overlap, permuting each box alone and joining the results with OR equals
            // permuting the joined word.
            const uint64_t output = uint64_t{kSBoxes[box][row * 16 + column]} << (28 - 4 * box);
            tables[box][input] = static_cast<uint32_t>(permute(output, 32, kRoundPermutation));
        }
    }
    return tables;
}();

uint32_t cipherFunction(uint32_t half, uint64_t roundKey)
{
    uint32_t output = 0;
    for (unsigned box = 0; box < kPermutedSBoxes.size(); ++box) {
        // The expansion gives each box its own four bits and their two neighbours.
        const uint32_t expanded = std::rotl(half, static_cast<int>(4 * box + 5));
        // The shift binds tighter than the XOR: the first box takes the top six of the 48 key
        // bits, the last box the lowest six. The rotation count reaches 33 for the last box, which
        // std::rotl takes as 1.
        output |= kPermutedSBoxes[box][(expanded ^ roundKey >> (42 - 6 * box)) & 0x3FU];
    }
    return output;
}

constexpr unsigned kKeyHalfBits = 28;
constexpr uint64_t kKeyHalfMask = (uint64_t{1} << kKeyHalfBits) - 1;

uint64_t rotateKeyHalf(uint64_t half, unsigned count)
{
    // The half must have no bits above its 28, or the right shift would bring them in. 0x8000001
    // rotated by 1 gives 0x0000003: the top bit returns at the bottom and the mask drops its
    // shifted copy.
    return (half << count | half >> (kKeyHalfBits - count)) & kKeyHalfMask;
}

} // namespace

Des::Des(uint64_t key, CipherDirection direction)
{
    const uint64_t chosen = permute(key, 64, kPermutedChoice1);
    uint64_t upper = chosen >> kKeyHalfBits;
    uint64_t lower = chosen & kKeyHalfMask;
    // The rotations accumulate: each round turns the halves that the round before left.
    for (size_t round = 0; round < roundKeys_.size(); ++round) {
        upper = rotateKeyHalf(upper, kKeyRotations[round]);
        lower = rotateKeyHalf(lower, kKeyRotations[round]);
        roundKeys_[round] = permute(upper << kKeyHalfBits | lower, 2 * kKeyHalfBits, kPermutedChoice2);
    }
    // Decryption is the same rounds with the keys in reverse order, so apply needs no direction.
    if (direction == CipherDirection::Decrypt)
        std::ranges::reverse(roundKeys_);
}

uint64_t Des::apply(uint64_t block) const
{
    const uint64_t permuted = permute(block, 64, kInitialPermutation);
    auto left = static_cast<uint32_t>(permuted >> 32U);
    auto right = static_cast<uint32_t>(permuted);
    for (const uint64_t roundKey : roundKeys_) {
        left ^= cipherFunction(right, roundKey);
        std::swap(left, right);
    }
    // The loop swaps after the last round too. Joining right before left undoes that swap, without
    // which the reversed keys would not decrypt.
    return permute(uint64_t{right} << 32U | left, 64, kFinalPermutation);
}

} // namespace rized
