// Builds firmware files of every kind.
#include "support/firmware_images.h"

#include <algorithm>
#include <string_view>

namespace rized::test::images {
namespace {

using namespace std::string_view_literals;

void putText(Bytes& bytes, size_t offset, std::string_view text)
{
    for (const char character : text)
        bytes.at(offset++) = static_cast<uint8_t>(character);
}

void putLittle(Bytes& bytes, size_t offset, size_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

Bytes words(const std::vector<size_t>& values)
{
    Bytes bytes;
    for (const size_t value : values)
        bytes = join({bytes, word(static_cast<uint32_t>(value))});
    return bytes;
}

Bytes trailer(const std::optional<Signature>& signature)
{
    if (!signature)
        return {};
    // 264 bytes: the marker, 108 bytes of pattern, and 152 zero bytes that the key's id is written
    // into from offset 112. What the id does not fill stays zero; one longer than 152 characters
    // throws.
    Bytes bytes = join({word(signature->marker), pattern(108), Bytes(152)});
    putText(bytes, 112, signature->kekId);
    return bytes;
}

// For an image with `length` bytes behind the header.
Bytes prgHeader(uint32_t id, uint32_t second, size_t length, bool isSigned)
{
    // These ten words and their checksum take 44 bytes, and the size word in front, which that
    // checksum does not cover, makes the header 48.
    const Bytes covered = words({id, second, isSigned ? 0x10U : 0U, 0, 0, 0, 0, length, 0, 0});
    return join({words({48 + length}), withChecksum(covered)});
}

} // namespace

Bytes pattern(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        seed = seed * 1664525 + 1013904223;
        // The top byte, because the low bits of such a generator repeat after a few steps.
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

Bytes join(const std::vector<Bytes>& parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

Bytes word(uint32_t value)
{
    return withWord(Bytes(4), 0, value);
}

Bytes withWord(Bytes bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
    return bytes;
}

// Turns the sum left by one bit and XORs in the next big-endian word. Bytes that are not whole
// words make at() throw.
Bytes withChecksum(Bytes bytes)
{
    uint32_t sum = 0xAAAAAAAA;
    for (size_t at = 0; at < bytes.size(); at += 4) {
        sum = sum << 1 | sum >> 31;
        for (size_t i = 0; i < 4; ++i)
            sum ^= uint32_t{bytes.at(at + i)} << (24 - 8 * i);
    }
    // The appended word is the sum after one more turn, so a reader that folds it in too gets x ^
    // x = 0. A single zero word gets 0xAAAAAAAA appended.
    return join({std::move(bytes), word(sum << 1 | sum >> 31)});
}

Bytes prg(const Prg& program)
{
    const Bytes content = join({program.body, trailer(program.signature)});
    // The 4 counts the checksum word behind the content. An unsigned body of 200 bytes gives the
    // length 204 and the size word 252, which is the size of the whole program.
    const Bytes header = prgHeader(program.id, program.second, content.size() + 4, program.signature.has_value());
    return withChecksum(join({header, content}));
}

Bytes bootRom(uint16_t deviceId)
{
    Bytes rom = pattern(256, deviceId);
    putText(rom, 0, "\x55\xAA");
    putLittle(rom, 0x18, 0x40);
    putText(rom, 0x40, "PCIR");
    // The vendor id takes the lower half and the device id the upper, so device 0x1234 is stored
    // as 5E 7A 34 12, and as 12 34 7A 5E once the groups are turned round below.
    putLittle(rom, 0x44, uint32_t{deviceId} << 16 | 0x7A5E);
    // Comes last, since the offsets above hold for the ROM's own byte order.
    for (auto group = rom.begin(); group != rom.end(); group += 4)
        std::reverse(group, group + 4);
    return rom;
}

Bytes aif(const Aif& image)
{
    const auto kind = static_cast<uint32_t>(image.kind);
    // The last hexadecimal digit of the kind is the area's number: 1 for Awc, 4 for Fwc.
    const uint32_t area = kind & 0xF;
    Bytes header = words(
        {0xE1A00000, 0, kind, 0, area, image.data.size(), 0, 0, 0, 0, image.base, image.areaSize, 0, 0, image.version});
    header.resize(128);
    const Bytes bytes = join({header, image.data});
    return image.checksum ? withChecksum(bytes) : bytes;
}

Bytes allFile(const std::vector<Aif>& images)
{
    std::vector<Bytes> parts(images.size());
    std::ranges::transform(images, parts.begin(), aif);
    // The last word covers the images with their own checksums. Behind a single image that has
    // one, the sum is already zero, and so is this word.
    return withChecksum(join(parts));
}

Bytes awcData(uint8_t familyByte, size_t size, const std::optional<Signature>& signature)
{
    const Bytes end = join({trailer(signature), word(0)});
    Bytes data = join({pattern(size - end.size(), familyByte), end});
    // Byte 625 of the image is byte 497 of the data, behind the 128 bytes of header. At the least
    // size, 800, a signed image has 532 bytes of pattern, so the byte still lies before the
    // trailer.
    data.at(625 - 128) = familyByte;
    return data;
}

Bytes dwcData(const std::vector<Prg>& programs, uint32_t bitmap)
{
    Bytes data = bitmap == 0 ? Bytes{} : word(bitmap);
    for (const Prg& program : programs)
        data = join({data, prg(program)});
    return data;
}

Bytes fwcData(uint32_t id, const Signature& signature)
{
    // Unlike in prg(), no checksum word follows the content, so the header's length is the
    // content's alone.
    const Bytes content = join({pattern(200, id), trailer(signature)});
    return join({prgHeader(id, 0, content.size(), true), content});
}

Bytes ufi(const Ufi& file)
{
    Bytes bytes = join({Bytes(128), pattern(4096 - 128)});
    putText(bytes, 0, "Test image");
    putLittle(bytes, 40, file.vendorId);
    putLittle(bytes, 44, file.deviceId);
    putLittle(bytes, 56, bytes.size());
    putText(bytes, 72, file.build);
    bytes[96] = file.asicRevision;
    if (file.listedDevice) {
        // The text holds zero bytes, at which a plain literal would end; the sv suffix keeps all
        // 32 characters.
        putText(bytes, file.directoryOffset, "*** QK FLAS\0\0\0\0\0H DIRECTORY *** "sv);
        putLittle(bytes, file.directoryOffset + 164, *file.listedDevice);
    }
    return bytes;
}

Bytes grp(size_t size)
{
    // The size counts these three words too, so it must be at least 12, or the subtraction wraps.
    return join({words({size, 0xFEAA0001, 0xF7A20000}), pattern(size - 12)});
}

Bytes asicFirmware(uint32_t mark, size_t changed, uint32_t value)
{
    constexpr size_t kCheckedWords = 10;
    std::vector<uint32_t> words{0, 0, 0x02056204, 56, 40, 0, 0, 52, mark, 0x12345678, 0, 2, 0x02056204, 0};
    // Set before the sum is taken, so that a change to one of the first ten words goes into the
    // checksum. Words 10 to 12 lie outside it.
    words.at(changed) = value;
    for (size_t index = 0; index < kCheckedWords; ++index)
        words.back() ^= words[index];
    Bytes file;
    for (const uint32_t each : words) {
        for (size_t shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<uint8_t>(each >> shift));
    }
    return file;
}

} // namespace rized::test::images
