// Whether a UFI file suits a converged adapter.
#pragma once

#include "base/bytes.h"

#include <rized/types.h>

#include <string>

namespace rized {

/// A file, and the PCI identity of the function that it is meant for.
struct CnaImageRequest {
    std::string fileName = {};
    uint32_t deviceId = 0;
    uint32_t vendorId = 0;
    uint32_t subDeviceId = 0;
    uint32_t subVendorId = 0;
    uint32_t hwRevisionId = 0;
};

/// RM_STATUS_ERROR_INCOMP_IMAGE for another generation, vendor or ASIC revision; RM_STATUS_ERROR_SHORT_FWIMAGE or
/// RM_STATUS_ERROR_LONG_FWIMAGE for a file that is not as long as it says; or a failure of ReadUFIFlashDir.
RM_STATUS checkUfiImage(const CnaImageRequest& request, ByteView file);

/// checkUfiImage on the request's file; RM_STATUS_ERROR_READING_RESOURCE when that cannot be read.
RM_STATUS VerifyCNAImage(const CnaImageRequest& request);

} // namespace rized
