// The HBA API's view of the FCoE function of a converged adapter.
#pragma once

#include "frame/hba_name.h"

namespace rized {

/// Zeroes the record and reads it under the port semaphore. For a port that is no FCoE function it stays zero, and that
/// is no failure. Returns an RM_STATUS or the HBA API's status.
RM_STATUS TVN_CNA_FCOE_GetPortAttributes(HBA_NAME port, HBA_PORTATTRIBUTES& attributes);

} // namespace rized
