// The version that the library reports to callers, to peers and in its log.
#pragma once

#include "base/text.h"

#include <cstdint>
#include <string>

namespace rized {

struct LibraryVersion {
    uint32_t major;
    uint32_t minor;
    uint32_t build;
    uint32_t revision;

    std::string text() const { return formatText("%u.%u.%u.%u", major, minor, build, revision); }
};

inline constexpr LibraryVersion kLibraryVersion{10, 0, 727, 65};

} // namespace rized
