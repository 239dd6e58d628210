// An adapter's FRU data, as a keyword list in the shape of a VPD list.
#pragma once

#include "base/bytes.h"

#include <rized/status.h>

namespace rized {

/// Puts the list over the start of the raw data, which `buffer` must have room for. `length` receives that of the list.
RM_STATUS CRM_GetFRUVPD(HBA_NAME port, ByteSpan buffer, uint32_t& length);

} // namespace rized
