// A set of 16-bit codes, written as a list of single codes and of ranges.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace rized {

struct CodeRange {
    constexpr CodeRange(uint16_t only) : first{only}, last{only} {}
    constexpr CodeRange(uint16_t from, uint16_t to) : first{from}, last{to} {}

    uint16_t first;
    uint16_t last;
};

using CodeSet = std::initializer_list<CodeRange>;

inline bool isIn(CodeSet set, uint32_t code)
{
    return std::ranges::any_of(set, [=](CodeRange range) { return range.first <= code && code <= range.last; });
}

} // namespace rized
