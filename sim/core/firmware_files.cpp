// Firmware files that a host file puts in place.
#include "core/firmware_files.h"

#include "core/encoding.h"

namespace sim {
namespace {

constexpr size_t kWord = 4;
constexpr size_t kHeaderWords = 12; // the file's length, ten words of description, their checksum
constexpr size_t kBodySize = 200;

// Each word, rotated in: the sum that the adapter expects as the word that follows them.
uint32_t checksum(std::span<const uint8_t> words)
{
    uint32_t sum = 0xAAAAAAAA;
    for (size_t at = 0; at < words.size(); at += kWord)
        sum = (sum << 1 | sum >> 31) ^ static_cast<uint32_t>(getBig(words, at, kWord));
    return sum << 1 | sum >> 31;
}

} // namespace

Bytes programFile(uint32_t id)
{
    const size_t behindHeader = kBodySize + kWord; // the body and the file's checksum
    Bytes file(kHeaderWords * kWord + behindHeader);
    putBig(file, 0, kWord, file.size());
    putBig(file, 1 * kWord, kWord, id);
    putBig(file, 8 * kWord, kWord, behindHeader);
    putBig(file, 11 * kWord, kWord, checksum(std::span{file}.subspan(kWord, 10 * kWord)));

    uint32_t seed = id; // bytes that differ from place to place
    for (size_t at = kHeaderWords * kWord; at < file.size() - kWord; ++at) {
        seed = seed * 1664525 + 1013904223;
        file[at] = static_cast<uint8_t>(seed >> 24);
    }
    putBig(file, file.size() - kWord, kWord, checksum(std::span{file}.first(file.size() - kWord)));
    return file;
}

} // namespace sim
