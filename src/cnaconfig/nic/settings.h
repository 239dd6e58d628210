// Network boot, bandwidth limit, SR-IOV and VEPA of a NIC function. The network-boot parameters are set here; the other
// setters are declared where they are called: in access/upcalls.h, queries/upcalls.h and cnaconfig/qos.h.
#pragma once

#include <rized/types.h>

namespace rized {

bool CRM_NIC_isBootEnabled(HBA_NAME function);

/// Switches a NIC function's network boot and sets its method.
RM_STATUS CRM_NIC_SetNetbootParams(HBA_NAME function, uint32_t enable, const char* parameters);

/// CRM_NIC_SetNetbootParams for a NIC function or a port of a Brisko converged adapter;
/// RM_STATUS_ERROR_COMMAND_UNSUPPORTED for any other port.
RM_STATUS SetNetbootParams(HBA_NAME function, uint32_t enable, const char* parameters);

/// Makes the model read the function's attributes afresh at their next use, so that a change shows.
RM_STATUS expireCachedAttributes(HBA_NAME function);

} // namespace rized
