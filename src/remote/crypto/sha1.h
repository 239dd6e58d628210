// SHA-1 of FIPS 180.
#pragma once

#include "base/bytes.h"

#include <array>

namespace rized {

using Sha1Digest = std::array<uint8_t, 20>;

class Sha1 {
public:
    void update(ByteView data);

    // Gives the digest and starts a new message.
    Sha1Digest finish();

private:
    static constexpr size_t kBlockSize = 64;

    void compress(std::span<const uint8_t, kBlockSize> block);

    std::array<uint32_t, 5> state_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::array<uint8_t, kBlockSize> pending_{};
    uint64_t length_ = 0;
};

} // namespace rized
