// Checking a firmware file of the FCoE ASIC, and downloading it.
#pragma once

#include <rized/status.h>

#include <string>

namespace rized {

// These two give statuses of their own, which must pass through MapPelkoFwDownloadStatus before a caller sees them.

RM_STATUS VerifyPelkoFirmwareFile(const std::string& path);
RM_STATUS CRM_PelkoDownload(uint32_t board, const std::string& path);

RM_STATUS MapPelkoFwDownloadStatus(RM_STATUS status);

} // namespace rized
