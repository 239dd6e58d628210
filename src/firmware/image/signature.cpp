// The trailer of a signed image.
#include "firmware/image/signature.h"

#include "firmware/results.h"
#include "frame/log.h"

namespace rized {
namespace {

constexpr size_t kTrailerSize = 264;
constexpr size_t kMarkerOffset = 0;
constexpr size_t kKekIdOffset = 112;
constexpr size_t kKekIdSize = 152;

/// AWC and PRG images end with a checksum word behind the trailer. The program inside an FWC image does not.
constexpr uint32_t kTrailerAndChecksumSize = kTrailerSize + sizeof(uint32_t);

/// Reads the trailer that begins `fromEnd` bytes before the end of `length` bytes of data.
ImageSignature ReadKekIdFromImage(ByteView file, uint64_t dataOffset, uint32_t length, uint32_t fromEnd)
{
    if (length < fromEnd) {
        trace(Log::Firmware, "[ReadKekIdFromPRG] Failed seeking file pointer\n");
        return {kFileReadFailed};
    }

    const ByteReader trailer = imageReader(imageReader(file).bytesAt(dataOffset + length - fromEnd, kTrailerSize));
    if (trailer.size() != kTrailerSize)
        return {kEndOfFile};
    if (trailer.u32At(kMarkerOffset) == 0)
        return {kImageNotSigned};
    return {RM_STATUS_OK, trailer.textAt(kKekIdOffset, kKekIdSize)};
}

ImageSignature signatureBehind(ByteView file, const PrgImage& image, uint32_t fromEnd)
{
    if (!image.header.isSigned())
        return {kImageNotSigned};
    return ReadKekIdFromImage(file, image.dataOffset(), image.header.signedLength(), fromEnd);
}

} // namespace

ImageSignature signatureOfAwc(ByteView file, const AifImage& image)
{
    if (image.header.rosize == 0) {
        trace(Log::Firmware, "[AuthenticateAWC] Failed reading KEK from AWC image\n");
        return {kFileReadFailed};
    }
    return ReadKekIdFromImage(file, image.dataOffset(), image.header.rosize, kTrailerAndChecksumSize);
}

ImageSignature signatureOfFwc(ByteView file, const AifImage& image)
{
    const std::optional<PrgImage> program = ReadPRGImageHeader(file, image.dataOffset());
    return program ? signatureBehind(file, *program, kTrailerSize) : ImageSignature{kEndOfFile};
}

ImageSignature signatureOfPrg(ByteView file, const PrgImage& image)
{
    return signatureBehind(file, image, kTrailerAndChecksumSize);
}

} // namespace rized
