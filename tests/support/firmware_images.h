// Builds firmware files of every kind, for tests, fuzzers, benchmarks and examples. It uses nothing of the library,
// so its layouts and checksums are an independent judge.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rized::test::images {

using Bytes = std::vector<uint8_t>;

// Bytes that differ from place to place, and from seed to seed.
Bytes pattern(size_t size, uint32_t seed = 1);
Bytes join(const std::vector<Bytes>& parts);

// Image words are big-endian.
Bytes word(uint32_t value);
Bytes withWord(Bytes bytes, size_t offset, uint32_t value);

// The bytes, which must be whole words, and the word that makes their checksum zero.
Bytes withChecksum(Bytes bytes);

// The trailer that names the key for which an image is signed.
struct Signature {
    std::string kekId;
    uint32_t marker = 1;
};

struct Prg {
    uint32_t id;         // type, image id, revision
    uint32_t second = 0; // the id's second word
    Bytes body = pattern(200, id);
    std::optional<Signature> signature = {};
};

// Header, body, trailer, checksum word.
Bytes prg(const Prg& program);

// A PCI expansion ROM as a boot image stores it.
Bytes bootRom(uint16_t deviceId);

enum class Kind : uint32_t { Awc = 0xE1A01001, Dwc = 0xE1A02002, Bwc = 0xE1A03003, Fwc = 0xE1A04004 };

struct Aif {
    Kind kind;
    uint32_t version;
    uint32_t base; // in flash
    Bytes data;
    uint32_t areaSize = 0x20000;
    bool checksum = true;
};

// One image. Several joined, with one more checksum, are an .all file.
Bytes aif(const Aif& image);
Bytes allFile(const std::vector<Aif>& images);

// The data of an AWC image, whose family byte lies at byte 625 of the image. `size` is at least 800.
Bytes awcData(uint8_t familyByte, size_t size = 1024, const std::optional<Signature>& signature = {});

// The data of a DWC image: a bitmap word, unless that is 0, and the programs.
Bytes dwcData(const std::vector<Prg>& programs, uint32_t bitmap = 0xFF000001);

Bytes fwcData(uint32_t id, const Signature& signature);

struct Ufi {
    std::string build; // its first digit is the generation
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint8_t asicRevision = 0;
    std::optional<uint32_t> listedDevice = {}; // gives the file a flash directory that ends with this device
    size_t directoryOffset = 256;
};

// 4096 bytes.
Bytes ufi(const Ufi& file);

Bytes grp(size_t size = 2500);

// An FCoE ASIC's firmware file of version 2.5b4, in little-endian words. `mark` fills word 8, which nothing checks.
// Word `changed` is then set to `value`; the checksum is right unless that is the checksum's own word, 13.
Bytes asicFirmware(uint32_t mark = 0xDEADBEEF, size_t changed = 0, uint32_t value = 0);

} // namespace rized::test::images
