// The SCSI targets on the fabric. They answer INQUIRY, both forms of READ CAPACITY, and REPORT LUNS.
#pragma once

#include "core/state.h"

namespace sim {

// A LUN value of the HBA API holds the LUN's number in bits 61-48.
constexpr uint64_t lunValue(uint32_t number)
{
    return uint64_t{number} << 48;
}

constexpr uint32_t lunNumber(uint64_t value)
{
    return value >> 48 & 0x3FFF;
}

// The operation codes.
inline constexpr uint8_t kInquiry = 0x12;
inline constexpr uint8_t kReadCapacity10 = 0x25;
inline constexpr uint8_t kReadCapacity16 = 0x9E;
inline constexpr uint8_t kReportLuns = 0xA0;

struct ScsiAnswer {
    Bytes data;
    Bytes sense; // not empty for a check condition
};

// `target` is a discovered port with "luns". A LUN, or a whole target, with "checkCondition" is not ready.
ScsiAnswer runScsiCommand(const Json& target, uint32_t lun, uint8_t operation);

} // namespace sim
