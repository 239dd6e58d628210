// Texts: fixed-width fields, formatting, comparing and taking apart.
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace rized {
namespace {

char inCase(char character, LetterCase letters)
{
    const char from = letters == LetterCase::Lower ? 'A' : 'a';
    const char to = letters == LetterCase::Lower ? 'a' : 'A';
    const bool changes = character >= from && character <= from + ('z' - 'a');
    return changes ? static_cast<char>(character - from + to) : character;
}

} // namespace

bool copyText(std::span<char> room, std::string_view text)
{
    if (room.empty())
        return false;
    const size_t length = copyBytes(writableBytesOf(room.first(room.size() - 1)), bytesOf(text));
    room[length] = '\0';
    return length == text.size();
}

std::string_view fieldText(std::span<const char> field)
{
    return {field.data(), static_cast<size_t>(std::ranges::find(field, '\0') - field.begin())};
}

std::string formatText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = vformatText(format, arguments);
    va_end(arguments);
    return text;
}

std::string vformatText(const char* format, va_list arguments)
{
    va_list measured;
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);

    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

std::string toHex(ByteView bytes, LetterCase letters, std::string_view separator)
{
    const std::string_view digits = letters == LetterCase::Lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    for (const uint8_t byte : bytes) {
        if (!text.empty())
            text += separator;
        text += digits[byte >> 4U];
        text += digits[byte & 0xFU];
    }
    return text;
}

std::string printableText(std::string_view text)
{
    constexpr char kFirstPrintable = 0x20;
    constexpr char kLastPrintable = 0x7E;
    std::string shown;
    shown.reserve(text.size());
    for (const char character : text) {
        if (character >= kFirstPrintable && character <= kLastPrintable)
            shown += character;
        else
            shown += "\\x" + toHex(bytesOf(std::string_view{&character, 1}), LetterCase::Lower);
    }
    return shown;
}

std::optional<Bytes> fromHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;

    Bytes bytes;
    for (; !text.empty(); text.remove_prefix(2)) {
        const auto byte = parseUnsigned(text.substr(0, 2), 16);
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*byte));
    }
    return bytes;
}

std::optional<uint64_t> parseUnsigned(std::string_view text, int base)
{
    uint64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, base);
    if (result.ec != std::errc{} || result.ptr != end)
        return std::nullopt;
    return value;
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool equalsIgnoringCase(std::string_view left, std::string_view right)
{
    const auto lower = [](char character) { return inCase(character, LetterCase::Lower); };
    return std::ranges::equal(left, right, {}, lower, lower);
}

std::string withCase(std::string_view text, LetterCase letters)
{
    std::string changed{text};
    for (char& character : changed)
        character = inCase(character, letters);
    return changed;
}

std::string_view trimLeft(std::string_view text, std::string_view characters)
{
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view trimRight(std::string_view text, std::string_view characters)
{
    const size_t last = text.find_last_not_of(characters);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view trim(std::string_view text, std::string_view characters)
{
    return trimRight(trimLeft(text, characters), characters);
}

std::vector<std::string_view> splitFields(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    for (size_t end = 0; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1))
        fields.push_back(text.substr(0, end));
    fields.push_back(text);
    return fields;
}

std::vector<std::string_view> splitWords(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> words;
    for (text = trimLeft(text, separators); !text.empty(); text = trimLeft(text, separators)) {
        words.push_back(text.substr(0, text.find_first_of(separators)));
        text.remove_prefix(words.back().size());
    }
    return words;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (; !text.empty(); text.remove_prefix(lines.back().size())) {
        const size_t end = text.find('\n');
        lines.push_back(end == std::string_view::npos ? text : text.substr(0, end + 1));
    }
    return lines;
}

} // namespace rized
