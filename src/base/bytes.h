// Bounds-checked access to bytes that come from, or go to, a file, an adapter or the network.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rized {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
using ByteSpan = std::span<uint8_t>;

inline constexpr bool kHostIsBigEndian = std::endian::native == std::endian::big;

enum class ByteOrder { Big, Little, Host = kHostIsBigEndian ? Big : Little };

/// The bytes of a word, the unit of mailboxes, adapter memory, images and frames.
inline constexpr size_t kWordSize = sizeof(uint32_t);

/// A run of `width` bits of a 32-bit word, the lowest of them at bit `shift`.
struct WordField {
    unsigned shift;
    unsigned width = 1;

    [[nodiscard]] constexpr uint32_t mask() const { return width >= 32 ? UINT32_MAX : (1U << width) - 1; }
    [[nodiscard]] constexpr uint32_t of(uint32_t word) const { return (word >> shift) & mask(); }
    /// The value in its place in the word; bits beyond the field's width are dropped.
    [[nodiscard]] constexpr uint32_t place(uint32_t value) const { return (value & mask()) << shift; }
};

inline constexpr WordField kLowHalf{0, 16};
inline constexpr WordField kHighHalf{16, 16};

constexpr uint16_t byteSwap(uint16_t value)
{
    return __builtin_bswap16(value);
}

constexpr uint32_t byteSwap(uint32_t value)
{
    return __builtin_bswap32(value);
}

constexpr uint64_t byteSwap(uint64_t value)
{
    return __builtin_bswap64(value);
}

// Reverses each whole group of four bytes. A shorter tail stays as it is.
void reverseGroups(ByteSpan bytes);

// Copies as much as fits, and returns how much that was.
size_t copyBytes(ByteSpan to, ByteView from);

bool allBytesAre(ByteView bytes, uint8_t value);

template <typename T>
concept PlainData =
    std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> && !std::is_pointer_v<T> && !requires
{
    typename T::element_type;
}; // a span is not the data that it shows

// The memory of a record or an array.
template <PlainData T>
ByteView bytesOf(const T& object)
{
    return {reinterpret_cast<const uint8_t*>(&object), sizeof object};
}

template <PlainData T>
ByteSpan writableBytesOf(T& object)
{
    return {reinterpret_cast<uint8_t*>(&object), sizeof object};
}

// The memory that a span shows.
template <PlainData T, size_t N>
ByteView bytesOf(std::span<T, N> items)
{
    return {reinterpret_cast<const uint8_t*>(items.data()), items.size_bytes()};
}

template <PlainData T, size_t N>
ByteSpan writableBytesOf(std::span<T, N> items)
{
    return {reinterpret_cast<uint8_t*>(items.data()), items.size_bytes()};
}

inline ByteView bytesOf(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view charsOf(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Decodes numbers in one byte order, in sequence or by offset. A read past the end gives zero or nothing and marks
// the reader as failed, so a parser reads all its fields and then asks ok() once.
class ByteReader {
public:
    ByteReader(ByteView data, ByteOrder order) : data_{data}, order_{order} {}

    uint8_t u8() { return u8At(advance(1)); }
    uint16_t u16() { return u16At(advance(2)); }
    uint32_t u32() { return u32At(advance(4)); }
    uint64_t u64() { return u64At(advance(8)); }
    ByteView bytes(size_t count) { return bytesAt(advance(count), count); }
    // A field of `width` bytes that need not be terminated: the text before its first zero.
    std::string_view text(size_t width) { return textAt(advance(width), width); }

    uint8_t u8At(size_t offset) const { return static_cast<uint8_t>(numberAt(offset, 1)); }
    uint16_t u16At(size_t offset) const { return static_cast<uint16_t>(numberAt(offset, 2)); }
    uint32_t u32At(size_t offset) const { return static_cast<uint32_t>(numberAt(offset, 4)); }
    uint64_t u64At(size_t offset) const { return numberAt(offset, 8); }
    std::string_view textAt(size_t offset, size_t width) const;

    ByteView bytesAt(size_t offset, size_t count) const
    {
        if (has(offset, count))
            return data_.subspan(offset, count);
        failed_ = true;
        return {};
    }

    void skip(size_t count) { bytes(count); }
    void seek(size_t offset)
    {
        position_ = 0;
        skip(offset);
    }

    bool has(size_t offset, size_t count) const { return offset <= data_.size() && count <= data_.size() - offset; }
    size_t size() const { return data_.size(); }
    size_t position() const { return position_; }
    size_t remaining() const { return data_.size() - position_; }
    bool ok() const { return !failed_; }

private:
    size_t advance(size_t count)
    {
        const size_t start = position_;
        position_ = has(start, count) ? start + count : data_.size();
        return start;
    }

    uint64_t numberAt(size_t offset, size_t width) const
    {
        const ByteView field = bytesAt(offset, width);
        uint64_t value = 0;
        for (size_t i = 0; i < field.size(); ++i)
            value = value << 8U | field[order_ == ByteOrder::Big ? i : width - 1 - i];
        return value;
    }

    ByteView data_;
    ByteOrder order_;
    size_t position_ = 0;
    mutable bool failed_ = false;
};

// The counterpart of ByteReader, over room that the caller owns. A field that does not fit is not written at all,
// and marks the writer as failed.
class ByteWriter {
public:
    ByteWriter(ByteSpan room, ByteOrder order) : room_{room}, order_{order} {}

    void u8(uint8_t value) { u8At(advance(1), value); }
    void u16(uint16_t value) { u16At(advance(2), value); }
    void u32(uint32_t value) { u32At(advance(4), value); }
    void u64(uint64_t value) { u64At(advance(8), value); }
    void bytes(ByteView data) { bytesAt(advance(data.size()), data); }
    // A field of `width` bytes: the text, cut if need be, then zeros. A text that fills it has no terminator.
    void text(std::string_view text, size_t width) { textAt(advance(width), text, width); }
    void zeros(size_t count) { text({}, count); }

    void u8At(size_t offset, uint8_t value) { numberAt(offset, value, 1); }
    void u16At(size_t offset, uint16_t value) { numberAt(offset, value, 2); }
    void u32At(size_t offset, uint32_t value) { numberAt(offset, value, 4); }
    void u64At(size_t offset, uint64_t value) { numberAt(offset, value, 8); }
    void bytesAt(size_t offset, ByteView data);
    void textAt(size_t offset, std::string_view text, size_t width);

    void skip(size_t count) { field(advance(count), count); }
    void seek(size_t offset)
    {
        position_ = 0;
        skip(offset);
    }

    size_t position() const { return position_; }
    size_t remaining() const { return room_.size() - position_; }
    ByteSpan written() const { return room_.first(position_); }
    bool ok() const { return !failed_; }

private:
    size_t advance(size_t count);
    ByteSpan field(size_t offset, size_t width);
    void numberAt(size_t offset, uint64_t value, size_t width);

    ByteSpan room_;
    ByteOrder order_;
    size_t position_ = 0;
    bool failed_ = false;
};

} // namespace rized
