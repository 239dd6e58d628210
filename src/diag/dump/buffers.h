// Buffers whose size the adapter dictates. One that cannot be had costs the dump a part, and not the rest.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace rized {

template <typename T>
[[nodiscard]] bool tryResize(std::vector<T>& buffer, size_t count)
{
    try {
        buffer.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace rized
