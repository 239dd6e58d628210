// INQUIRY, READ CAPACITY and REPORT LUNS, through a port or one of its virtual ports.
// <rized/luns.h> gives the least sizes and the statuses; a buffer without data counts as a null pointer.
#pragma once

#include "base/bytes.h"
#include "queries/luns/lun.h"

namespace rized {

inline constexpr size_t kMaxSenseSize = 255;

// The capacity data of GetScsiReadCapacity. Its numbers are big-endian.
inline constexpr size_t kLastBlockOffset = 0;
inline constexpr size_t kBlockLengthOffset = 4;
inline constexpr size_t kLongLastBlockOffset = 8;
inline constexpr uint32_t kLastBlockTooLarge = 0xFFFFFFFF;

struct ScsiBuffers {
    ByteSpan response;
    ByteSpan sense;
};

RM_STATUS GetScsiInquiry(const Lun& lun, ScsiBuffers buffers);
RM_STATUS GetScsiReadCapacity(const Lun& lun, ScsiBuffers buffers);
RM_STATUS GetScsiReportLUNs(HBA_NAME port, HBA_NAME target, ScsiBuffers buffers);

/// READ CAPACITY(16), which the HBA API lacks. The answer has the form of GetScsiReadCapacity's.
RM_STATUS GetExtScsiReadCapacity(const Lun& lun, ScsiBuffers buffers);

RM_STATUS GetVpScsiInquiry(HBA_NAME virtualPort, const Lun& lun, ScsiBuffers buffers);
RM_STATUS GetVpScsiReadCapacity(HBA_NAME virtualPort, const Lun& lun, ScsiBuffers buffers);
RM_STATUS GetVpScsiReportLUNs(HBA_NAME virtualPort, HBA_NAME port, HBA_NAME target, ScsiBuffers buffers);

/// The checks that every command begins with: target mode, null buffers, and their sizes.
RM_STATUS checkScsiRequest(HBA_NAME port, ScsiBuffers buffers, size_t leastResponseSize);

} // namespace rized
