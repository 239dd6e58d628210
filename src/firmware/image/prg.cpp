// PRG images.
#include "firmware/image/prg.h"

#include "firmware/image/checksum.h"
#include "firmware/image/file.h"
#include "frame/log.h"

namespace rized {
namespace {

constexpr uint32_t kSignedFlag = 0x10;

} // namespace

bool Image_header::isSigned() const
{
    return (flags() & kSignedFlag) != 0;
}

bool Image_header::hasValidChecksum() const
{
    return ValidateChecksum(std::span{words}.subspan(1)) == 0;
}

std::optional<PrgImage> prgImageAt(ByteView file, uint64_t offset)
{
    ByteReader reader = imageReader(file);
    reader.seek(offset);
    PrgImage image{.offset = offset, .header = {}};
    for (uint32_t& word : image.header.words)
        word = reader.u32();
    return reader.ok() ? std::optional{image} : std::nullopt;
}

void tracePrgHeader(const Image_header& header)
{
    traceLine(Log::Entry, "[ReadPRGImageHeader]Dump PRG Header:");
    int index = 0;
    for (const uint32_t word : header.words)
        traceLine(Log::Entry, "Word %d: 0x%x", index++, word);
}

std::optional<PrgImage> ReadPRGImageHeader(ByteView file, uint64_t offset)
{
    const std::optional<PrgImage> image = prgImageAt(file, offset);
    if (image)
        tracePrgHeader(image->header);
    return image;
}

std::vector<ProgramId> programsFrom(ByteView file, uint64_t offset)
{
    std::vector<ProgramId> programs;
    while (const std::optional<PrgImage> image = prgImageAt(file, offset)) {
        const uint32_t length = image->header.length();
        if (length == kEndOfPrograms || length < Image_header::kSize)
            break;
        programs.push_back(image->header.id());
        offset += length;
    }
    return programs;
}

bool IsLargeSizeDravikDwcPrg(ProgramId program)
{
    const ProgramType type = program.type();
    if (type != ProgramType::Functional && type != ProgramType::Jxi2Overlay && type != ProgramType::Jxi3Overlay)
        return false;
    return majorRevision(program) == 0 || minorRevision(program) == 0;
}

} // namespace rized
