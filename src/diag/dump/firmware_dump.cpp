// Forcing the firmware's dump, and copying it out of the flash file system into an image file, and deleting it.
#include "diag/dump/firmware_dump.h"

#include "access/jxi_config/objects.h"
#include "diag/dump/buffers.h"
#include "diag/dump/writers.h"
#include "frame/log.h"
#include "platform/nqd.h"

namespace rized {
namespace {

constexpr std::string_view kDumpObject = "/dbg/dump.bin";

// The pieces of an image file begin with these.
constexpr uint8_t kHeaderId = 0xF1;
constexpr uint8_t kImageId = 0x8A;
constexpr uint8_t kEndId = 0x82;
/// The id words carry the id in their top byte.
constexpr WordField kIdField{24, 8};

Bytes imageHeader(DumpInitiator initiator)
{
    const std::string_view text = initiator == DumpInitiator::User
                                      ? "Dump initiated and retrieved by Quadrivane Manager."
                                      : "Dump initiated by firmware and retrieved by Quadrivane Manager.";
    const size_t used = sizeof kHeaderId + text.size() + 1;
    Bytes header((used / sizeof(uint32_t) + 1) * sizeof(uint32_t));
    ByteWriter writer{header, ByteOrder::Big};
    writer.u8(kHeaderId);
    writer.bytes(bytesOf(text));
    return header;
}

bool written(RM_STATUS status, const char* what)
{
    if (status != RM_STATUS_OK)
        trace(Log::Dump, "[Dump_BuildFFSBinFile] Error: Failed to write %s to .bin file.\n", what);
    return status == RM_STATUS_OK;
}

RM_STATUS Dump_BuildFFSBinFile(ByteView image, FILE* file, DumpInitiator initiator)
{
    const auto writeWord = [&](uint32_t word) { return Dump_WriteBufferToDmpFile(file, {&word, 1}, ByteOrder::Big); };
    const bool complete = written(writeBytes(file, imageHeader(initiator)), "SID F1") &&
                          written(writeWord(kIdField.place(kImageId)), "SID 8A") &&
                          written(writeWord(static_cast<uint32_t>(image.size())), "dump image size") &&
                          written(writeBytes(file, image), "dump image") &&
                          written(writeWord(kIdField.place(kEndId)), "SID 82");
    return complete ? RM_STATUS_OK : RM_STATUS_ERROR_WRITING_FILE;
}

} // namespace

RM_STATUS Dump_ForceFFSDump(uint32_t board)
{
    const uint32_t state = NQD_SetDumpEnv(board, DDI_FFS_DUMP);
    if (state == DDI_FFS_DUMP)
        return RM_STATUS_OK;
    trace(Log::Dump, "[Dump_ForceFFSDump] Error: NQD_SetDumpEnv(%d) failed with status code: %d.\n", DDI_FFS_DUMP,
          state);
    return RM_STATUS_ERROR_DUMP_FAILED;
}

RM_STATUS Dump_IsFFSDumpAvailable(uint32_t board, bool& available)
{
    uint32_t size = 0;
    const RM_STATUS status = JXI_CFG_GetObjectSize(board % NQD_MAX_BOARDS, kDumpObject, size);
    available = status == RM_STATUS_OK && size > 0;
    return status;
}

RM_STATUS Dump_GetFFSDump(uint32_t board, FILE* image, DumpInitiator initiator)
{
    if (image == nullptr)
        return RM_STATUS_ERROR_ARG;
    uint32_t size = 0;
    if (const RM_STATUS status = JXI_CFG_GetObjectSize(board, kDumpObject, size); status != RM_STATUS_OK || size == 0)
        return status;

    Bytes content;
    if (!tryResize(content, size)) {
        trace(Log::Always, "[Dump_GetFFSDump] Error: Memory allocation error.\n");
        return RM_STATUS_ERROR_MALLOC;
    }
    if (const RM_STATUS status = JXI_CFG_ReadObject(board, kDumpObject, content, size); status != RM_STATUS_OK)
        return status;
    return Dump_BuildFFSBinFile(ByteView{content}.first(size), image, initiator);
}

RM_STATUS Dump_DeleteFFSDump(uint32_t board)
{
    return JXI_CFG_DeleteObject(board, kDumpObject);
}

} // namespace rized
