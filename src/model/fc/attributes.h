// The attributes that the record of a board answers. Any other id gives RM_STATUS_ERROR_NOT_SUPPORTED.
#pragma once

#include "model/fc/hba_port.h"

namespace rized {

RM_STATUS GetFCAttrInt32(const HbaPort& port, uint32_t id, uint32_t& value);
RM_STATUS GetFCAttrInt64(const HbaPort& port, uint32_t id, uint64_t& value);
RM_STATUS GetFCAttrString(const HbaPort& port, uint32_t id, ByteSpan room);

/// RM_STATUS_ERROR when the VPD has no serial number.
RM_STATUS getFcVpdSerialNumber(const HbaPort& port, ByteSpan room);

} // namespace rized
