// A record's layout as a table of fields, and the one routine that carries it between host and network order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace rized::fields {

enum class Treatment { Number, Copy, Bits, Zero, Text, PaddedText, BareText, Record };

struct Field {
    Treatment treatment;
    size_t offset;
    size_t size;      ///< of one item
    size_t count = 1; ///< items that follow one another
    uint8_t mask = 0;
    const Field* parts = nullptr;
    size_t partCount = 0;
};

using Layout = std::span<const Field>;

constexpr Field u16(size_t offset, size_t count = 1)
{
    return {Treatment::Number, offset, sizeof(uint16_t), count};
}

constexpr Field u32(size_t offset, size_t count = 1)
{
    return {Treatment::Number, offset, sizeof(uint32_t), count};
}

constexpr Field u64(size_t offset)
{
    return {Treatment::Number, offset, sizeof(uint64_t)};
}

constexpr Field copied(size_t offset, size_t size)
{
    return {Treatment::Copy, offset, size};
}

/// Some bits of one byte; the destination keeps the others.
constexpr Field bits(size_t offset, uint8_t mask)
{
    return {Treatment::Bits, offset, 1, 1, mask};
}

constexpr Field zeroByte(size_t offset)
{
    return {Treatment::Zero, offset, 1};
}

/// Cut to leave room for the terminator, which is the last byte written.
constexpr Field text(size_t offset, size_t size, size_t count = 1)
{
    return {Treatment::Text, offset, size, count};
}

/// Filled up with zeros; a text that fills the field has no terminator.
constexpr Field paddedText(size_t offset, size_t size, size_t count = 1)
{
    return {Treatment::PaddedText, offset, size, count};
}

/// The characters alone.
constexpr Field bareText(size_t offset, size_t size)
{
    return {Treatment::BareText, offset, size};
}

constexpr Field records(size_t offset, Layout layout, size_t count, size_t stride)
{
    return {Treatment::Record, offset, stride, count, 0, layout.data(), layout.size()};
}

constexpr Field record(size_t offset, Layout layout)
{
    return records(offset, layout, 1, 0);
}

/// Treats the fields in their order and writes no other byte. `destination` may be `source` itself.
void convert(void* destination, const void* source, Layout layout);
void convert(void* destination, const void* source, const Field& field);

} // namespace rized::fields
