// The checksum of PRG and AIF images.
#include "firmware/image/checksum.h"

#include "firmware/image/file.h"
#include "firmware/results.h"

#include <array>
#include <bit>

namespace rized {
namespace {

constexpr uint32_t kSeed = 0xAAAAAAAA;

/// 32 rotations by one bit bring a word back to where it was.
constexpr size_t kRoundSize = 32 * sizeof(uint32_t);

uint32_t fold(uint32_t sum, uint32_t word)
{
    return std::rotl(sum, 1) ^ word;
}

uint32_t foldWords(uint32_t sum, ByteView bytes)
{
    for (ByteReader reader = imageReader(bytes); reader.remaining() >= sizeof(uint32_t);)
        sum = fold(sum, reader.u32());
    return sum;
}

} // namespace

uint32_t ValidateChecksum(std::span<const uint32_t> words)
{
    uint32_t sum = kSeed;
    for (const uint32_t word : words)
        sum = fold(sum, word);
    return std::rotl(sum, 1);
}

uint32_t ValidateFileChecksum(ByteView file, uint64_t offset, uint64_t length)
{
    const ByteReader reader = imageReader(file);
    ByteView rest = reader.bytesAt(offset, length - length % sizeof(uint32_t));
    if (!reader.ok())
        return kChecksumPastEnd;

    // Words that lie whole rounds apart end up rotated alike, so the rounds can be merged first, at memory speed.
    std::array<uint8_t, kRoundSize> merged{};
    for (; rest.size() >= kRoundSize; rest = rest.subspan(kRoundSize)) {
        for (size_t i = 0; i < kRoundSize; ++i)
            merged[i] ^= rest[i];
    }
    return std::rotl(foldWords(foldWords(kSeed, merged), rest), 1);
}

} // namespace rized
