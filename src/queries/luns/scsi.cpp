// SCSI commands through a physical port.
#include "queries/luns/scsi.h"

#include "base/text.h"
#include "frame/board_map.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "frame/open_adapter.h"
#include "platform/nqd_driver.h"

#include <rized/luns.h>

#include <algorithm>
#include <array>

namespace rized {
namespace {

constexpr size_t kCapacityDataSize = 32;
constexpr size_t kReportLunsRoom = 16384;
constexpr size_t kReportLunsHeaderSize = 8;

// FCP_CMND
constexpr size_t kCommandSize = 32;
constexpr size_t kDirectionOffset = 11;
constexpr uint8_t kReadData = 0x02;
constexpr size_t kCdbOffset = 12;
constexpr size_t kAllocationLengthOffset = kCdbOffset + 10;
constexpr size_t kDataLengthOffset = 28;
constexpr uint8_t kServiceActionIn16 = 0x9E;
constexpr uint8_t kReadCapacity16 = 0x10;

// FCP_RSP
constexpr size_t kResponseSize = 160;
constexpr size_t kScsiStatusOffset = 11;
constexpr size_t kSenseLengthOffset = 16;
constexpr size_t kSenseOffset = 32;
constexpr uint8_t kScsiGood = 0;
constexpr uint8_t kScsiCheckCondition = 2;

/// Calls `send(handle, sense, senseSize)` on the open port, and hands the sense data of a check condition on.
template <typename Send>
RM_STATUS sendThroughHbaApi(HBA_NAME port, ScsiBuffers buffers, size_t leastResponseSize, Send send)
{
    if (const RM_STATUS status = checkScsiRequest(port, buffers, leastResponseSize); status != RM_STATUS_OK)
        return status;
    const OpenAdapter adapter{port};
    if (!adapter)
        return RM_STATUS_ERROR_ILLEGAL_WWN;

    std::array<uint8_t, kMaxSenseSize> sense{};
    const HBA_STATUS status = send(adapter.handle(), sense.data(), sense.size());
    if (status != HBA_STATUS_SCSI_CHECK_CONDITION)
        return status;
    copyBytes(buffers.sense, sense);
    return RM_STATUS_ERROR_SCSI_CHECK_CONDITION;
}

std::array<uint8_t, kCommandSize> readCapacity16Command(uint64_t fcpLun)
{
    std::array<uint8_t, kCommandSize> command{};
    ByteWriter writer{command, ByteOrder::Big};
    writer.u32(static_cast<uint32_t>(fcpLun)); // the adapter access library wants the low half first
    writer.u32(static_cast<uint32_t>(fcpLun >> 32U));
    writer.u8At(kDirectionOffset, kReadData);
    writer.u8At(kCdbOffset, kServiceActionIn16);
    writer.u8At(kCdbOffset + 1, kReadCapacity16);
    writer.u32At(kAllocationLengthOffset, kCapacityDataSize);
    writer.u32At(kDataLengthOffset, kCapacityDataSize);
    return command;
}

void traceExtended(const std::string& text)
{
    traceLine(Log::Error, "GetExtScsiReadCapacity:  %s", text.c_str());
}

void storeLongCapacity(ByteView data, ByteSpan capacity)
{
    ByteReader reader{data, ByteOrder::Big};
    const ByteView lastBlock = reader.bytes(sizeof(uint64_t));
    const ByteView blockLength = reader.bytes(sizeof(uint32_t));

    ByteWriter writer{capacity, ByteOrder::Big};
    writer.u32At(kLastBlockOffset, kLastBlockTooLarge);
    writer.bytesAt(kBlockLengthOffset, blockLength);
    writer.bytesAt(kLongLastBlockOffset, lastBlock);

    traceExtended("block len " + toHex(blockLength, LetterCase::Lower, " ") + "  ");
    traceExtended("num blocks " + toHex(lastBlock, LetterCase::Lower, " "));
}

void storeSense(ByteView response, ByteSpan sense)
{
    constexpr size_t kBytesPerLine = 8;

    const uint32_t claimed = ByteReader{response, ByteOrder::Big}.u32At(kSenseLengthOffset);
    const ByteView received = response.subspan(kSenseOffset);
    const size_t copied = copyBytes(sense, received.first(std::min<size_t>(claimed, received.size())));

    traceExtended(formatText("check condition (%d bytes of sense data):", claimed));
    for (size_t i = 0; i < copied; ++i)
        trace(Log::Error, "%s%02x ", i % kBytesPerLine == 0 ? "\n" : "", sense[i]);
}

RM_STATUS checkBuffers(ScsiBuffers buffers, size_t leastResponseSize)
{
    if (buffers.response.data() == nullptr || buffers.sense.data() == nullptr)
        return RM_STATUS_ERROR_NULL_BUFFER;
    if (buffers.response.size() < leastResponseSize || buffers.sense.size() < RM_SCSI_SENSE_MIN_SIZE)
        return RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE;
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS checkScsiRequest(HBA_NAME port, ScsiBuffers buffers, size_t leastResponseSize)
{
    return IsTargetModeUsingWWN(port) ? RM_STATUS_ERROR_TARGET_MODE : checkBuffers(buffers, leastResponseSize);
}

RM_STATUS GetScsiInquiry(const Lun& lun, ScsiBuffers buffers)
{
    std::array<uint8_t, RM_SCSI_INQUIRY_SIZE> data{};
    const RM_STATUS status = sendThroughHbaApi(lun.port, buffers, data.size(), [&](auto handle, auto sense, auto size) {
        return HBA_SendScsiInquiry(handle, toWwn(lun.target), static_cast<HBA_UINT64>(lun.fcpLun), 0, 0, data.data(),
                                   data.size(), sense, size);
    });
    if (status == RM_STATUS_OK)
        copyBytes(buffers.response, data);
    return status;
}

RM_STATUS GetScsiReadCapacity(const Lun& lun, ScsiBuffers buffers)
{
    std::array<uint8_t, kCapacityDataSize> data{};
    const RM_STATUS status =
        sendThroughHbaApi(lun.port, buffers, RM_SCSI_CAPACITY_SIZE, [&](auto handle, auto sense, auto size) {
            return HBA_SendReadCapacity(handle, toWwn(lun.target), static_cast<HBA_UINT64>(lun.fcpLun), data.data(),
                                        data.size(), sense, size);
        });
    if (status != RM_STATUS_OK)
        return status;

    std::array<uint8_t, RM_SCSI_CAPACITY_SIZE> capacity{};
    copyBytes(capacity, std::span{data}.first(kLongLastBlockOffset));
    if (ByteReader{capacity, ByteOrder::Big}.u32At(kLastBlockOffset) == kLastBlockTooLarge) {
        std::array<uint8_t, kMaxSenseSize> sense{};
        GetExtScsiReadCapacity(lun, {capacity, sense}); // a failure leaves the short answer
    }
    copyBytes(buffers.response, capacity);
    return RM_STATUS_OK;
}

RM_STATUS GetScsiReportLUNs(HBA_NAME port, HBA_NAME target, ScsiBuffers buffers)
{
    Bytes data(kReportLunsRoom);
    const RM_STATUS status =
        sendThroughHbaApi(port, buffers, RM_SCSI_REPORT_LUNS_MIN_SIZE, [&](auto handle, auto sense, auto size) {
            return HBA_SendReportLUNs(handle, toWwn(target), data.data(), data.size(), sense, size);
        });
    if (status != RM_STATUS_OK)
        return status;

    const uint64_t length = uint64_t{ByteReader{data, ByteOrder::Big}.u32()} + kReportLunsHeaderSize;
    if (length > data.size())
        return RM_STATUS_ERROR;
    // From the list's length alone the caller can size a second call.
    copyBytes(buffers.response, std::span{data}.first(length <= buffers.response.size() ? length : sizeof(uint32_t)));
    return RM_STATUS_OK;
}

RM_STATUS GetExtScsiReadCapacity(const Lun& lun, ScsiBuffers buffers)
{
    const int board = TvnGetBoardNumber(lun.port);
    traceLine(Log::Error, "GetScsiReadCapacity: in GetExtScsiReadCapacity for large LUN");
    if (board == kNoBoard)
        return RM_STATUS_ERROR_ILLEGAL_WWN;
    if (const RM_STATUS status = checkBuffers(buffers, RM_SCSI_CAPACITY_SIZE); status != RM_STATUS_OK)
        return status;
    std::ranges::fill(buffers.sense, 0);

    const auto command = readCapacity16Command(lun.fcpLun);
    std::array<uint8_t, kCapacityDataSize> data{};
    std::array<uint8_t, kResponseSize> response{};
    uint32_t dataSize = data.size();
    uint32_t responseSize = response.size();
    const uint32_t result = SendFcpCmd(board, lun.target.bytes, command.data(), command.size(), data.data(), &dataSize,
                                       response.data(), &responseSize);
    if (result != NQD_OK) {
        traceExtended(formatText("SendFcpCmd failed (%d)", result));
        return RM_STATUS_ERROR;
    }

    switch (response[kScsiStatusOffset]) {
    case kScsiGood:
        storeLongCapacity(data, buffers.response);
        return RM_STATUS_OK;
    case kScsiCheckCondition:
        storeSense(response, buffers.sense);
        return RM_STATUS_ERROR_SCSI_CHECK_CONDITION;
    default:
        traceExtended(formatText("error status %d", response[kScsiStatusOffset]));
        return RM_STATUS_ERROR;
    }
}

} // namespace rized
