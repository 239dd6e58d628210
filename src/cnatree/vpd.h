// Vital product data, which the tree holds as runs of hexadecimal digits.
#pragma once

#include "cnatree/values.h"

namespace rized {

inline constexpr size_t kMalMinVpdRoom = 1024;

/// The VPD of a NIC or iSCSI function. `buffer` has kMalMinVpdRoom to kMalMaxByteArray bytes. `length` receives the
/// number of bytes stored; it is untouched if the texts were not read.
RM_STATUS MAL_GetVPD(QunaTag function, std::span<uint8_t> buffer, uint32_t& length);

/// The same for a controller's FRU data, with a `buffer` of exactly kMalMaxByteArray bytes.
RM_STATUS MAL_GetFRUVPD(QunaTag controller, std::span<uint8_t> buffer, uint32_t& length);

} // namespace rized
