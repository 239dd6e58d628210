// AIF images, and the walks over a file's images and over a DWC image's programs.
#include "firmware/image/aif.h"

#include "firmware/image/checksum.h"
#include "frame/log.h"
#include "platform/device_ids.h"

#include <algorithm>

namespace rized {
namespace {

struct HeaderField {
    const char* name;
    uint32_t Aif_header::*value;
};

/// In the order of the file.
constexpr auto kHeaderFields = std::to_array<HeaderField>({
    {"compress_br", &Aif_header::compress_br},
    {"reloc_br", &Aif_header::reloc_br},
    {"zinit_br", &Aif_header::zinit_br},
    {"entry_br", &Aif_header::entry_br},
    {"Area_ID", &Aif_header::Area_ID},
    {"rosize", &Aif_header::rosize},
    {"rwsize", &Aif_header::rwsize},
    {"dbgsize", &Aif_header::dbgsize},
    {"zinitsize", &Aif_header::zinitsize},
    {"dbgtype", &Aif_header::dbgtype},
    {"imagebase", &Aif_header::imagebase},
    {"Area_Size", &Aif_header::Area_Size},
    {"address_mode", &Aif_header::address_mode},
    {"data_base", &Aif_header::data_base},
    {"AVersion", &Aif_header::AVersion},
});

/// From the start of an AWC image to the word whose second byte names its family.
constexpr uint64_t kFamilyWordOffset = 624;

struct FamilyByte {
    uint8_t value;
    uint16_t family;
    bool isTypeByte = false;
};

// clang-format off
constexpr auto kFamilyBytes = std::to_array<FamilyByte>({
    {0x00, JORUNDE_A}, {0x0A, JORUNDE_A},
    {0x10, JORUNDE_G}, {0x1A, JORUNDE_G},
    {0x20, JORUNDE_H},
    {0x30, JORUNDE_B},
    {0x40, JORUNDE_J}, {0x4A, JORUNDE_J},
    {0x50, JORUNDE_C}, {0x51, JORUNDE_C},
    {0x60, KELVASH_B}, {0x6A, KELVASH_B},
    {0x70, KELVASH_A}, {0x71, KELVASH_A},
    {0x80, VOSK_C},    {0x8A, VOSK_C},
    {0x90, VOSK_B},    {0x91, VOSK_B},
    {0xA0, UNLISTED},  {0xA1, UNLISTED},
    {0xB0, VOSK_A},    {0xB1, VOSK_A},
    {0xCA, LIRROW_E},  {0xCB, LIRROW_E}, {0xC0, LIRROW_E, true},
    {0xD0, LIRROW_B},  {0xD1, LIRROW_B},
    {0xA8, LIRROW_A},
    {0xEA, MAVREL_E},  {0xEB, MAVREL_E}, {0xE0, MAVREL_E, true},
    {0xF0, MAVREL_B},  {0xF1, MAVREL_B},
    {0x18, MAVREL_A},
    {0x38, QUENNET_A},
    {0x78, ORVELA_C},
    {0x28, ORVELA_B},
    {0x48, ORVELA_A},
    {0x58, GORVIK_A},
    {0x72, DRAVIK},
});
// clang-format on

/// No program is 2 GB long, so a word with this bit in place of a length is a bitmap or an end mark.
constexpr uint32_t kNotALength = 0x80000000;
constexpr uint32_t kLowestInnerBitmap = 0xFF000000;

uint64_t checksumSize(ChecksumKind checksums)
{
    return checksums == ChecksumKind::Words ? sizeof(uint32_t) : 0;
}

} // namespace

uint64_t AifImage::storedSize(ChecksumKind checksums) const
{
    return Aif_header::kSize + dataSize() + checksumSize(checksums);
}

uint64_t AifImage::nextOffset(ChecksumKind checksums) const
{
    return dataOffset() + header.rosize + checksumSize(checksums);
}

bool AifImage::isWholeIn(ByteView file, ChecksumKind checksums) const
{
    return imageReader(file).has(offset, storedSize(checksums));
}

bool AifImage::hasValidChecksum(ByteView file, ChecksumKind checksums) const
{
    return checksums == ChecksumKind::None || ValidateFileChecksum(file, offset, storedSize(checksums)) == 0;
}

std::optional<ImageType> GetImageType(ByteView file)
{
    if (file.size() < sizeof(uint32_t))
        return std::nullopt;
    return imageReader(file).u32() == NOP_IMAGE_TYPE ? ImageType::Aif : ImageType::Prg;
}

std::optional<AifImage> aifImageAt(ByteView file, uint64_t offset)
{
    ByteReader reader = imageReader(file);
    if (!reader.has(offset, Aif_header::kSize))
        return std::nullopt;

    reader.seek(offset);
    AifImage image{.offset = offset, .header = {}};
    for (const HeaderField& field : kHeaderFields)
        image.header.*field.value = reader.u32();
    return image;
}

std::vector<AifImage> aifImages(ByteView file, ChecksumKind checksums)
{
    std::vector<AifImage> images;
    std::optional<AifImage> image = aifImageAt(file, 0);
    while (image && image->header.compress_br == NOP_IMAGE_TYPE) {
        images.push_back(*image);
        image = aifImageAt(file, image->nextOffset(checksums));
    }
    return images;
}

void traceEndOfImages(const char* walker, ByteView file, uint64_t offset)
{
    trace(Log::Firmware, "[%s] Aif_header.compress_br != NOP_IMAGE_TYPE (compress_br=0x%08x)\n", walker,
          imageReader(file).u32At(offset));
    trace(Log::Firmware, "[%s] Restoring Aif_header to the Last-Known-Good one\n", walker);
}

void printAifHeader(const Aif_header& header)
{
    constexpr uint32_t kKilobyte = 1024;

    rm_printf("gHostEndian: %s\n", kHostIsBigEndian ? "BIG_ENDIAN_HOST" : "LITTLE_ENDIAN_HOST");
    rm_printf("Aif_header: \n");
    for (const HeaderField& field : kHeaderFields) {
        if (field.value == &Aif_header::Area_Size)
            rm_printf("%s: 0x%x (%dKB)\n", field.name, header.Area_Size, header.Area_Size / kKilobyte);
        else
            rm_printf("%s: 0x%x\n", field.name, header.*field.value);
    }
    rm_printf("\n");
}

AwcIdentity GetAbsImageType(ByteView file, const AifImage& image)
{
    const ByteReader reader = imageReader(file);
    const uint32_t word = reader.u32At(image.offset + kFamilyWordOffset);
    if (!reader.ok())
        return {};

    const uint8_t familyByte = ProgramId{word, 0}.imageId();
    const auto* const row = std::ranges::find(kFamilyBytes, familyByte, &FamilyByte::value);
    if (row == kFamilyBytes.end())
        return {.family = word, .typeByte = 0, .imageId = familyByte};
    return {.family = row->family, .typeByte = row->isTypeByte ? familyByte : uint8_t{0}, .imageId = familyByte};
}

DwcContents dwcContents(ByteView file, const AifImage& dwc, InnerBitmap innerBitmap)
{
    const ByteView upToEnd = file.first(std::min<uint64_t>(file.size(), dwc.dataOffset() + dwc.dataSize()));
    const ByteReader reader = imageReader(upToEnd);

    uint64_t offset = dwc.dataOffset();
    if ((reader.u32At(offset) & kNotALength) != 0)
        offset += sizeof(uint32_t);

    DwcContents contents;
    while (const std::optional<PrgImage> program = prgImageAt(upToEnd, offset)) {
        const uint32_t length = program->header.length();

        // A checksum word followed by the header of a BWC image has that image's kind where a program has its flags.
        if (program->header.flags() == FILE_TYPE_BWC || length == kEndOfPrograms)
            break;
        if (innerBitmap == InnerBitmap::IsSkipped && length >= kLowestInnerBitmap) {
            offset += sizeof(uint32_t);
            continue;
        }
        if ((length & kNotALength) != 0)
            break;
        if (length < Image_header::kSize) {
            contents.broken = true;
            break;
        }
        contents.programs.push_back(*program);
        offset += length;
    }
    return contents;
}

uint32_t programAreaBaseOf(uint32_t family)
{
    return family == KELVASH_A || family == KELVASH_B ? kKelvashProgramAreaBase : kProgramAreaBase;
}

std::optional<uint64_t> programAreaOffset(const AifImage& image, uint32_t areaBase)
{
    const uint32_t base = image.header.imagebase;
    if (base == 0 && image.dataSize() <= kProgramAreaBase)
        return std::nullopt;
    const bool startsAtPrograms = base == kProgramAreaBase || base == kKelvashProgramAreaBase;
    return image.dataOffset() + (startsAtPrograms ? 0 : areaBase);
}

} // namespace rized
