// UFI files, the firmware of the converged adapters. Their numbers are little-endian, and their texts need not be
// terminated. The texts of these records point into the file.
#pragma once

#include "base/bytes.h"

#include <rized/types.h>

#include <array>
#include <optional>
#include <string_view>

namespace rized {

struct UfiPciIds {
    uint32_t vendorId;
    uint32_t deviceId;
    uint32_t subVendorId;
    uint32_t subDeviceId;
};

/// The header of generation 2. The later header has `fileLength` and `buildVersionString` in the same places.
struct ufi_header {
    std::string_view signature;
    uint32_t checksum;
    uint32_t antidote;
    UfiPciIds ids;
    uint32_t fileLength;
    uint32_t chunkNumber;
    uint32_t chunkSize;
    uint32_t numImages;
    std::string_view buildVersionString;
};

/// The header of generations 3 and 4.
struct ufi_header_wq3 {
    std::string_view signature;
    std::string_view ufiVersion;
    uint32_t fileLength;
    uint32_t checksum;
    uint32_t antidote;
    uint32_t numImages;
    std::string_view buildVersionString;
    uint8_t AsicTypeRevision;
};

struct ufi_flash_dir {
    std::array<std::string_view, 2> signature;
    uint32_t formatRevNumber;
    uint32_t checksum;
    uint32_t antidote;
    uint32_t buildNumber;
    std::array<UfiPciIds, 8> ids; ///< the adapters that the file is for
};

// Each gives nothing for a file that is shorter than the header.
std::optional<ufi_header> ReadUFIHeaderWQ2(ByteView file);
std::optional<ufi_header_wq3> ReadUFIHeaderWQ3(ByteView file);

/// RM_STATUS_ERROR_OPENING_RESOURCE when the file has no directory, RM_STATUS_ERROR when it ends within it.
RM_STATUS ReadUFIFlashDir(ByteView file, ufi_flash_dir& directory);

/// The generation of the adapters that a build is for: 2, 3 or 4.
std::optional<int> DecodeRawBuildString(std::string_view build);

// The traces of the records.
void WriteUFIHeaderDebug(const ufi_header& header);
void WriteUFIHeaderDebugWQ3(const ufi_header_wq3& header);
void WriteUFIFlashDirDebug(const ufi_flash_dir& directory);

} // namespace rized
