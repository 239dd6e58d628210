// SHA-1 of FIPS 180.
#pragma once

#include "base/bytes.h"

#include <array>

namespace rized {

using Sha1Digest = std::array<uint8_t, 20>;

// What compresses the blocks. Each gives the same digest; the processor's own instructions are several times faster.
enum class Sha1Engine {
    Portable,
    Instructions, // SHA-NI on x86, the SHA1 instructions of Armv8
};

class Sha1 {
public:
    using State = std::array<uint32_t, 5>;
    static constexpr size_t kBlockSize = 64;

    // With the fastest engine that this processor has.
    Sha1();
    // An engine that the processor lacks gives the portable one.
    explicit Sha1(Sha1Engine engine);

    static bool hasEngine(Sha1Engine engine);

    void update(ByteView data);

    // Gives the digest and starts a new message.
    Sha1Digest finish();

private:
    // Takes whole blocks.
    using Compress = void (*)(State& state, ByteView blocks);

    Compress compress_;
    State state_{};
    std::array<uint8_t, kBlockSize> pending_{};
    uint64_t length_ = 0;
};

} // namespace rized
