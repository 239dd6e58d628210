// Reading, writing, listing and deleting flash objects. The adapter says how far each command got, so every loop
// checks that it advances, and by no more than was asked.
#include "access/jxi_config/objects.h"

#include "access/jxi_config/command.h"
#include "access/jxi_config/settings.h"
#include "base/bytes.h"
#include "frame/log.h"
#include "platform/nqd.h"

#include <rized/status.h>

namespace rized {
namespace {

constexpr uint32_t kFlashTimeout = 300000;
constexpr uint32_t kPieceSize = 1024;

// Words of a request.
constexpr size_t kAmountWord = 0;
constexpr size_t kOffsetWord = 1;
constexpr size_t kNameWord = 2;
constexpr size_t kDescriptorCountWord = 28;
constexpr size_t kDescriptorWord = 29;

constexpr uint32_t kDeleteRequestLength = 112;
constexpr uint32_t kPlainRequestLength = 116;
constexpr uint32_t kBufferRequestLength = 128;

constexpr uint32_t kWriteOption = 1U << 30;
constexpr uint32_t kEndOfFile = 1U << 31;

// Words of an answer.
constexpr size_t kDoneWord = 0;
constexpr size_t kStateWord = 1;

constexpr uint32_t kEntryCountMask = 0xFFFF;
constexpr WordField kChange{0, 8};

// The amount word of a listing: the first entry wanted, and how many.
constexpr WordField kFirstEntry{16, 16};
constexpr uint32_t kOneEntry = 1;

enum class Change : uint8_t { None = 0, Reboot = 1, FirmwareReset = 2, PortReset = 3 };

bool isValidName(std::string_view name, size_t limit)
{
    return !name.empty() && name.size() <= limit;
}

JxiConfigCommand objectCommand(uint8_t opcode, std::string_view name, uint32_t requestLength, uint32_t bufferSize = 0)
{
    JxiConfigCommand command{
        {.opcode = opcode, .requestLength = requestLength, .hostBufferSize = bufferSize, .timeout = kFlashTimeout}};
    command.setText(kNameWord, name);
    if (bufferSize != 0) {
        command.setData(kDescriptorCountWord, 1);
        command.setData(kDescriptorWord, bufferSize);
    }
    return command;
}

/// `failure` opens the line that is logged.
RM_STATUS run(uint32_t board, JxiConfigCommand& command, const char* failure, std::string_view name)
{
    command.send(board);
    if (command.libraryStatus() == NQD_OK && command.status() == JXI_STATUS_SUCCESS)
        return RM_STATUS_OK;

    trace(Log::Firmware, "%s %s: nqdStatus %d, rsp status x%04x, rsp additionalStatus x%04x\n", failure,
          std::string{name}.c_str(), command.libraryStatus(), command.status(), command.additionalStatus());
    const bool missing =
        command.status() == JXI_STATUS_FAILED && command.additionalStatus() == JXI_ADDITIONAL_NO_SUCH_OBJECT;
    return missing ? kNoSuchObject : RM_STATUS_ERROR;
}

RM_STATUS readEntry(uint32_t board, std::string_view directory, uint32_t index, DirectoryEntry& entry)
{
    auto command = objectCommand(COMMON_READ_OBJECT_LIST, directory, kBufferRequestLength, sizeof entry);
    command.setData(kAmountWord, kFirstEntry.place(index) | kOneEntry);
    if (const RM_STATUS status = run(board, command, "[JXI_CFG_ListObjects]Error reading", directory);
        status != RM_STATUS_OK)
        return status;

    const uint32_t delivered = command.data(kDoneWord) & kEntryCountMask;
    if (delivered > 1)
        trace(Log::Firmware, "[JXI_CFG_ListObjects]Error reading %s, Actual Count %d > Requested count %d\n",
              std::string{directory}.c_str(), delivered, 1);
    if (delivered != 1)
        return RM_STATUS_ERROR;
    copyBytes(writableBytesOf(entry), command.hostBuffer());
    return RM_STATUS_OK;
}

/// Fills `object`, or as much of it as comes before the end of file.
RM_STATUS readPieces(uint32_t board, std::string_view name, ByteSpan object, uint32_t& bytesRead)
{
    for (bool atEnd = false; !atEnd && bytesRead < object.size();) {
        const uint32_t wanted = std::min<size_t>(object.size() - bytesRead, kPieceSize);
        auto command = objectCommand(COMMON_READ_OBJECT, name, kBufferRequestLength, kPieceSize);
        command.setData(kAmountWord, wanted);
        command.setData(kOffsetWord, bytesRead);
        trace(
            Log::Firmware,
            "[JXI_CFG_ReadObject]Call NQD_IssueMboxWithRetryV2 for %s object: readOffset: 0x%x, desiredReadLength: %d, hostBufferDescriptorCount: %d, hostBufferSize: %d, request_length: %d\n",
            std::string{name}.c_str(), bytesRead, wanted, 1, kPieceSize, kBufferRequestLength);
        if (const RM_STATUS status = run(board, command, "[JXI_CFG_ReadObject]Error reading", name);
            status != RM_STATUS_OK)
            return status;

        const uint32_t delivered = command.data(kDoneWord);
        atEnd = (command.data(kStateWord) & kEndOfFile) != 0;
        if (delivered > wanted)
            return RM_STATUS_ERROR_MORE_DATA;
        if (delivered == 0 && !atEnd)
            return RM_STATUS_ERROR;
        bytesRead += copyBytes(object.subspan(bytesRead), command.hostBuffer().first(delivered));
        trace(Log::Firmware, "[JXI_CFG_ReadObject]pReadSubRsp->actualReadLength: 0x%x\n", delivered);
    }
    return RM_STATUS_OK;
}

RM_STATUS writePiece(uint32_t board, std::string_view name, ByteView data, uint32_t options, uint32_t& written,
                     Change& change)
{
    const ByteView rest = data.subspan(written);
    auto command = objectCommand(COMMON_WRITE_OBJECT, name, kBufferRequestLength, kPieceSize);
    const uint32_t piece = copyBytes(command.hostBuffer(), rest);
    command.setData(kAmountWord, piece | options | (piece == rest.size() ? kEndOfFile : 0));
    command.setData(kOffsetWord, written);
    trace(
        Log::Firmware,
        "[JXI_CFG_WriteObject]Call NQD_IssueMboxWithRetryV2 for %s object: writeOffset: 0x%x, desiredWriteLength: %d, hostBufferDescriptorCount: %d, hostBufferSize: %d, request_length: %d\n",
        std::string{name}.c_str(), written, piece, 1, kPieceSize, kBufferRequestLength);
    if (const RM_STATUS status = run(board, command, "[JXI_CFG_WriteObject]Error writing", name);
        status != RM_STATUS_OK)
        return status;

    const uint32_t accepted = command.data(kDoneWord);
    written += accepted;
    if (accepted > piece)
        trace(Log::Firmware, "[JXI_CFG_WriteObject]Error: Actual length %d > Request length %d \n", accepted, piece);
    if (accepted == 0 || accepted > piece)
        return RM_STATUS_ERROR;

    trace(Log::Firmware, "[JXI_CFG_WriteObject]pWriteSubRsp->actualWriteLength: 0x%x\n", accepted);
    change = static_cast<Change>(kChange.of(command.data(kStateWord)));
    return RM_STATUS_OK;
}

RM_STATUS statusOf(Change change)
{
    switch (change) {
    case Change::None:
        return RM_STATUS_OK;
    case Change::Reboot:
        return kWrittenNeedsReboot;
    case Change::FirmwareReset:
    case Change::PortReset:
        return kWrittenNeedsReset;
    }
    return RM_STATUS_ERROR;
}

} // namespace

RM_STATUS JXI_CFG_GetObjectListCount(uint32_t board, std::string_view directory, uint32_t& count)
{
    count = 0;
    if (!isValidName(directory, kMaxDirectoryName))
        return RM_STATUS_ERROR_ARG;
    if (!IsIssueMboxV2ExtSupported(board))
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    auto command = objectCommand(COMMON_READ_OBJECT_LIST, directory, kPlainRequestLength);
    const RM_STATUS status = run(board, command, "[JXI_CFG_GetObjectListCount]Error reading", directory);
    if (status == RM_STATUS_OK)
        count = command.data(kDoneWord) & kEntryCountMask;
    return status;
}

RM_STATUS JXI_CFG_ListObjects(uint32_t board, std::span<DirectoryEntry> entries, std::string_view directory,
                              uint32_t& count)
{
    if (const RM_STATUS status = JXI_CFG_GetObjectListCount(board, directory, count); status != RM_STATUS_OK)
        return status;
    if (entries.size() < count)
        return RM_STATUS_ERROR_MORE_DATA;
    if (entries.data() == nullptr)
        return RM_STATUS_ERROR_ARG;

    const uint32_t total = count;
    for (count = 0; count < total; ++count) {
        if (const RM_STATUS status = readEntry(board, directory, count, entries[count]); status != RM_STATUS_OK)
            return status;
    }
    return RM_STATUS_OK;
}

RM_STATUS JXI_CFG_GetObjectSize(uint32_t board, std::string_view name, uint32_t& size)
{
    size = 0;
    if (!isValidName(name, kMaxObjectName))
        return RM_STATUS_ERROR_ARG;
    if (!IsIssueMboxV2ExtSupported(board))
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    auto command = objectCommand(COMMON_READ_OBJECT, name, kPlainRequestLength);
    if (const RM_STATUS status = run(board, command, "[JXI_CFG_GetObjectSize]Error reading", name);
        status != RM_STATUS_OK)
        return status;
    size = command.data(kDoneWord);
    trace(Log::Firmware, "[JXI_CFG_GetObjectSize] %s size: 0x%x\n", std::string{name}.c_str(), size);
    return RM_STATUS_OK;
}

RM_STATUS JXI_CFG_ReadObject(uint32_t board, std::string_view name, ByteSpan buffer, uint32_t& bytesRead)
{
    bytesRead = 0;
    uint32_t size = 0;
    if (const RM_STATUS status = JXI_CFG_GetObjectSize(board, name, size); status != RM_STATUS_OK || size == 0)
        return status;
    if (buffer.size() % sizeof(uint32_t) != 0)
        return RM_STATUS_ERROR_ARG;
    if (buffer.size() < size) {
        bytesRead = size;
        return RM_STATUS_ERROR_MORE_DATA;
    }
    return readPieces(board, name, buffer.first(size), bytesRead);
}

RM_STATUS JXI_CFG_WriteObject(uint32_t board, std::string_view name, ByteView data, uint32_t& written, bool flag)
{
    written = 0;
    if (!isValidName(name, kMaxObjectName) || data.size() > UINT32_MAX)
        return RM_STATUS_ERROR_ARG;
    if (data.empty())
        return RM_STATUS_OK;
    if (data.size() % sizeof(uint32_t) != 0)
        return RM_STATUS_ERROR_INCOMP_IMAGE;
    if (!IsIssueMboxV2ExtSupported(board))
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    Change change = Change::None;
    while (written < data.size()) {
        const RM_STATUS status = writePiece(board, name, data, flag ? 0 : kWriteOption, written, change);
        if (status != RM_STATUS_OK)
            return status;
    }
    trace(Log::Firmware, "[JXI_CFG_WriteObject]pWriteSubRsp->change_status: 0x%x\n", static_cast<unsigned>(change));
    return statusOf(change);
}

RM_STATUS JXI_CFG_DeleteObject(uint32_t board, std::string_view name)
{
    if (!isValidName(name, kMaxObjectName))
        return RM_STATUS_ERROR_ARG;
    if (!IsIssueMboxV2ExtSupported(board))
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    auto command = objectCommand(COMMON_DELETE_OBJECT, name, kDeleteRequestLength);
    return run(board, command, "[JXI_CFG_DeleteObject]Error reading", name);
}

} // namespace rized
