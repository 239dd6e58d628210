// Decoding the headers and the flash directory of a UFI file.
#include "firmware/image/ufi.h"

#include "frame/log.h"

#include <rized/status.h>

namespace rized {
namespace {

using namespace std::string_view_literals;

constexpr size_t kHeaderSize = 96;
constexpr size_t kSignatureSize = 32;
constexpr size_t kBuildSize = 24;

constexpr size_t kHeaderSizeWq3 = 128;
constexpr size_t kSignatureSizeWq3 = 52;
constexpr size_t kUfiVersionSize = 4;

constexpr size_t kFlashDirSize = 2256;
constexpr std::string_view kFlashDirCookie = "*** QK FLAS\0\0\0\0\0H DIRECTORY *** "sv;

bool holdsHeader(ByteView file, size_t size)
{
    if (file.size() >= size)
        return true;
    trace(Log::Firmware, "[ReadUFIHeader] bytes read %zu < header length %zu. Return RM_STATUS_ERROR_SHORT_FWIMAGE\n",
          file.size(), size);
    return false;
}

/// The last byte of the field is the terminator's, whatever it holds.
std::string_view terminatedText(ByteReader& reader, size_t width)
{
    return reader.text(width).substr(0, width - 1);
}

UfiPciIds readIds(ByteReader& reader)
{
    return {
        .vendorId = reader.u32(), .deviceId = reader.u32(), .subVendorId = reader.u32(), .subDeviceId = reader.u32()};
}

/// The directory begins at a multiple of its cookie's length.
std::optional<size_t> findCookie(ByteView file)
{
    const std::string_view text = charsOf(file);
    for (size_t offset = 0; offset < text.size(); offset += kFlashDirCookie.size()) {
        if (text.substr(offset).starts_with(kFlashDirCookie))
            return offset;
    }
    return std::nullopt;
}

} // namespace

std::optional<ufi_header> ReadUFIHeaderWQ2(ByteView file)
{
    if (!holdsHeader(file, kHeaderSize))
        return std::nullopt;

    ByteReader reader{file, ByteOrder::Little};
    const ufi_header header{
        .signature = terminatedText(reader, kSignatureSize),
        .checksum = reader.u32(),
        .antidote = reader.u32(),
        .ids = readIds(reader),
        .fileLength = reader.u32(),
        .chunkNumber = reader.u32(),
        .chunkSize = reader.u32(),
        .numImages = reader.u32(),
        .buildVersionString = terminatedText(reader, kBuildSize),
    };
    WriteUFIHeaderDebug(header);
    return header;
}

std::optional<ufi_header_wq3> ReadUFIHeaderWQ3(ByteView file)
{
    if (!holdsHeader(file, kHeaderSizeWq3))
        return std::nullopt;

    ByteReader reader{file, ByteOrder::Little};
    const ufi_header_wq3 header{
        .signature = terminatedText(reader, kSignatureSizeWq3),
        .ufiVersion = reader.text(kUfiVersionSize),
        .fileLength = reader.u32(),
        .checksum = reader.u32(),
        .antidote = reader.u32(),
        .numImages = reader.u32(),
        .buildVersionString = terminatedText(reader, kBuildSize),
        .AsicTypeRevision = reader.u8(),
    };
    WriteUFIHeaderDebugWQ3(header);
    return header;
}

RM_STATUS ReadUFIFlashDir(ByteView file, ufi_flash_dir& directory)
{
    const std::optional<size_t> offset = findCookie(file);
    if (!offset)
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    ByteReader reader{file.subspan(*offset), ByteOrder::Little};
    if (reader.size() < kFlashDirSize)
        return RM_STATUS_ERROR;

    constexpr size_t kHalfCookie = kFlashDirCookie.size() / 2;
    directory.signature = {reader.text(kHalfCookie), terminatedText(reader, kHalfCookie)};
    directory.formatRevNumber = reader.u32();
    directory.checksum = reader.u32();
    directory.antidote = reader.u32();
    directory.buildNumber = reader.u32();
    for (UfiPciIds& ids : directory.ids)
        ids = readIds(reader);
    WriteUFIFlashDirDebug(directory);
    return RM_STATUS_OK;
}

std::optional<int> DecodeRawBuildString(std::string_view build)
{
    if (build.empty() || build[0] < '1' || build[0] > '4')
        return std::nullopt;
    // There never was a generation 1: those builds are early ones for generation 2.
    return build[0] == '1' ? 2 : build[0] - '0';
}

} // namespace rized
