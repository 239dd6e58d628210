// SHA-1 of FIPS 180.
#include "remote/crypto/sha1.h"

#include <cstring>

namespace rized {
namespace {

// The round's logical function plus its constant.
constexpr uint32_t mix(size_t round, uint32_t b, uint32_t c, uint32_t d)
{
    if (round < 20)
        return (d ^ (b & (c ^ d))) + 0x5A827999;
    if (round < 40)
        return (b ^ c ^ d) + 0x6ED9EBA1;
    if (round < 60)
        return ((b & c) | (d & (b | c))) + 0x8F1BBCDC;
    return (b ^ c ^ d) + 0xCA62C1D6;
}

} // namespace

void Sha1::compress(std::span<const uint8_t, kBlockSize> block)
{
    // Only the last 16 words of the message schedule are ever needed.
    std::array<uint32_t, 16> schedule{};
    std::memcpy(schedule.data(), block.data(), kBlockSize);
    auto [a, b, c, d, e] = state_;

#pragma GCC unroll 80
    for (size_t round = 0; round < 80; ++round) {
        uint32_t& word = schedule[round % 16];
        if (round >= 16)
            word = std::rotl(
                schedule[(round - 3) % 16] ^ schedule[(round - 8) % 16] ^ schedule[(round - 14) % 16] ^ word, 1);
        else if (!kHostIsBigEndian)
            word = byteSwap(word);

        const uint32_t next = e + word + mix(round, b, c, d) + std::rotl(a, 5);
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    state_ = {state_[0] + a, state_[1] + b, state_[2] + c, state_[3] + d, state_[4] + e};
}

void Sha1::update(ByteView data)
{
    while (!data.empty()) {
        const size_t taken = copyBytes(ByteSpan{pending_}.subspan(length_ % kBlockSize), data);
        data = data.subspan(taken);
        length_ += taken;
        if (length_ % kBlockSize == 0)
            compress(pending_);
    }
}

Sha1Digest Sha1::finish()
{
    std::array<uint8_t, 8> bitCount{};
    ByteWriter{bitCount, ByteOrder::Big}.u64(length_ * 8);

    static constexpr std::array<uint8_t, kBlockSize> kPadding{0x80};
    update(ByteView{kPadding}.first(kBlockSize - (length_ + bitCount.size()) % kBlockSize));
    update(bitCount);

    Sha1Digest digest{};
    ByteWriter writer{digest, ByteOrder::Big};
    for (const uint32_t word : state_)
        writer.u32(word);
    *this = {};
    return digest;
}

} // namespace rized
