// A board's address space, kept in one sparse blob.
#include "model/adapter_memory.h"

#include "core/encoding.h"

#include <algorithm>

namespace sim {
namespace {

constexpr size_t kWordSize = sizeof(uint32_t);

std::string memoryBlob(uint32_t board)
{
    return "memory/" + std::to_string(board);
}

} // namespace

Bytes readMemory(uint32_t board, uint32_t address, size_t size)
{
    return readBlob(memoryBlob(board), address, size);
}

void writeMemory(uint32_t board, uint32_t address, std::span<const uint8_t> data)
{
    writeBlob(memoryBlob(board), address, data);
}

Words readWords(uint32_t board, uint32_t address, size_t count)
{
    return wordsOf(readMemory(board, address, count * kWordSize));
}

uint32_t readWord(uint32_t board, uint32_t address)
{
    return readWords(board, address, 1).front();
}

void writeWords(uint32_t board, uint32_t address, const Words& words)
{
    writeMemory(board, address, bytesOf(words));
}

Words wordsOf(std::span<const uint8_t> bytes)
{
    Words words((bytes.size() + kWordSize - 1) / kWordSize);
    for (size_t at = 0; at < bytes.size(); ++at)
        words[at / kWordSize] |= uint32_t{bytes[at]} << (24 - 8 * (at % kWordSize));
    return words;
}

Bytes bytesOf(std::span<const uint32_t> words)
{
    Bytes bytes(words.size_bytes());
    for (size_t index = 0; index < words.size(); ++index)
        putBig(bytes, index * kWordSize, kWordSize, words[index]);
    return bytes;
}

Bytes hostImageOf(std::span<const uint32_t> words)
{
    const auto* first = reinterpret_cast<const uint8_t*>(words.data());
    return {first, first + words.size_bytes()};
}

Bytes withGroupsReversed(Bytes bytes)
{
    for (size_t at = 0; at + kWordSize <= bytes.size(); at += kWordSize)
        std::ranges::reverse(std::span{bytes}.subspan(at, kWordSize));
    return bytes;
}

} // namespace sim
