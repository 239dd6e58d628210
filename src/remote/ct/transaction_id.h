// The numbering of outgoing management commands.
#pragma once

#include <atomic>
#include <cstdint>

namespace rized {

/// The id that the next command gets.
inline std::atomic<uint32_t> gTransactionId{1};

inline void resetTransactionId()
{
    gTransactionId = 1;
}

} // namespace rized
