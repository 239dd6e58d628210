// Host files written into the flash file system, and the objects whose format the library knows.
#include "access/jxi_config/files.h"

#include "access/jxi_config/objects.h"
#include "base/bytes.h"
#include "base/descriptor.h"
#include "base/file_door.h"
#include "base/whole_file.h"
#include "frame/door_refusal.h"
#include "frame/log.h"

#include <cerrno>
#include <fcntl.h>

#include <rized/status.h>

namespace rized {
namespace {

constexpr std::string_view kFirmwareObject = "/prg";

constexpr uint32_t kGrpMagic = 0xFEAA0001;
constexpr uint32_t kGrpKind = 0xF7A2;

// A VPD object is a header like that of a GRP file, the data, and a trailer.
constexpr size_t kMaxVpdObjectSize = 2048;
constexpr uint32_t kVpdHeaderSize = sizeof(GRP_HEADER);
constexpr uint32_t kVpdTrailerSize = 4;

bool wasWritten(RM_STATUS status)
{
    return status == RM_STATUS_OK || status == kWrittenNeedsReset || status == kWrittenNeedsReboot;
}

// An image of the repository, which the management groups may write, may be a link or a pipe that one of them left
// there: only root's links are followed, only a regular file is read, and nothing else waited on. Part of an image must
// never be written as the whole, and a file too large for any flash, a sparse one among them, is refused unread.
RM_STATUS readHostFile(const std::string& fileName, FileContent& content)
{
    const DoorFile door = openThroughDoor(Purpose::ReadForCaller, fileName);
    traceRefusal(fileName, door);
    if (door) {
        if (std::optional<FileContent> whole = readWholeFile(door.file)) {
            content = std::move(*whole);
            return RM_STATUS_OK;
        }
        if (errno == ENOMEM)
            return RM_STATUS_ERROR_NO_MEMORY;
    }
    trace(Log::Firmware, "[FFS_DownloadFile] Error opening file %s:\n", fileName.c_str());
    return RM_STATUS_ERROR;
}

RM_STATUS writeContent(uint32_t board, std::string_view objectName, const std::string& fileName, ByteView content)
{
    trace(
        Log::Firmware,
        "[FFS_DownloadFile] Calling JXI_CFG_WriteObject: board: %d, fileName: %s, objectName: %s, objectsize: %zu bytes\n",
        board, fileName.c_str(), std::string{objectName}.c_str(), content.size());
    uint32_t written = 0;
    const RM_STATUS status = JXI_CFG_WriteObject(board, objectName, content, written);
    if (status == RM_STATUS_OK)
        trace(Log::Firmware, "[FFS_DownloadFile] %d bytes written\n", written);
    else if (!wasWritten(status))
        trace(Log::Firmware, "[FFS_DownloadFile] Error JXI_CFG_WriteObject returned: %d\n", status);
    return status;
}

} // namespace

RM_STATUS FFS_DownloadFile(uint32_t board, std::string_view objectName, const std::string& fileName)
{
    if (fileName.empty())
        return RM_STATUS_ERROR_ARG;

    FileContent content;
    const RM_STATUS status = readHostFile(fileName, content);
    return status == RM_STATUS_OK ? writeContent(board, objectName, fileName, content.bytes()) : status;
}

RM_STATUS FFS_DownloadFirmware(uint32_t board, const std::string& fileName)
{
    if (fileName.empty())
        return RM_STATUS_ERROR_ARG;

    FileContent image;
    RM_STATUS status = readHostFile(fileName, image);
    if (status == RM_STATUS_OK) {
        status = image.bytes().empty() ? RM_STATUS_ERROR_INCOMP_IMAGE
                                       : writeContent(board, kFirmwareObject, fileName, image.bytes());
    }
    if (!wasWritten(status))
        trace(Log::Firmware, "[FFS_DownloadFirmware] Error FFS_DownloadFile returned: %d\n", status);
    return status;
}

RM_STATUS VerifyGRP_InitHeader(GRP_HEADER& header, const std::string& fileName)
{
    const DoorFile door = openThroughDoor(Purpose::ReadForCaller, fileName);
    traceRefusal(fileName, door);
    if (!door)
        return RM_STATUS_ERROR_READING_RESOURCE;
    std::array<uint8_t, sizeof(GRP_HEADER)> start{};
    if (door.file.read(start) != start.size())
        return RM_STATUS_ERROR_SHORT_FWIMAGE;

    ByteReader reader{bytesOf(start), ByteOrder::Big};
    header = {.size = reader.u32(), .magic = reader.u32(), .kind = reader.u32()};
    copyBytes(header.description, reader.bytes(reader.remaining()));
    return header.magic == kGrpMagic && kHighHalf.of(header.kind) == kGrpKind ? RM_STATUS_OK : RM_STATUS_ERROR;
}

RM_STATUS FFS_VerifyFirmware(const std::string& fileName)
{
    GRP_HEADER header{};
    return VerifyGRP_InitHeader(header, fileName) == RM_STATUS_OK ? RM_STATUS_OK : RM_STATUS_ERROR_INCOMP_IMAGE;
}

RM_STATUS FFS_ReadVPD(uint32_t board, std::string_view name, ByteSpan buffer, uint32_t& length)
{
    if (buffer.empty() || name.empty())
        return RM_STATUS_ERROR_ARG;

    std::array<uint8_t, kMaxVpdObjectSize> object{};
    uint32_t size = 0;
    if (const RM_STATUS status = JXI_CFG_ReadObject(board, name, object, size); status != RM_STATUS_OK) {
        trace(Log::Firmware, "[FFS_ReadVPD] Error: JXI_CFG_ReadObject (%s) returned: %d\n", std::string{name}.c_str(),
              status);
        return status;
    }

    const int dataSize = static_cast<int>(size) - int{kVpdHeaderSize + kVpdTrailerSize};
    if (dataSize < 0 || std::ssize(buffer) < dataSize) {
        trace(Log::Firmware, "[FFS_ReadVPD] Error: The VPD buffer (%zu bytes) is too small (%d bytes required).\n",
              buffer.size(), dataSize);
        return RM_STATUS_ERROR_MORE_DATA;
    }
    length = copyBytes(buffer, std::span{object}.subspan(kVpdHeaderSize, dataSize));
    return RM_STATUS_OK;
}

} // namespace rized
