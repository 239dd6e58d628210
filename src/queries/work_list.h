// The lists of the HBA API: a count, and then as many entries as the allocation has room for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

namespace rized {

struct FreeMemory {
    void operator()(void* memory) const { std::free(memory); }
};

template <typename T>
using ZeroedMemory = std::unique_ptr<T, FreeMemory>;

/// Null when there is no memory. Counts come from callers, and pages that nobody writes to cost nothing this way.
template <typename T>
ZeroedMemory<T> allocateZeroed(size_t bytes)
{
    return ZeroedMemory<T>{static_cast<T*>(std::calloc(bytes, 1))};
}

/// As many entries as the list's count says.
template <typename List>
auto entriesOf(List& list)
{
    return std::span{static_cast<std::decay_t<decltype((list.entry))>>(list.entry), list.NumberOfEntries};
}

/// A zeroed list whose count starts as its room.
template <typename List>
class WorkList {
public:
    explicit WorkList(uint32_t room)
        : list_{allocateZeroed<List>(sizeof(List) + size_t{room} * sizeof(List::entry))}, room_{room}
    {
        if (!list_)
            throw std::bad_alloc{};
        list_->NumberOfEntries = room;
    }

    List* get() { return list_.get(); }

    /// What the HBA API left in the count, which may be more than the room.
    uint32_t count() const { return list_->NumberOfEntries; }

    auto entries() { return entriesOf(*list_).first(std::min(count(), room_)); }

private:
    ZeroedMemory<List> list_;
    uint32_t room_;
};

} // namespace rized
