// Bounds-checked access to bytes.
#include "base/bytes.h"

#include <algorithm>
#include <cstring>

namespace rized {

void reverseGroups(ByteSpan bytes)
{
    constexpr size_t kGroup = 4;
    for (; bytes.size() >= kGroup; bytes = bytes.subspan(kGroup))
        std::ranges::reverse(bytes.first(kGroup));
}

size_t copyBytes(ByteSpan to, ByteView from)
{
    const size_t count = std::min(to.size(), from.size());
    if (count > 0)
        std::memmove(to.data(), from.data(), count);
    return count;
}

bool allBytesAre(ByteView bytes, uint8_t value)
{
    return std::ranges::all_of(bytes, [value](uint8_t byte) { return byte == value; });
}

std::string_view ByteReader::textAt(size_t offset, size_t width) const
{
    const std::string_view field = charsOf(bytesAt(offset, width));
    return field.substr(0, field.find('\0'));
}

void ByteWriter::bytesAt(size_t offset, ByteView data)
{
    copyBytes(field(offset, data.size()), data);
}

void ByteWriter::textAt(size_t offset, std::string_view text, size_t width)
{
    const ByteSpan to = field(offset, width);
    std::ranges::fill(to.subspan(copyBytes(to, bytesOf(text))), 0);
}

size_t ByteWriter::advance(size_t count)
{
    const size_t start = position_;
    position_ += std::min(count, remaining());
    return start;
}

ByteSpan ByteWriter::field(size_t offset, size_t width)
{
    if (offset <= room_.size() && width <= room_.size() - offset)
        return room_.subspan(offset, width);
    failed_ = true;
    return {};
}

void ByteWriter::numberAt(size_t offset, uint64_t value, size_t width)
{
    const ByteSpan to = field(offset, width);
    for (size_t i = 0; i < to.size(); ++i, value >>= 8U)
        to[order_ == ByteOrder::Little ? i : width - 1 - i] = static_cast<uint8_t>(value);
}

} // namespace rized
