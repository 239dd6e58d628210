// Each field is carried by its treatment. A number is turned around only on a little-endian host, and a text never
// runs past its field.
#include "remote/records/field_table.h"

#include "base/bytes.h"

#include <algorithm>
#include <cstring>

namespace rized::fields {
namespace {

// Returns the number of characters.
size_t copyCharacters(uint8_t* to, const uint8_t* from, size_t most)
{
    const auto length = static_cast<size_t>(std::find(from, from + most, 0) - from);
    std::memmove(to, from, length);
    return length;
}

void convertItem(uint8_t* to, const uint8_t* from, const Field& field)
{
    switch (field.treatment) {
    case Treatment::Number:
        std::memmove(to, from, field.size);
        if (!kHostIsBigEndian)
            std::reverse(to, to + field.size);
        break;
    case Treatment::Copy:
        std::memmove(to, from, field.size);
        break;
    case Treatment::Bits:
        *to = static_cast<uint8_t>((*to & ~field.mask) | (*from & field.mask));
        break;
    case Treatment::Zero:
        *to = 0;
        break;
    case Treatment::Text:
        to[copyCharacters(to, from, field.size - 1)] = 0;
        break;
    case Treatment::PaddedText:
        std::fill(to + copyCharacters(to, from, field.size), to + field.size, 0);
        break;
    case Treatment::BareText:
        copyCharacters(to, from, field.size);
        break;
    case Treatment::Record:
        convert(to, from, Layout{field.parts, field.partCount});
        break;
    }
}

} // namespace

void convert(void* destination, const void* source, const Field& field)
{
    for (size_t item = 0; item < field.count; ++item) {
        const size_t offset = field.offset + item * field.size;
        convertItem(static_cast<uint8_t*>(destination) + offset, static_cast<const uint8_t*>(source) + offset, field);
    }
}

void convert(void* destination, const void* source, Layout layout)
{
    for (const Field& field : layout)
        convert(destination, source, field);
}

} // namespace rized::fields
