// Network boot, bandwidth limit, SR-IOV and VEPA of a NIC function. The setters are declared where they are called:
// in access/upcalls.h, queries/upcalls.h and cnaconfig/qos.h.
#pragma once

#include <rized/types.h>

namespace rized {

bool CRM_NIC_isBootEnabled(HBA_NAME function);

/// Makes the model read the function's attributes afresh at their next use, so that a change shows.
RM_STATUS expireCachedAttributes(HBA_NAME function);

} // namespace rized
