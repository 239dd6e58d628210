// The block that carries a command to an adapter's firmware and its reply back.
#pragma once

#include "platform/mailbox_codes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace rized {

/// Byte `n` (0-3) of a word as the adapter counts: byte 0 is the most significant one.
constexpr uint8_t byteOfWord(uint32_t word, size_t n)
{
    return static_cast<uint8_t>(word >> (24 - 8 * n));
}

/// An array of host-order words, zero at first.
///
/// The adapter counts the bytes of a numeric field from the most significant byte of its word, so byte() and half()
/// mean the same bits on every host. Names, texts and data areas are byte strings instead, which lie in memory order
/// and are reached through bytes(). A place outside the block throws std::out_of_range.
template <size_t Size>
class MailboxBlock {
public:
    static_assert(Size % sizeof(uint32_t) == 0);
    static constexpr size_t kSize = Size;
    static constexpr uint32_t kWords = Size / sizeof(uint32_t);

    constexpr MailboxBlock() = default;
    constexpr explicit MailboxBlock(uint8_t command) { setCommand(command); }

    constexpr uint16_t status() const { return half(kStatusOffset); }
    constexpr uint8_t command() const { return byte(kCommandOffset); }
    constexpr uint8_t flags() const { return byte(kFlagsOffset); }
    constexpr void setStatus(uint16_t status) { setHalf(kStatusOffset, status); }
    constexpr void setCommand(uint8_t command) { setByte(kCommandOffset, command); }
    constexpr void setFlags(uint8_t flags) { setByte(kFlagsOffset, flags); }

    /// Word number `index`, which begins at byte 4 * index.
    constexpr uint32_t word(size_t index) const { return words_.at(index); }
    constexpr void setWord(size_t index, uint32_t value) { words_.at(index) = value; }

    /// The 16-bit number at the even byte `offset`.
    constexpr uint16_t half(size_t offset) const { return field<uint16_t>(offset); }
    constexpr void setHalf(size_t offset, uint16_t value) { setField(offset, value); }

    /// The 8-bit number at byte `offset`.
    constexpr uint8_t byte(size_t offset) const { return field<uint8_t>(offset); }
    constexpr void setByte(size_t offset, uint8_t value) { setField(offset, value); }

    /// `count` words from word number `first`.
    std::span<const uint32_t> words(size_t first, size_t count) const { return part(std::span{words_}, first, count); }
    std::span<uint32_t> words(size_t first, size_t count) { return part(std::span{words_}, first, count); }
    void setWords(size_t first, std::span<const uint32_t> values)
    {
        std::copy(values.begin(), values.end(), words(first, values.size()).begin());
    }

    /// The byte string of `length` bytes at byte `offset`.
    std::span<const uint8_t> bytes(size_t offset, size_t length) const
    {
        return part(std::span{reinterpret_cast<const uint8_t*>(words_.data()), Size}, offset, length);
    }
    std::span<uint8_t> bytes(size_t offset, size_t length)
    {
        return part(std::span{reinterpret_cast<uint8_t*>(words_.data()), Size}, offset, length);
    }
    void setBytes(size_t offset, std::span<const uint8_t> values)
    {
        std::copy(values.begin(), values.end(), bytes(offset, values.size()).begin());
    }

    /// What the adapter access library takes.
    uint32_t* data() { return words_.data(); }

private:
    static constexpr size_t kStatusOffset = 0;
    static constexpr size_t kCommandOffset = 2;
    static constexpr size_t kFlagsOffset = 3;

    template <typename T, size_t Extent>
    static std::span<T> part(std::span<T, Extent> whole, size_t first, size_t count)
    {
        if (first > whole.size() || count > whole.size() - first)
            throw std::out_of_range{"mailbox area"};
        return whole.subspan(first, count);
    }

    template <typename Field>
    static constexpr size_t shiftOf(size_t offset)
    {
        if (offset % sizeof(Field) != 0)
            throw std::out_of_range{"unaligned mailbox field"};
        return 8 * (sizeof(uint32_t) - sizeof(Field) - offset % sizeof(uint32_t));
    }

    template <typename Field>
    constexpr Field field(size_t offset) const
    {
        return static_cast<Field>(word(offset / sizeof(uint32_t)) >> shiftOf<Field>(offset));
    }

    template <typename Field>
    constexpr void setField(size_t offset, Field value)
    {
        const size_t shift = shiftOf<Field>(offset);
        const uint32_t mask = uint32_t{static_cast<Field>(~0U)} << shift;
        uint32_t& target = words_.at(offset / sizeof(uint32_t));
        target = (target & ~mask) | (uint32_t{value} << shift);
    }

    std::array<uint32_t, kWords> words_{};
};

/// The block of a JXI-3 adapter.
using MailboxCommand = MailboxBlock<256>;

/// The block of a JXI-4 adapter. A JXI_CONFIG command with a payload behind its 256 bytes uses a longer MailboxBlock.
using MailboxCommand4 = MailboxBlock<384>;

/// The length that NQD_IssueMboxWithRetryV2 is given for a command without a payload behind it.
inline constexpr uint32_t kPlainCommandWords = MailboxCommand::kWords;

} // namespace rized
