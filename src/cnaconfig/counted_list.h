// The lists of the public interface that have a `count` (the room on entry, the number on return) and then `entry`.
#pragma once

#include <rized/status.h>
#include <rized/types.h>

#include <algorithm>
#include <span>
#include <vector>

namespace rized {

/// The entries that the caller has made room for.
template <typename List>
auto roomOf(List& list)
{
    return std::span{&list.entry[0], list.count};
}

/// Whether `needed` entries fit. When they do not, the list's count tells the caller how many it takes.
template <typename List>
bool hasRoom(List& list, size_t needed)
{
    if (needed <= list.count)
        return true;
    list.count = static_cast<uint32_t>(needed);
    return false;
}

/// Stores every item with `convert(item, entry)`, or none of them.
template <typename List, typename Item, typename Convert>
RM_STATUS fillList(List& list, const std::vector<Item>& items, Convert convert)
{
    if (!hasRoom(list, items.size()))
        return RM_STATUS_ERROR_MORE_DATA;
    for (size_t index = 0; index < items.size(); ++index)
        convert(items[index], roomOf(list)[index]);
    list.count = static_cast<uint32_t>(items.size());
    return RM_STATUS_OK;
}

/// The tree's lists can be longer than a public list may be.
template <typename Item>
void keepFirst(std::vector<Item>& items, size_t limit)
{
    items.resize(std::min(items.size(), limit));
}

} // namespace rized
