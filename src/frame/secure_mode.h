// Whether secure management is on in this process.
#pragma once

#include <atomic>

namespace rized {

/// Off until the hosting process calls SM_Init, which is its only writer.
inline std::atomic<bool> gSecureEnabled{false};

inline bool getSecureEnabled()
{
    return gSecureEnabled;
}

} // namespace rized
