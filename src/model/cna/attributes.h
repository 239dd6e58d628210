// The attributes of converged functions, answered from the cached properties.
//
// An id that a getter does not know, and a function without a port, give RM_STATUS_ERROR. Most ids of another kind of
// function give RM_STATUS_OK and leave the output alone.
#pragma once

#include "base/bytes.h"

#include <rized/types.h>

namespace rized {

class CTvnCNAMgmt;

RM_STATUS GetCNAAttrString(const CTvnCNAMgmt& manager, HBA_NAME name, uint32_t id, ByteSpan room);

/// RM_ATTR_PHYSICAL_PORT_STATE alone may ask the adapter, and wait for the semaphore of an FCoE function.
RM_STATUS GetCNAAttrInt32(const CTvnCNAMgmt& manager, HBA_NAME name, uint32_t id, uint32_t& value);
RM_STATUS GetCNAAttrInt64(const CTvnCNAMgmt& manager, HBA_NAME name, uint32_t id, uint64_t& value);

} // namespace rized
