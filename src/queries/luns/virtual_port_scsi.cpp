// SCSI commands through a virtual port, which the HBA API does not list.
#include "frame/board_map.h"
#include "platform/nqd_driver.h"
#include "queries/luns/scsi.h"

#include <rized/luns.h>

namespace rized {
namespace {

constexpr uint32_t kShortCapacitySize = 8;

/// The room on the way in, and what was delivered on the way out.
struct Lengths {
    explicit Lengths(ScsiBuffers buffers)
        : response{static_cast<uint32_t>(buffers.response.size())}, sense{static_cast<uint32_t>(buffers.sense.size())}
    {
    }

    uint32_t response;
    uint32_t sense;
};

template <typename Send>
RM_STATUS sendThroughBoard(HBA_NAME port, ScsiBuffers buffers, size_t leastResponseSize, Send send)
{
    if (const RM_STATUS status = checkScsiRequest(port, buffers, leastResponseSize); status != RM_STATUS_OK)
        return status;
    const int board = TvnGetBoardNumber(port);
    return board == kNoBoard ? RM_STATUS_ERROR_INVALID_HANDLE : send(board);
}

RM_STATUS statusOf(uint32_t result)
{
    return result == NQD_OK || result == NQD_SCSI_UNDERRUN ? RM_STATUS_OK : RM_STATUS_ERROR;
}

/// The first level of the address, without its two bits of addressing method.
uint64_t lunNumber(uint64_t fcpLun)
{
    constexpr unsigned kFirstLevelShift = 48;
    constexpr uint64_t kWithoutAddressMethod = 0x3FFF;
    return fcpLun >> kFirstLevelShift & kWithoutAddressMethod;
}

} // namespace

RM_STATUS GetVpScsiInquiry(HBA_NAME virtualPort, const Lun& lun, ScsiBuffers buffers)
{
    return sendThroughBoard(lun.port, buffers, RM_SCSI_INQUIRY_SIZE, [&](int board) {
        Lengths lengths{buffers};
        return statusOf(NQD_SendScsiInquiryByWWN(board, virtualPort.bytes, lun.target.bytes, lun.fcpLun, 0, 0,
                                                 buffers.response.data(), &lengths.response, buffers.sense.data(),
                                                 &lengths.sense));
    });
}

RM_STATUS GetVpScsiReadCapacity(HBA_NAME virtualPort, const Lun& lun, ScsiBuffers buffers)
{
    // The first command through a new virtual port often meets a unit attention.
    constexpr int kTries = 2;

    return sendThroughBoard(lun.port, buffers, RM_SCSI_CAPACITY_SIZE, [&](int board) -> RM_STATUS {
        for (int i = 0; i < kTries; ++i) {
            Lengths lengths{buffers};
            const uint32_t result = NQD_SendReadCapacityByWWN(board, virtualPort.bytes, lun.target.bytes,
                                                              lunNumber(lun.fcpLun), buffers.response.data(),
                                                              &lengths.response, buffers.sense.data(), &lengths.sense);
            if (result != NQD_OK)
                return result;
            if (lengths.sense == 0)
                return lengths.response < kShortCapacitySize ? RM_STATUS_ERROR : RM_STATUS_OK;
        }
        return RM_STATUS_ERROR_SCSI_CHECK_CONDITION;
    });
}

RM_STATUS GetVpScsiReportLUNs(HBA_NAME virtualPort, HBA_NAME port, HBA_NAME target, ScsiBuffers buffers)
{
    return sendThroughBoard(port, buffers, RM_SCSI_REPORT_LUNS_MIN_SIZE, [&](int board) {
        Lengths lengths{buffers};
        const uint32_t result = NQD_SendReportLUNsByWWN(board, virtualPort.bytes, target.bytes, buffers.response.data(),
                                                        &lengths.response, buffers.sense.data(), &lengths.sense);
        return result == NQD_SCSI_MORE_DATA ? RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE : statusOf(result);
    });
}

} // namespace rized
