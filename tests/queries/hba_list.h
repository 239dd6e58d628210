// A caller's list in the layout of the HBA API, with exactly as much room as its count says.
#pragma once

#include <cstdint>
#include <vector>

namespace rized::test {

template <typename List>
class HbaList {
public:
    explicit HbaList(uint32_t room) : words_(1 + room * sizeof(List::entry) / sizeof(uint64_t)) { count() = room; }

    List* get() { return reinterpret_cast<List*>(words_.data()); }
    uint32_t& count() { return *reinterpret_cast<uint32_t*>(words_.data()); }
    auto& operator[](size_t index) { return *(&get()->entry[0] + index); }

private:
    std::vector<uint64_t> words_;
};

} // namespace rized::test
