// One line of the host list:  ADDRESS [:PORT] [# NAME]
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rized {

struct HostEntry {
    std::string_view address;
    std::string_view name;
    std::optional<uint32_t> port;
};

/// The entry points into the line. A line of digits and dots that is no address, such as a comment, counts as an entry
/// without a name whose address is the whole line.
std::optional<HostEntry> CRM_ParseHostFileEntry(std::string_view line);

} // namespace rized
