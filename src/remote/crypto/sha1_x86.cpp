// The compression function of SHA-1 on the SHA extensions of x86 (SHA-NI).
#include "remote/crypto/sha1_instructions.h"

#if defined(__x86_64__)

#include <cpuid.h>
#include <immintrin.h>
#include <utility>

namespace rized::sha1 {
namespace {

// Each group of four rounds takes a vector of four message words and gives the next. The instructions keep A in the
// highest lane, then B, C and D, and E in the highest lane of a vector of its own.
struct Lanes {
    __m128i abcd;
    __m128i e;
    __m128i started; // the A to D that the last group started from, which holds the next group's E
    // The last four groups' message words, each in the slot of its group modulo 4. (In a std::array the vector
    // type would lose its alignment.)
    __m128i words[4];
};

template <size_t kGroup>
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void fourRounds(Lanes& lanes, const uint8_t* block)
{
    __m128i& words = lanes.words[kGroup % 4];
    if constexpr (kGroup < 4) {
        // The message is big-endian, and the first of its words goes into the highest lane.
        const __m128i reversed = _mm_set_epi64x(0x0001020304050607, 0x08090A0B0C0D0E0F);
        words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + kGroup * 16)), reversed);
    } else {
        const __m128i mixed = _mm_sha1msg1_epu32(words, lanes.words[(kGroup + 1) % 4]);
        words = _mm_sha1msg2_epu32(_mm_xor_si128(mixed, lanes.words[(kGroup + 2) % 4]), lanes.words[(kGroup + 3) % 4]);
    }
    __m128i withE;
    if constexpr (kGroup == 0)
        withE = _mm_add_epi32(lanes.e, words);
    else
        withE = _mm_sha1nexte_epu32(lanes.started, words);
    lanes.started = lanes.abcd;
    lanes.abcd = _mm_sha1rnds4_epu32(lanes.abcd, withE, kGroup / kGroupsPerFunction);
}

template <size_t... kGroup>
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void allRounds(Lanes& lanes, const uint8_t* block,
                                                                        std::index_sequence<kGroup...>)
{
    (fourRounds<kGroup>(lanes, block), ...);
}

[[gnu::target("sha,sse4.1")]] void compressWithShaNi(Sha1::State& state, ByteView blocks)
{
    Lanes lanes{};
    lanes.abcd = _mm_set_epi32(static_cast<int>(state[0]), static_cast<int>(state[1]), static_cast<int>(state[2]),
                               static_cast<int>(state[3]));
    lanes.e = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (size_t at = 0; at < blocks.size(); at += Sha1::kBlockSize) {
        const __m128i abcd = lanes.abcd;
        const __m128i e = lanes.e;
        allRounds(lanes, blocks.subspan(at, Sha1::kBlockSize).data(), std::make_index_sequence<kGroups>{});
        lanes.abcd = _mm_add_epi32(lanes.abcd, abcd);
        lanes.e = _mm_sha1nexte_epu32(lanes.started, e);
    }
    state = {static_cast<uint32_t>(_mm_extract_epi32(lanes.abcd, 3)),
             static_cast<uint32_t>(_mm_extract_epi32(lanes.abcd, 2)),
             static_cast<uint32_t>(_mm_extract_epi32(lanes.abcd, 1)),
             static_cast<uint32_t>(_mm_extract_epi32(lanes.abcd, 0)),
             static_cast<uint32_t>(_mm_extract_epi32(lanes.e, 3))};
}

} // namespace

Compress instructionCompress()
{
    // The registers that a leaf of cpuid fills: eax, ebx, ecx and edx.
    std::array<unsigned, 4> features{};
    std::array<unsigned, 4> extended{};
    const bool has = __get_cpuid(1, &features[0], &features[1], &features[2], &features[3]) &&
                     __get_cpuid_count(7, 0, &extended[0], &extended[1], &extended[2], &extended[3]) &&
                     (features[2] & bit_SSSE3) != 0 && (features[2] & bit_SSE4_1) != 0 && (extended[1] & bit_SHA) != 0;
    return has ? compressWithShaNi : nullptr;
}

} // namespace rized::sha1

#endif
