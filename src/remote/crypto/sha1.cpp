// SHA-1 of FIPS 180.
#include "remote/crypto/sha1.h"

#include "remote/crypto/sha1_instructions.h"

#include <cstring>

namespace rized {

// Other processors have no SHA-1 instructions.
#if !defined(__x86_64__) && !defined(__aarch64__)
sha1::Compress sha1::instructionCompress()
{
    return nullptr;
}
#endif

namespace {

constexpr Sha1::State kInitialState{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// The round's logical function plus its constant.
constexpr uint32_t mix(size_t round, uint32_t b, uint32_t c, uint32_t d)
{
    // Rounds 0 to 79 give indexes 0 to 3. The second and fourth functions are the same XOR and
    // differ only in this constant, so they share the default case.
    const uint32_t constant = sha1::kRoundConstants[round / sha1::kRoundsPerFunction];
    switch (round / sha1::kRoundsPerFunction) {
    case 0:
        // Takes the bits of c where b is set and those of d elsewhere.
        return (d ^ (b & (c ^ d))) + constant;
    case 2:
        return ((b & c) | (d & (b | c))) + constant;
    default:
        return (b ^ c ^ d) + constant;
    }
}

void compressBlock(Sha1::State& state, ByteView block)
{
    // Only the last 16 words of the message schedule are ever needed.
    std::array<uint32_t, 16> schedule{};
    std::memcpy(schedule.data(), block.data(), Sha1::kBlockSize);
    auto [a, b, c, d, e] = state;

#pragma GCC unroll 80
    for (size_t round = 0; round < 80; ++round) {
        // Until it is overwritten below, this slot holds the word from 16 rounds ago: round 16
        // combines slots 13, 8, 2 and 0.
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
    state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d, state[4] + e};
}

void compressPortably(Sha1::State& state, ByteView blocks)
{
    // The size must be a multiple of the block size; with a shorter tail, subspan would run past
    // the end.
    for (size_t at = 0; at < blocks.size(); at += Sha1::kBlockSize)
        compressBlock(state, blocks.subspan(at, Sha1::kBlockSize));
}

sha1::Compress instructionsIfAny()
{
    // Asked once: the processor does not change under a running program.
    static const sha1::Compress compress = sha1::instructionCompress();
    return compress;
}

} // namespace

Sha1::Sha1() : Sha1{Sha1Engine::Instructions} {}

Sha1::Sha1(Sha1Engine engine)
    : compress_{engine == Sha1Engine::Instructions && instructionsIfAny() != nullptr ? instructionsIfAny()
                                                                                     : compressPortably},
      state_{kInitialState}
{
}

bool Sha1::hasEngine(Sha1Engine engine)
{
    return engine == Sha1Engine::Portable || instructionsIfAny() != nullptr;
}

// Whole blocks are compressed where they lie, so that only the ends of each piece are copied.
void Sha1::update(ByteView data)
{
    // The total length also tells how full pending_ is. With 60 bytes held, a piece of 10 gives 4
    // to complete the block and leaves 6 to be held for the next call.
    const size_t held = length_ % kBlockSize;
    length_ += data.size();
    if (held != 0) {
        const size_t taken = copyBytes(ByteSpan{pending_}.subspan(held), data);
        data = data.subspan(taken);
        // The piece ended inside the block, so there is nothing to compress yet.
        if (held + taken < kBlockSize)
            return;
        compress_(state_, pending_);
    }
    const size_t whole = data.size() - data.size() % kBlockSize;
    if (whole != 0)
        compress_(state_, data.first(whole));
    copyBytes(pending_, data.subspan(whole));
}

Sha1Digest Sha1::finish()
{
    std::array<uint8_t, 8> bitCount{};
    // Must be taken before the padding goes in, as update adds to length_.
    ByteWriter{bitCount, ByteOrder::Big}.u64(length_ * 8);

    static constexpr std::array<uint8_t, kBlockSize> kPadding{0x80};
    // The padding is 1 to 64 bytes, so that the 8-byte count after it ends a block: a message of 3
    // bytes gets 53, one of 55 gets 1 and one of 56 gets 64.
    update(ByteView{kPadding}.first(kBlockSize - (length_ + bitCount.size()) % kBlockSize));
    update(bitCount);

    Sha1Digest digest{};
    ByteWriter writer{digest, ByteOrder::Big};
    for (const uint32_t word : state_)
        writer.u32(word);
    // Without this reset the next message would continue from this one.
    state_ = kInitialState;
    pending_ = {};
    length_ = 0;
    return digest;
}

} // namespace rized
