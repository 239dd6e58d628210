// A Fibre Channel port's three pairs of world-wide names: from the factory, in flash, and until the next reset.
// The caller holds the port's semaphore.
#pragma once

#include "frame/hba_name.h"

#include <rized/types.h>

namespace rized {

/// In the order of region 0.
struct WwnPair {
    HBA_NAME wwpn{};
    HBA_NAME wwnn{};

    bool operator==(const WwnPair&) const = default;
};

enum WwnReadMode : uint32_t {
    TVN_READ_WWN_VOLATILE = 0,
    TVN_READ_WWN_NON_VOLATILE = 1,
    TVN_READ_WWN_DEFAULT = 2,
};

enum WwnWriteMode : uint16_t {
    TVN_WRITE_WWN_VOLATILE = 0,
    TVN_WRITE_WWN_NON_VOLATILE = 1,
};

/// Gives the status of the read that failed, and then leaves the names alone.
RM_STATUS ReadAdapterWWN(uint32_t board, WwnReadMode mode, HBA_NAME& wwpn, HBA_NAME& wwnn);

/// Two zero names clear the volatile names. A volatile change restarts a JXI-3 board, which can take over 100
/// seconds, and a failure leaves the board off line or in warm start.
RM_STATUS ChangeAdapterWWN(uint32_t board, HBA_NAME wwpn, HBA_NAME wwnn, WwnWriteMode mode);

/// The node name that goes with a port name or an IEEE address.
HBA_NAME nodeNameOf(HBA_NAME port);

/// "ObjectHba=" and the name, without a line end, on standard output and in the log.
void printfWwn(HBA_NAME name);
void logPrintfWwn(HBA_NAME name);

} // namespace rized
