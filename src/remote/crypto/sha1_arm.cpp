// The compression function of SHA-1 on the SHA1 instructions of Armv8.
#include "remote/crypto/sha1_instructions.h"

#if defined(__aarch64__)

#include <arm_neon.h>
#include <sys/auxv.h>
#include <utility>

namespace rized::sha1 {
namespace {

// A lane for each of A to D, A first; E apart.
struct Lanes {
    uint32x4_t abcd;
    uint32_t e;
    // The last four groups' message words, each in the slot of its group modulo 4. (In a std::array the vector
    // type would lose its alignment.)
    uint32x4_t words[4];
};

template <size_t kGroup>
[[gnu::target("+crypto"), gnu::always_inline]] inline void fourRounds(Lanes& lanes, const uint8_t* block)
{
    uint32x4_t& words = lanes.words[kGroup % 4];
    if constexpr (kGroup < 4) {
        // The message is big-endian.
        words = vreinterpretq_u32_u8(vrev32q_u8(vld1q_u8(block + kGroup * 16)));
    } else {
        const uint32x4_t mixed = vsha1su0q_u32(words, lanes.words[(kGroup + 1) % 4], lanes.words[(kGroup + 2) % 4]);
        words = vsha1su1q_u32(mixed, lanes.words[(kGroup + 3) % 4]);
    }
    const uint32x4_t withConstant = vaddq_u32(words, vdupq_n_u32(kRoundConstants[kGroup / kGroupsPerFunction]));
    const uint32_t nextE = vsha1h_u32(vgetq_lane_u32(lanes.abcd, 0));
    if constexpr (kGroup / kGroupsPerFunction == 0)
        lanes.abcd = vsha1cq_u32(lanes.abcd, lanes.e, withConstant);
    else if constexpr (kGroup / kGroupsPerFunction == 2)
        lanes.abcd = vsha1mq_u32(lanes.abcd, lanes.e, withConstant);
    else
        lanes.abcd = vsha1pq_u32(lanes.abcd, lanes.e, withConstant);
    lanes.e = nextE;
}

template <size_t... kGroup>
[[gnu::target("+crypto"), gnu::always_inline]] inline void allRounds(Lanes& lanes, const uint8_t* block,
                                                                     std::index_sequence<kGroup...>)
{
    (fourRounds<kGroup>(lanes, block), ...);
}

[[gnu::target("+crypto")]] void compressWithSha1Instructions(Sha1::State& state, ByteView blocks)
{
    Lanes lanes{};
    lanes.abcd = vld1q_u32(state.data());
    lanes.e = state[4];
    for (size_t at = 0; at < blocks.size(); at += Sha1::kBlockSize) {
        const uint32x4_t abcd = lanes.abcd;
        const uint32_t e = lanes.e;
        allRounds(lanes, blocks.subspan(at, Sha1::kBlockSize).data(), std::make_index_sequence<kGroups>{});
        lanes.abcd = vaddq_u32(lanes.abcd, abcd);
        lanes.e += e;
    }
    vst1q_u32(state.data(), lanes.abcd);
    state[4] = lanes.e;
}

} // namespace

Compress instructionCompress()
{
#if defined(__ARM_FEATURE_SHA2) || defined(__ARM_FEATURE_CRYPTO)
    const bool has = true; // the build's target already has them
#else
    const bool has = (::getauxval(AT_HWCAP) & HWCAP_SHA1) != 0;
#endif
    return has ? compressWithSha1Instructions : nullptr;
}

} // namespace rized::sha1

#endif
