// Numbers and texts as bytes.
#include "core/encoding.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace sim {
namespace {

// Converts between byte buffers and numbers, padded text fields, hexadecimal text and JSON values.
// The fixed-width accessors and putBytes find their place through fieldOf, which throws before a
// byte is touched, so a rejected write leaves the buffer as it was. putBig builds on putLittle,
// while putText cuts what does not fit instead of throwing.
template <typename Byte>
std::span<Byte> fieldOf(std::span<Byte> data, size_t offset, size_t width)
{
    // Compares the width with the room behind the offset, since offset + width could wrap around.
    // The first test keeps the subtraction from dropping below zero.
    if (offset > data.size() || width > data.size() - offset)
        throw std::out_of_range{format("%zu bytes at %zu lie outside a buffer of %zu", width, offset, data.size())};
    return data.subspan(offset, width);
}

} // namespace

uint64_t getBig(std::span<const uint8_t> data, size_t offset, size_t width)
{
    uint64_t value = 0;
    for (const uint8_t byte : fieldOf(data, offset, width))
        value = value << 8 | byte;
    return value;
}

uint64_t getLittle(std::span<const uint8_t> data, size_t offset, size_t width)
{
    uint64_t value = 0;
    // The shift has to stay below 64, so a width of at most 8 is a precondition. Bytes 00 1f give
    // 0x1f00.
    for (unsigned shift = 0; const uint8_t byte : fieldOf(data, offset, width)) {
        value |= uint64_t{byte} << shift;
        shift += 8;
    }
    return value;
}

void putLittle(std::span<uint8_t> data, size_t offset, size_t width, uint64_t value)
{
    for (uint8_t& byte : fieldOf(data, offset, width)) {
        byte = static_cast<uint8_t>(value);
        value >>= 8;
    }
}

void putBig(std::span<uint8_t> data, size_t offset, size_t width, uint64_t value)
{
    // This call has checked the range, so the subspan below lies inside the data. In two bytes,
    // 0x1f00 is first 00 1f and then, reversed, 1f 00.
    putLittle(data, offset, width, value);
    std::ranges::reverse(data.subspan(offset, width));
}

void putBytes(std::span<uint8_t> data, size_t offset, std::span<const uint8_t> bytes)
{
    std::ranges::copy(bytes, fieldOf(data, offset, bytes.size()).begin());
}

void putText(std::span<char> field, std::string_view text)
{
    std::ranges::fill(field, '\0');
    // For an empty field, size() - 1 would wrap to a huge length. copy() adds no terminator; the
    // zeros from the fill serve as one.
    if (!field.empty())
        text.copy(field.data(), field.size() - 1);
}

std::string toHex(std::span<const uint8_t> bytes)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes)
        text += {kDigits[byte / 16], kDigits[byte % 16]};
    return text;
}

Bytes fromHex(std::string_view text)
{
    std::string digits{text};
    std::erase_if(digits, [](char character) { return character == ':' || character == '-' || character == ' '; });
    if (digits.size() % 2 != 0 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw std::invalid_argument{"'" + std::string{text} + "' is not pairs of hexadecimal digits"};

    Bytes bytes;
    for (size_t at = 0; at < digits.size(); at += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(at, 2), nullptr, 16)));
    return bytes;
}

uint64_t numberOf(const Json& value)
{
    // Base 0 lets the prefix decide: "0x1f00" is 7936, "12" is 12 and "010" is 8.
    return value.is_string() ? std::stoull(value.get<std::string>(), nullptr, 0) : value.get<uint64_t>();
}

std::string format(const char* pattern, ...)
{
    va_list arguments;
    va_start(arguments, pattern);
    char* made = nullptr;
    const int length = ::vasprintf(&made, pattern, arguments);
    va_end(arguments);
    if (length < 0)
        throw std::bad_alloc{};

    // vasprintf allocates with malloc, so free must release the text, also when building the
    // string throws.
    const std::unique_ptr<char, decltype(&std::free)> owner{made, &std::free};
    return {made, static_cast<size_t>(length)};
}

} // namespace sim
