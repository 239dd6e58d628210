// What this folder needs from later ones. Each function is defined by the folder named with it.
#pragma once

#include "base/bytes.h"

#include <rized/types.h>

#include <span>

namespace rized {

/// cnaconfig: both transceiver pages of a Gorvik port, in SFF-8472 order.
RM_STATUS CRM_GetGorvikSfpData(uint32_t board, std::span<uint8_t, 256> pageA0, std::span<uint8_t, 256> pageA2);

/// cnaconfig: the first half of both transceiver pages of a converged port, as the management tree holds them.
RM_STATUS CRM_GetIstrelmoorSfpData(uint32_t board, std::span<uint8_t, 128> pageA0, std::span<uint8_t, 128> pageA2);

/// cnaconfig: the raw VPD of a NIC or iSCSI function. `length` receives the number of bytes read.
RM_STATUS CRM_NIC_iSCSI_GetVPD(HBA_NAME function, ByteSpan buffer, uint32_t& length);

/// cnaconfig: switches a NIC function's network boot, keeping its method.
RM_STATUS CRM_NIC_SetBootEnabled(HBA_NAME function, bool enable);

} // namespace rized
