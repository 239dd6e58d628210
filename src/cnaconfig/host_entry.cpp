// Taking a line of the host list apart. Stored lists rely on these rules, odd as some are.
#include "cnaconfig/host_entry.h"

#include "base/text.h"

#include <algorithm>
#include <cstdlib>

namespace rized {
namespace {

constexpr size_t kShortestIPv4Line = 7;
constexpr size_t kNone = std::string_view::npos;

/// Takes the text before `end` off the front, and the character at `end` with it.
std::string_view takeUpTo(std::string_view& rest, size_t end)
{
    const std::string_view taken = rest.substr(0, end);
    rest.remove_prefix(std::min(taken.size() + 1, rest.size()));
    return taken;
}

void takePortAndName(std::string_view rest, HostEntry& entry)
{
    rest = trimLeft(rest, kBlanks);
    if (rest.starts_with(':')) {
        rest = trimLeft(rest.substr(1), kBlanks);
        const std::string digits{takeUpTo(rest, rest.find_first_of(" \t#"))};
        entry.port = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 0));
    }
    if (const size_t mark = rest.find('#'); mark != kNone) {
        rest = trimLeft(rest.substr(mark + 1), kBlanks);
        entry.name = rest.substr(0, rest.find_first_of(kBlanks));
    }
}

} // namespace

std::optional<HostEntry> CRM_ParseHostFileEntry(std::string_view line)
{
    line = line.substr(0, line.find('\0'));
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    std::string_view rest = trimLeft(line, kBlanks);
    if (rest.empty())
        return std::nullopt;

    HostEntry entry;
    const size_t firstColon = rest.find(':');
    const size_t secondColon = firstColon == kNone ? kNone : rest.find(':', firstColon + 1);
    if (rest.starts_with('[')) {
        rest.remove_prefix(1);
        if (rest.starts_with(']') || rest.find(']') == kNone)
            return std::nullopt;
        entry.address = takeUpTo(rest, rest.find(']'));
    } else if (secondColon != kNone) {
        entry.address = takeUpTo(rest, rest.find_first_of(kBlanks, secondColon));
    } else {
        entry.address = rest.substr(0, rest.find_first_of(" \t:#"));
        if (line.size() < kShortestIPv4Line || entry.address.find_first_not_of("0123456789.") != kNone)
            return std::nullopt;
        if (std::ranges::count(entry.address, '.') != 3)
            return HostEntry{.address = rest};
        rest.remove_prefix(entry.address.size());
        if (!rest.starts_with(':'))
            takeUpTo(rest, 0);
    }
    takePortAndName(rest, entry);
    return entry;
}

} // namespace rized
