// PRG images: one program behind a 48-byte header. All words are big-endian in the file.
#pragma once

#include "access/programs.h"
#include "base/bytes.h"

#include <array>
#include <optional>
#include <vector>

namespace rized {

struct Image_header {
    static constexpr size_t kSize = 48;

    std::array<uint32_t, kSize / sizeof(uint32_t)> words{};

    /// Of the whole image, header included. The header's checksum does not cover it.
    uint32_t length() const { return words[0]; }
    ProgramId id() const { return {words[1], words[2]}; }
    uint32_t flags() const { return words[3]; }
    /// From the end of the header to the end of a signed image.
    uint32_t signedLength() const { return words[8]; }

    bool isSigned() const;
    bool hasValidChecksum() const;
};

/// A header, and where its image begins in the file.
struct PrgImage {
    uint64_t offset = 0;
    Image_header header;

    uint64_t dataOffset() const { return offset + Image_header::kSize; }
};

/// Stands in place of a length after the last image of a sequence.
inline constexpr uint32_t kEndOfPrograms = 0xFFFFFFFF;

constexpr unsigned majorRevision(ProgramId program)
{
    return revision::kMajor.of(program.word);
}

constexpr unsigned minorRevision(ProgramId program)
{
    return revision::kMinor.of(program.word);
}

/// The type byte, for traces.
inline unsigned typeNumber(ProgramId program)
{
    return static_cast<unsigned>(program.type());
}

/// Nothing when the file ends within the header.
std::optional<PrgImage> prgImageAt(ByteView file, uint64_t offset);

void tracePrgHeader(const Image_header& header);

/// prgImageAt that also traces the header.
std::optional<PrgImage> ReadPRGImageHeader(ByteView file, uint64_t offset);

/// The ids of the images that follow one another from `offset`, up to the end of the file, kEndOfPrograms, or a
/// length that is too short for an image.
std::vector<ProgramId> programsFrom(ByteView file, uint64_t offset);

/// Whether a Dravik program belongs to a DWC image so large that flash cannot hold the old and the new one at once.
bool IsLargeSizeDravikDwcPrg(ProgramId program);

} // namespace rized
