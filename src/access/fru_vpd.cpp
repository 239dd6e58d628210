// Reading an adapter's FRU data piece by piece.
#include "access/fru_vpd.h"

#include "access/jxi_config/command.h"
#include "access/mailbox.h"
#include "frame/log.h"
#include "platform/nqd.h"

#include <rized/status.h>

namespace rized {
namespace {

constexpr uint32_t kFruSize = 1536;

// The JXI-3 command.
constexpr uint32_t kChunkSize = 116;
constexpr size_t kChunkLengthWord = 1;
constexpr size_t kChunkOffsetWord = 2;
constexpr size_t kChunkData = 12;

constexpr uint32_t kEepromPieceSize = 128;

} // namespace

RM_STATUS GetFRUVPD(uint32_t board, ByteSpan buffer)
{
    size_t filled = 0;
    for (uint32_t offset = 0; offset + kChunkSize < kFruSize; offset += kChunkSize) {
        MailboxCommand request{MBX_READ_FRU_VPD};
        request.setWord(kChunkLengthWord, kChunkSize);
        request.setWord(kChunkOffsetWord, offset);
        if (const uint32_t result = issueThroughDriver(board, request, kSingleTry); result != NQD_OK) {
            trace(Log::Firmware,
                  "[GetFRUVPD] nqdStatus = 0x%x, mbxStatus = 0x%x,                     mbxCommand = 0x%x\n", result,
                  request.status(), request.command());
            return result == NQD_MBOX_ERROR ? RM_STATUS_ERROR_COMMAND_UNSUPPORTED : RM_STATUS_ERROR;
        }
        if (buffer.size() < offset + kChunkSize) {
            trace(Log::Firmware, "[GetFRUVPD]Insufficient VPD Buffer Length");
            return RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE;
        }
        const uint32_t delivered = std::min(request.word(kChunkLengthWord), kChunkSize);
        filled += copyBytes(buffer.subspan(filled), request.bytes(kChunkData, delivered));
    }
    return RM_STATUS_OK;
}

RM_STATUS SC_GetFRUVPD(uint32_t board, ByteSpan buffer, uint32_t& length)
{
    uint32_t total = 0;
    while (total < kFruSize) {
        JxiConfigCommand command{
            {.opcode = VENDOR_READ_FRU_EEPROM, .subsystem = JXI_SUBSYSTEM_VENDOR, .requestLength = 8}};
        command.setData(0, kEepromPieceSize);
        command.setData(1, total);
        command.send(board);
        command.traceFailure("SC_GetFRUVPD", "VENDOR_READ_FRU_EEPROM");
        if (command.libraryStatus() == NQD_MBOX_ERROR)
            return RM_STATUS_ERROR_NOT_SUPPORTED;
        if (command.result() != RM_STATUS_OK)
            return command.result();

        const uint32_t delivered = command.responseLength();
        if (delivered == 0 || delivered > kEepromPieceSize)
            return RM_STATUS_ERROR_INTERNAL_CALL;
        if (buffer.size() < total + delivered) {
            trace(Log::Firmware, "[SC_GetFRUVPD]Insufficient VPD Buffer Length");
            return RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE;
        }
        total += copyBytes(buffer.subspan(total), command.dataBytes(0, delivered));
    }
    length = total;
    return RM_STATUS_OK;
}

} // namespace rized
