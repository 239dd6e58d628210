// The log dumps lines of 32 bytes in words; the consoles dump lines of 16 bytes, with or without their characters.
#include "frame/hex_dump.h"

#include "base/text.h"
#include "frame/log.h"

#include <algorithm>

namespace rized {
namespace {

// Cuts the data into lines of fixed width and formats each with its offset. LogWords gathers the
// whole dump in one string before it writes to the stream, while the console dumps print piece by
// piece. Empty data gives the heading alone.
constexpr size_t kLogLineBytes = 32;
constexpr size_t kConsoleLineBytes = 16;
constexpr size_t kWordBytes = sizeof(uint32_t);

ByteView lineAt(ByteView data, size_t offset, size_t width)
{
    // `offset` must not exceed the size, or the unsigned subtraction wraps. For 40 bytes at offset
    // 32 and width 32 the line is 8 bytes.
    return data.subspan(offset, std::min(width, data.size() - offset));
}

// The bytes as characters, with a dot for each one below `lowest` or beyond printable ASCII.
std::string characters(ByteView line, char lowest)
{
    std::string text;
    for (const uint8_t byte : line)
        text += byte >= lowest && byte <= '~' ? static_cast<char>(byte) : '.';
    return text;
}

void dumpBytes(ByteView data, bool withCharacters)
{
    rm_printf("\nByte Dump");
    for (size_t offset = 0; offset < data.size(); offset += kConsoleLineBytes) {
        const ByteView line = lineAt(data, offset, kConsoleLineBytes);
        rm_printf("\n%04zx: %s", offset, toHex(line, LetterCase::Lower, " ").c_str());
        if (withCharacters) {
            // Each missing byte would have taken two digits and a blank, so a line of 10 bytes
            // gets 18 blanks and its characters stay in their column.
            const auto padding = static_cast<int>(3 * (kConsoleLineBytes - line.size()));
            rm_printf("%*s %s", padding, "", characters(line, '!').c_str());
        }
    }
}

} // namespace

void LogWords(std::FILE* stream, ByteView data, std::string_view title)
{
    if (stream == nullptr)
        return;
    std::string dump = "\n" + std::string{title} + formatText(" (%08lx)", reinterpret_cast<uintptr_t>(data.data()));
    for (size_t offset = 0; offset < data.size(); offset += kLogLineBytes) {
        const ByteView line = lineAt(data, offset, kLogLineBytes);
        std::string digits = toHex(line, LetterCase::Lower);
        // A short last line is filled up to 64 places, which keeps the character column aligned: 8
        // bytes give 16 digits and 48 blanks.
        digits.resize(2 * kLogLineBytes, ' ');

        dump += formatText("\n  %04zx:", offset);
        for (size_t group = 0; group < digits.size(); group += 2 * kWordBytes)
            dump.append(" ").append(digits, group, 2 * kWordBytes);
        dump.append(" ").append(characters(line, ' '));
    }
    // The text goes through "%s" because the title or the dumped characters may hold percent
    // signs.
    rm_fprintf(stream, "%s", dump.c_str());
}

void DumpBytes(ByteView data)
{
    dumpBytes(data, false);
}

void DumpBytesAscii(ByteView data)
{
    dumpBytes(data, true);
}

void DumpWords(std::span<const uint32_t> words)
{
    DumpWords(bytesOf(words));
}

void DumpWords(ByteView data)
{
    rm_printf("\nWord Dump");
    ByteReader words{data, ByteOrder::Host};
    while (words.remaining() >= kWordBytes) {
        // The offset is printed before the read moves the position on, so a new line starts at 0,
        // 16, 32 and so on.
        if (words.position() % kConsoleLineBytes == 0)
            rm_printf("\n%04zx:", words.position());
        rm_printf(" %08x", words.u32());
    }
}

} // namespace rized
