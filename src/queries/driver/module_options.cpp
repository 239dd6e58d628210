// Editing the driver's line of module options.
#include "queries/driver/module_options.h"

#include "base/text.h"
#include "frame/log.h"
#include "queries/driver/line_file.h"
#include "queries/driver/numbers.h"

#include <algorithm>

namespace rized {
namespace {

using Words = std::vector<std::string_view>;

constexpr size_t kPrefixWords = 2;

struct SplitLine {
    Words entries;
    Words comment;
};

SplitLine splitOptions(std::string_view line, size_t skippedWords = kPrefixWords)
{
    const Words words = splitWords(line);
    const auto first = words.begin() + static_cast<ptrdiff_t>(std::min(skippedWords, words.size()));
    const auto comment = std::find_if(first, words.end(), [](std::string_view word) { return word.starts_with('#'); });
    return {{first, comment}, {comment, words.end()}};
}

std::string optionsLine(const Words& words)
{
    std::string line{words.empty() ? "" : kOptionsPrefix};
    for (const std::string_view word : words)
        line.append(word).append(" ");
    return stripEntry(line);
}

std::string_view nameOf(std::string_view entry)
{
    return entry.substr(0, entry.find('='));
}

/// Returns whether there was one.
bool dropEntries(Words& entries, std::string_view key)
{
    return std::erase_if(entries, [&](std::string_view entry) { return nameOf(entry) == key; }) != 0;
}

} // namespace

bool isOptionsLine(std::string_view line)
{
    return !IsCommentLine(line) && contains(line, kOptionsPrefix);
}

std::optional<uint32_t> findEntry(std::string_view line, std::string_view key)
{
    const Words entries = splitOptions(line, 0).entries;
    const auto entry = std::ranges::find(entries, key, nameOf);
    return entry == entries.end() ? std::nullopt : assignedValue(*entry);
}

std::string stripEntry(std::string_view line)
{
    return std::string{trimRight(line)};
}

std::string updateEntry(std::string_view line, std::string_view key, uint32_t value)
{
    const Radix radix = contains(key, "log_verbose") ? Radix::Hexadecimal : Radix::Decimal;
    const std::string entry = std::string{key} + '=' + valueText(value, radix);

    Words entries = splitOptions(line).entries;
    dropEntries(entries, key);
    entries.emplace_back(entry);
    return optionsLine(entries);
}

std::string removeEntry(std::string_view line, std::string_view key)
{
    SplitLine options = splitOptions(line);
    if (!dropEntries(options.entries, key))
        return options.entries.empty() && options.comment.empty() ? "" : stripEntry(line);

    const bool hasEntries = !options.entries.empty();
    options.entries.insert(options.entries.end(), options.comment.begin(), options.comment.end());
    const std::string shortened = optionsLine(options.entries);
    return hasEntries || contains(shortened, "tvfc_") ? shortened : "";
}

std::string mergeEntry(std::string_view accumulated, std::string_view line, std::string_view key)
{
    Words entries = splitOptions(accumulated).entries;
    const Words later = splitOptions(line).entries;
    for (const std::string_view entry : later) {
        if (!contains(entry, "=") || nameOf(entry) == key)
            continue;
        if (std::ranges::find(entries, nameOf(entry), nameOf) == entries.end()) {
            entries.push_back(entry);
        } else {
            rm_printf("Warning: Multiple entries found in config file for %s; only one entry retained.\n\n",
                      std::string{entry}.c_str());
        }
    }
    return optionsLine(entries);
}

} // namespace rized
