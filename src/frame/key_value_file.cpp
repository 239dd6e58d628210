// Reading, adding and replacing lines. A line stays short enough for the other programs that read these files, and a
// value that would not read back as it was written is refused.
#include "frame/key_value_file.h"

#include "base/descriptor.h"
#include "base/file.h"
#include "base/text.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

namespace rized {
namespace {

constexpr size_t kLongestLine = 254; // other programs read these files into buffers of that size
constexpr mode_t kFileMode = 0660;
constexpr mode_t kDefaultMode = 0666;

std::optional<std::string_view> valueOn(std::string_view line, std::string_view key)
{
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || line.substr(0, colon) != key)
        return std::nullopt;
    return trimRight(line.substr(colon + 1), "\n");
}

// Nothing for a value that would not read back as it was written.
std::optional<std::string> lineFor(std::string_view key, std::string_view value)
{
    const std::string line = std::string{key}.append(":").append(value);
    if (line.size() > kLongestLine || contains(line, "\n"))
        return std::nullopt;
    return line + '\n';
}

// A file edited by hand may end without a line feed; a line added to it must not run into its last one.
std::string_view missingLineFeed(std::string_view content)
{
    return content.empty() || content.ends_with('\n') ? "" : "\n";
}

} // namespace

RM_STATUS getKeyValue(const std::string& file, std::string_view key, std::string& value)
{
    value.clear();
    const auto content = readTextFile(file);
    if (!content)
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    const std::optional<std::string_view> found = keyValueIn(*content, key);
    if (!found)
        return RM_STATUS_ERROR_READING_RESOURCE;
    value = *found;
    return RM_STATUS_OK;
}

std::optional<std::string_view> keyValueIn(std::string_view content, std::string_view key)
{
    for (const std::string_view line : splitLines(content)) {
        if (const auto found = valueOn(line, key))
            return found;
    }
    return std::nullopt;
}

RM_STATUS setKeyValue(const std::string& file, std::string_view key, std::string_view value)
{
    auto line = lineFor(key, value);
    if (!line)
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    line->insert(0, missingLineFeed(readTextFile(file).value_or("")));

    Descriptor output = Descriptor::open(file, O_WRONLY | O_APPEND | O_CREAT, kDefaultMode);
    const off_t end = output ? ::lseek(output.get(), 0, SEEK_END) : -1;
    if (end < 0)
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    if (!output.writeAll(bytesOf(*line))) {
        // A full disk can take part of the line: cut it off again, so that no reader meets half a setting. The
        // status already says that the write failed, so a failed cut has nothing to add.
        [[maybe_unused]] const int cut = ::ftruncate(output.get(), end);
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    }
    return output.close() ? RM_STATUS_OK : RM_STATUS_ERROR_OPENING_RESOURCE;
}

RM_STATUS replaceKeyValue(const std::string& file, std::string_view key, std::string_view value)
{
    const auto newLine = lineFor(key, value);
    if (!newLine || !createKeyValueFile(file))
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    const auto content = readTextFile(file);
    if (!content)
        return RM_STATUS_ERROR_OPENING_RESOURCE;

    std::string rewritten;
    bool replaced = false;
    for (const std::string_view line : splitLines(*content)) {
        const bool matches = valueOn(line, key).has_value();
        rewritten += matches ? *newLine : line;
        replaced = replaced || matches;
    }
    if (!replaced)
        rewritten.append(missingLineFeed(rewritten)).append(*newLine);
    return replaceFile(file, bytesOf(rewritten), kFileMode) ? RM_STATUS_OK : RM_STATUS_ERROR_OPENING_RESOURCE;
}

bool createKeyValueFile(const std::string& file)
{
    return fileExists(file) || Descriptor::open(file, O_WRONLY | O_CREAT, kFileMode);
}

} // namespace rized
