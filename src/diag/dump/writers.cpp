// Writing text blocks, word and byte dumps, and host and port records with their section ids and byte order.
#include "diag/dump/writers.h"

#include "base/text.h"
#include "frame/log.h"

#include <algorithm>
#include <array>

namespace rized {
namespace {

constexpr uint8_t kHostRecord = 0x83;
constexpr size_t kWordsPerLine = 4;
constexpr size_t kBytesPerLine = 16;
/// A head or descriptor word has the section id in its top byte.
constexpr WordField kSectionIdField{24, 8};
constexpr WordField kElementSizeField{16, 8};

// The stream remembers a failed write, so only the end of a block needs a check.
template <typename Body>
RM_STATUS writeBlock(FILE* stream, Body&& body)
{
    if (stream == nullptr)
        return RM_STATUS_ERROR_DUMP_FAILED;
    body();
    return std::fflush(stream) == 0 && std::ferror(stream) == 0 ? RM_STATUS_OK : RM_STATUS_ERROR_WRITING_FILE;
}

void put(FILE* stream, std::string_view text)
{
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), stream);
}

void putWord(FILE* stream, uint32_t word, ByteOrder order)
{
    const uint32_t stored = order == ByteOrder::Host ? word : byteSwap(word);
    put(stream, charsOf(bytesOf(stored)));
}

void putWords(FILE* stream, WordView words, ByteOrder order)
{
    for (const uint32_t word : words)
        putWord(stream, word, order);
}

void putLegend(FILE* stream, Legend legend, char end)
{
    put(stream, legend.section);
    put(stream, ": ");
    put(stream, legend.item);
    std::fputc(end, stream);
}

// `extent` fills the three bytes after the repeated section id.
void putHostHead(FILE* stream, SectionId id, Legend legend, size_t extent)
{
    const auto idByte = static_cast<uint8_t>(id);
    std::fputc(kHostRecord, stream);
    std::fputc(idByte, stream);
    putLegend(stream, legend, '\0');
    putWord(stream, kSectionIdField.place(idByte) | (static_cast<uint32_t>(extent) & kMaxHostBlockBytes),
            ByteOrder::Big);
}

void putByteLine(FILE* stream, size_t offset, ByteView line)
{
    std::fprintf(stream, "\n%04zx:", offset);
    for (const uint8_t byte : line)
        std::fprintf(stream, " %02x", byte);
    std::fprintf(stream, " %*s", static_cast<int>(3 * (kBytesPerLine - line.size())), "");
    for (const uint8_t byte : line)
        std::fputc(byte > ' ' && byte <= '~' ? byte : '.', stream);
}

void traceRecord(const char* writer, const FILE* stream, WordView words, unsigned id, ByteOrder order)
{
    traceLine(Log::Dump, "%s: stream=%p, buffer=%p, length=%zu, id=%02x, swap=%d", writer,
              static_cast<const void*>(stream), static_cast<const void*>(words.data()), words.size_bytes(), id,
              order == ByteOrder::Little ? 1 : 0);
}

} // namespace

RM_STATUS Dump_WriteStringToTxtFile(FILE* stream, std::string_view text, Legend legend)
{
    return writeBlock(stream, [&] {
        putLegend(stream, legend, '\n');
        put(stream, " ");
        put(stream, text);
        put(stream, "\n\n");
    });
}

RM_STATUS Dump_WriteStringToTxtFileNoLegend(FILE* stream, std::string_view text)
{
    return writeBlock(stream, [&] {
        put(stream, " ");
        put(stream, text);
    });
}

RM_STATUS Dump_WritePureStringToTxtFileNoLegend(FILE* stream, std::string_view text)
{
    return writeBlock(stream, [&] { put(stream, text); });
}

RM_STATUS Dump_DumpBufferToTxtFile_Word(FILE* stream, WordView words, Legend legend)
{
    return writeBlock(stream, [&] {
        putLegend(stream, legend, '\n');
        for (size_t i = 0; i < words.size(); ++i) {
            if (i % kWordsPerLine == 0)
                std::fprintf(stream, "\n%04zx:", i * kWordSize);
            std::fprintf(stream, " %08x", words[i]);
        }
        put(stream, "\n\n");
    });
}

RM_STATUS Dump_DumpBufferToTxtFile_Byte_Ascii(FILE* stream, ByteView bytes, Legend legend)
{
    return writeBlock(stream, [&] {
        putLegend(stream, legend, '\n');
        for (size_t offset = 0; offset < bytes.size(); offset += kBytesPerLine)
            putByteLine(stream, offset, bytes.subspan(offset, std::min(kBytesPerLine, bytes.size() - offset)));
        put(stream, "\n\n");
    });
}

RM_STATUS Dump_WriteStringToDmpFile(FILE* stream, std::string_view text, SectionId id, Legend legend)
{
    return writeBlock(stream, [&] {
        traceLine(Log::Dump, "%s: stream=%p, length=%zu, id=%02x, position=%ld", "Dump_WriteStringToDmpFile",
                  static_cast<void*>(stream), text.size(), static_cast<unsigned>(id), std::ftell(stream));
        putHostHead(stream, id, legend, text.size() + 1);
        put(stream, text);
        std::fputc('\0', stream);
        for (auto position = static_cast<size_t>(std::ftell(stream)); position % kWordSize != 0; ++position)
            std::fputc('\0', stream);
    });
}

RM_STATUS Dump_WriteHostBlockToDmpFile(FILE* stream, WordView words, SectionId id, Legend legend, ByteOrder order)
{
    traceRecord(__func__, stream, words, static_cast<unsigned>(id), order);
    if (stream == nullptr)
        return RM_STATUS_OK;
    return writeBlock(stream, [&] {
        putHostHead(stream, id, legend, words.size_bytes());
        putWords(stream, words, order);
    });
}

RM_STATUS Dump_WriteHostStructToDmpFile(FILE* stream, WordView words, uint8_t elementSize, SectionId id, Legend legend,
                                        ByteOrder order)
{
    traceRecord(__func__, stream, words, static_cast<unsigned>(id), order);
    const auto count = static_cast<uint16_t>(words.size_bytes() / elementSize);
    return writeBlock(stream, [&] {
        putHostHead(stream, id, legend, kElementSizeField.place(elementSize) | count);
        putWords(stream, words, order);
    });
}

RM_STATUS Dump_WritePortBlockToDmpFile(FILE* stream, WordView words, DumpTableEntry entry, ByteOrder order)
{
    traceRecord(__func__, stream, words, kSectionIdField.of(entry.descriptor), order);
    return writeBlock(stream, [&] {
        putWords(stream, std::array{entry.descriptor, entry.address}, ByteOrder::Big);
        putWords(stream, words, order);
    });
}

RM_STATUS Dump_WriteBufferToDmpFile(FILE* stream, WordView words, ByteOrder order)
{
    traceRecord(__func__, stream, words, 0, order);
    return writeBlock(stream, [&] { putWords(stream, words, order); });
}

RM_STATUS writeBytes(FILE* stream, ByteView bytes)
{
    return writeBlock(stream, [&] { put(stream, charsOf(bytes)); });
}

} // namespace rized
