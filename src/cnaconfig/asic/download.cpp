// A firmware file of the FCoE ASIC is little-endian words: a header, the image and a trailer.
#include "cnaconfig/asic/download.h"

#include "base/descriptor.h"
#include "base/file_door.h"
#include "base/whole_file.h"
#include "cnaconfig/asic/channel.h"
#include "cnaconfig/asic/commands.h"
#include "cnaconfig/asic/maintenance.h"
#include "frame/door_refusal.h"
#include "frame/log.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace rized {
namespace {

enum FileStatus : RM_STATUS {
    kCannotRead = 400,
    kNotWholeWords,
    kWrongLength,
    kWrongChecksum,
    kVersionsDiffer,
    kWrongChecksumOffset,
    kWrongPaddedFlag,
    kWrongImageLength,
    kWrongPaddedImageLength,
    kWrongType,
};

constexpr size_t kHeaderSize = 32;
constexpr size_t kTrailerSize = 16;
constexpr size_t kDownloadCommandSize = 12;

constexpr size_t kHeaderVersion = 8;
constexpr size_t kHeaderFileLength = 12;
constexpr size_t kHeaderImageLength = 16;
constexpr size_t kHeaderChecksumOffset = 28;

constexpr size_t kTrailerPadded = 0;
constexpr size_t kTrailerType = 4;
constexpr size_t kTrailerVersion = 8;
constexpr size_t kTrailerChecksum = 12;

constexpr uint32_t kFirstImageType = 1;
constexpr uint32_t kLastImageType = 2;

RM_STATUS unreadable()
{
    trace(Log::Always, "\nPelko Firmware File Open Error:");
    return kCannotRead;
}

RM_STATUS invalid(FileStatus status, const char* reason)
{
    trace(Log::Always, "\nPelko Firmware File Validation Error:\nError %u: %s", status - kCannotRead, reason);
    return status;
}

RM_STATUS wrongLength(uint32_t stated, size_t size)
{
    invalid(kWrongLength, "pelko_image_hdr_t.file_length != file size: ");
    trace(Log::Always, "Int=%d, Ext=%zu", stated, size);
    return kWrongLength;
}

uint32_t checksumOf(ByteView words)
{
    uint32_t sum = 0;
    for (ByteReader reader{words, ByteOrder::Little}; reader.remaining() != 0;)
        sum ^= reader.u32();
    return sum;
}

ByteReader trailerOf(ByteView file)
{
    return {file.last(kTrailerSize), ByteOrder::Little};
}

RM_STATUS checkContent(ByteView file)
{
    const ByteReader header{file, ByteOrder::Little};
    if (file.size() < kHeaderSize + kTrailerSize || header.u32At(kHeaderFileLength) != file.size())
        return wrongLength(header.u32At(kHeaderFileLength), file.size());

    const ByteView body = file.first(file.size() - kTrailerSize);
    const ByteReader trailer = trailerOf(file);
    if (const uint32_t sum = checksumOf(body); sum != trailer.u32At(kTrailerChecksum)) {
        invalid(kWrongChecksum, "32-bit XOR Checksum Error: ");
        trace(Log::Always, "CS(internal)=0x%08X, CS(computed)=0x%08X", trailer.u32At(kTrailerChecksum), sum);
        return kWrongChecksum;
    }
    if (header.u32At(kHeaderVersion) != trailer.u32At(kTrailerVersion))
        return invalid(kVersionsDiffer, "pelko_image_hdr_t.version != pelko_version_hdr_t.version");
    if (header.u32At(kHeaderChecksumOffset) != file.size() - kWordSize)
        return invalid(kWrongChecksumOffset, "pelko_image_hdr_t.checksum_offset != file size minus 4 bytes");

    const uint32_t padded = trailer.u32At(kTrailerPadded);
    const uint32_t imageLength = header.u32At(kHeaderImageLength);
    if (padded > 1)
        return invalid(kWrongPaddedFlag, "pelko_version_hdr_t.padded: invalid");
    if (padded == 0 && imageLength != body.size())
        return invalid(kWrongImageLength, "pelko_image_hdr_t.image_length: invalid");
    if (padded == 1 && imageLength >= body.size())
        return invalid(kWrongPaddedImageLength, "pelko_image_hdr_t.image_length: invalid");

    if (const uint32_t type = trailer.u32At(kTrailerType); type < kFirstImageType || type > kLastImageType)
        return invalid(kWrongType, "pelko_version_hdr_t.type: invalid");
    return RM_STATUS_OK;
}

// The file is read once, so that the bytes which were checked are the bytes which are flashed.
RM_STATUS readCheckedFile(const std::string& path, FileContent& file)
{
    if (isTraced(Log::FcoeAsic))
        rm_printf("\nEPT: VerifyPelkoFirmwareFile: \n pFileName=%s", path.c_str());

    // The repository is writable by the management groups: a link that a member made, or a pipe, is refused at once.
    const DoorFile door = openThroughDoor(Purpose::ReadForCaller, path);
    traceRefusal(path, door);
    const Descriptor& opened = door.file;
    struct stat facts {};
    if (!opened || ::fstat(opened.get(), &facts) != 0)
        return unreadable();
    // The size is judged before anything is read, as for a file too large to read.
    if (facts.st_size % kWordSize != 0)
        return invalid(kNotWholeWords, "File Size is not mod-4");
    std::optional<FileContent> whole = readWholeFile(opened);
    if (!whole)
        return errno == ENOMEM ? RM_STATUS_ERROR_MALLOC : unreadable();
    if (whole->bytes().size() != static_cast<size_t>(facts.st_size))
        return unreadable(); // it changed size since it was judged
    file = std::move(*whole);
    return checkContent(file.bytes());
}

// The closing reset also ends maintenance mode.
RM_STATUS flashAndRestart(uint32_t board, ByteView file)
{
    if (!isSet(Debug::AsicDownloadViaGolden)) {
        if (const RM_STATUS status = CRM_PelkoCmd_SetMode(board, PelkoMode::Maintenance); status != RM_STATUS_OK)
            return status;
    }
    const RM_STATUS status = tellPelko(board, PelkoOpcode::Download,
                                       {static_cast<uint32_t>(file.size()), trailerOf(file).u32At(kTrailerType)}, file);
    return status == RM_STATUS_OK ? CRM_PelkoCmd_Reset(board, PelkoImage::Operational) : status;
}

} // namespace

RM_STATUS VerifyPelkoFirmwareFile(const std::string& path)
{
    FileContent file;
    return readCheckedFile(path, file);
}

RM_STATUS CRM_PelkoDownload(uint32_t board, const std::string& path)
{
    if (!offersAsicFeature(board, RM_FEATURE_CEE_DOWNLOAD))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;

    FileContent content;
    if (const RM_STATUS status = readCheckedFile(path, content); status != RM_STATUS_OK)
        return status;
    const ByteView file = content.bytes();
    if (isTraced(Log::FcoeAsic))
        rm_printf("\nReturned file size = %zu.\nMallocSize = %zu.", file.size(), file.size() + kDownloadCommandSize);

    if (isSet(Debug::AsicDownloadViaGolden)) {
        if (const RM_STATUS status = CRM_PelkoCmd_Reset(board, PelkoImage::Golden); status != RM_STATUS_OK)
            return status;
    }
    if (flashAndRestart(board, file) == RM_STATUS_OK)
        return RM_STATUS_OK;

    // The operational firmware may be what is broken; the golden one gets one more try.
    const RM_STATUS status = CRM_PelkoCmd_Reset(board, PelkoImage::Golden);
    return status == RM_STATUS_OK ? flashAndRestart(board, file) : status;
}

RM_STATUS MapPelkoFwDownloadStatus(RM_STATUS status)
{
    if (status == RM_STATUS_OK || status == RM_STATUS_ERROR_COMMAND_UNSUPPORTED)
        return status;
    if (status == kCannotRead)
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    return status >= kNotWholeWords && status <= kWrongType ? RM_STATUS_ERROR_BAD_CHECKSUM : RM_STATUS_ERROR;
}

} // namespace rized
