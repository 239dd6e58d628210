// A port's transceiver data, as a caller gets it.
#pragma once

#include <rized/transceiver.h>

namespace rized {

/// `record` has `size` bytes, which may be fewer than a whole record.
RM_STATUS CRM_GetSffData(HBA_NAME port, SffData* record, uint32_t& size);

} // namespace rized
