// AIF images: an area of flash behind a 128-byte header. A file holds one or more, back to back.
#pragma once

#include "firmware/image/file.h"
#include "firmware/image/prg.h"

#include <optional>
#include <vector>

namespace rized {

/// The first word of every AIF image, by which it is told from a PRG image.
inline constexpr uint32_t NOP_IMAGE_TYPE = 0xE1A00000;

// The kinds of image, in `zinit_br`.
inline constexpr uint32_t FILE_TYPE_AWC = 0xE1A01001; ///< the adapter's kernel
inline constexpr uint32_t FILE_TYPE_DWC = 0xE1A02002; ///< a sequence of PRG images
inline constexpr uint32_t FILE_TYPE_BWC = 0xE1A03003; ///< boot code
inline constexpr uint32_t FILE_TYPE_FWC = 0xE1A04004; ///< one signed PRG image with an area of its own

// Where a whole-flash image keeps its programs.
inline constexpr uint32_t kProgramAreaBase = 0x20000;
inline constexpr uint32_t kKelvashProgramAreaBase = 0x40000;

struct Aif_header {
    static constexpr size_t kSize = 128;

    uint32_t compress_br = 0;
    uint32_t reloc_br = 0;
    uint32_t zinit_br = 0;
    uint32_t entry_br = 0;
    uint32_t Area_ID = 0;
    uint32_t rosize = 0;
    uint32_t rwsize = 0;
    uint32_t dbgsize = 0;
    uint32_t zinitsize = 0;
    uint32_t dbgtype = 0;
    uint32_t imagebase = 0; ///< the flash address of the data
    uint32_t Area_Size = 0; ///< how much flash is erased for it
    uint32_t address_mode = 0;
    uint32_t data_base = 0;
    uint32_t AVersion = 0; ///< laid out like the first word of a program id
};

/// A header, and where its image begins in the file. The file need not hold the data that the header promises.
struct AifImage {
    uint64_t offset = 0;
    Aif_header header;

    ProgramId version() const { return {header.AVersion, 0}; }
    uint64_t dataOffset() const { return offset + Aif_header::kSize; }
    uint64_t dataSize() const { return uint64_t{header.rosize} + header.rwsize; }

    /// Header, data and checksum word.
    uint64_t storedSize(ChecksumKind checksums) const;
    /// The step to the next image leaves `rwsize` out, so only the last image of a file can have any.
    uint64_t nextOffset(ChecksumKind checksums) const;

    /// Empty unless the file holds all of it.
    ByteView dataIn(ByteView file) const { return imageReader(file).bytesAt(dataOffset(), dataSize()); }
    bool isWholeIn(ByteView file, ChecksumKind checksums) const;
    bool hasValidChecksum(ByteView file, ChecksumKind checksums) const;
};

enum class ImageType { Aif = 1, Prg = 2 };

/// Nothing for a file of less than a word.
std::optional<ImageType> GetImageType(ByteView file);

/// Nothing when the file ends within the header.
std::optional<AifImage> aifImageAt(ByteView file, uint64_t offset);

/// The images from the start of the file, up to the first place that holds no whole AIF header.
std::vector<AifImage> aifImages(ByteView file, ChecksumKind checksums);

/// Traces what a walk met at `offset` in place of another image.
void traceEndOfImages(const char* walker, ByteView file, uint64_t offset);

/// Prints the header on standard output.
void printAifHeader(const Aif_header& header);

/// What an AWC image says about the adapters that it is for.
struct AwcIdentity {
    uint32_t family = 0;            ///< no family's id when the image names none
    uint8_t typeByte = 0;           ///< 0xC0 or 0xE0 for the builds that OEM and enterprise adapters need, else 0
    std::optional<uint8_t> imageId; ///< nothing when the file ends before it
};

AwcIdentity GetAbsImageType(ByteView file, const AifImage& image);

/// The PRG images in the data of a DWC image.
struct DwcContents {
    std::vector<PrgImage> programs;
    bool broken = false; ///< the walk ended at a length that is too short for an image
};

/// What a word with its top byte set means when it stands between two programs.
enum class InnerBitmap { EndsWalk, IsSkipped };

DwcContents dwcContents(ByteView file, const AifImage& dwc, InnerBitmap innerBitmap);

uint32_t programAreaBaseOf(uint32_t family);

/// Where the programs of a whole-flash image begin in its file, for an adapter that keeps them at `areaBase`.
/// Nothing for an image that is only a kernel.
std::optional<uint64_t> programAreaOffset(const AifImage& image, uint32_t areaBase);

} // namespace rized
