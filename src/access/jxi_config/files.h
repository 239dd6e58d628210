// Host files written into the flash file system, and the objects whose format the library knows.
#pragma once

#include "base/bytes.h"

#include <rized/types.h>

#include <array>
#include <string>
#include <string_view>

namespace rized {

/// The start of a GRP firmware file, with its three words in host order.
struct GRP_HEADER {
    uint32_t size;
    uint32_t magic;
    uint32_t kind;
    std::array<uint8_t, 128> description;
};
static_assert(sizeof(GRP_HEADER) == 140);

/// Gives the result of JXI_CFG_WriteObject, or RM_STATUS_ERROR, with nothing sent, when the file cannot be read whole,
/// is larger than kMostReadWhole, changes size while it is read, or is no regular file (a link that root did not make
/// among them).
RM_STATUS FFS_DownloadFile(uint32_t board, std::string_view objectName, const std::string& fileName);

/// Writes the file as the adapter's firmware. An empty one gives RM_STATUS_ERROR_INCOMP_IMAGE.
RM_STATUS FFS_DownloadFirmware(uint32_t board, const std::string& fileName);

/// RM_STATUS_ERROR_READING_RESOURCE when the file does not open or is no regular file, RM_STATUS_ERROR_SHORT_FWIMAGE
/// when it is shorter than a header, and RM_STATUS_ERROR when it is no GRP file.
RM_STATUS VerifyGRP_InitHeader(GRP_HEADER& header, const std::string& fileName);

/// RM_STATUS_ERROR_INCOMP_IMAGE unless the file begins like a GRP file.
RM_STATUS FFS_VerifyFirmware(const std::string& fileName);

/// The raw VPD inside a VPD object. RM_STATUS_ERROR_MORE_DATA when it does not fit.
RM_STATUS FFS_ReadVPD(uint32_t board, std::string_view name, ByteSpan buffer, uint32_t& length);

} // namespace rized
