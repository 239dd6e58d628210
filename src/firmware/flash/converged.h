// Downloading to a converged adapter, whose management library reads and checks the file itself.
#pragma once

#include "firmware/check/ufi_check.h"

namespace rized {

enum class Verification { Off, On };

/// Hands the file to the adapter's node of the management tree. RM_STATUS_REBOOT_REQUIRED is a completed download;
/// RM_STATUS_ERROR_OPENING_RESOURCE, with nothing handed over, when the name leads to no regular file or its copy
/// cannot be made. The adapter gets a private copy of the bytes that were read and verified.
RM_STATUS DownloadCNAImage(uint32_t adapterTag, const CnaImageRequest& request, Verification verification);

/// DownloadCNAImage to a board, without verification.
RM_STATUS DownloadCNAFirmware(uint32_t board, const std::string& path);

} // namespace rized
