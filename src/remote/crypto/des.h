// The DES block cipher of FIPS 46-3.
#pragma once

#include <array>
#include <cstdint>

namespace rized {

enum class CipherDirection { Encrypt, Decrypt };

// One key, scheduled for one direction. Keys and blocks are their eight bytes read as a big-endian number.
class Des {
public:
    Des(uint64_t key, CipherDirection direction);

    uint64_t apply(uint64_t block) const;

private:
    std::array<uint64_t, 16> roundKeys_{};
};

} // namespace rized
