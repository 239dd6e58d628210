// The PCI expansion ROM inside a boot image. Dravik and Orvela boot images share their program ids, so only the
// device id in the ROM tells them apart.
#pragma once

#include "base/bytes.h"

#include <rized/types.h>

namespace rized {

/// The device that the ROM at `offset` is built for. RM_STATUS_ERROR when it is no ROM, or kEndOfFile.
RM_STATUS ReadBootImagePciHeader(ByteView file, uint64_t offset, uint16_t& deviceId);

/// kWrongAdapter for a Dravik ROM on an Orvela adapter or the reverse, or a failure of ReadBootImagePciHeader.
/// Other families pass unread.
RM_STATUS ValidateOrvelaOrDravikBootProgId(ByteView file, uint64_t offset, uint32_t family);

} // namespace rized
