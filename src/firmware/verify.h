// Whether a firmware file suits a port, asked without writing anything to the adapter.
#pragma once

#include <rized/types.h>

#include <string>

namespace rized {

/// The work of RM_VerifyFirmwareA. The caller must not hold the port's semaphore.
RM_STATUS verifyFirmware(HBA_NAME port, const std::string& path);

} // namespace rized
