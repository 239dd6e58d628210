// Firmware download and adapter reset, as the rest of the library calls them.
#pragma once

#include <rized/types.h>

#include <string>

namespace rized {

/// Downloads the file at `path` to the port's adapter and starts it; LRM_DownloadFirmware lists the statuses.
/// Takes the semaphores that it needs, so the caller must hold none.
RM_STATUS RMDL_DownloadFirmware(HBA_NAME port, const std::string& path);

/// The same for a caller that holds the board's semaphores.
RM_STATUS RMDL_Download(uint32_t board, const std::string& path);

/// Resets the port's adapter under the port's semaphore. `kind` is only traced.
RM_STATUS RMDL_ResetHBA(HBA_NAME port, uint32_t kind);

/// Resets a board, and takes no semaphore. RM_STATUS_ERROR when the board does not come back.
RM_STATUS RMDL_Reset(uint32_t board);

} // namespace rized
