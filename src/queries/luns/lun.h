// How a logical unit is named.
#pragma once

#include <rized/types.h>

#include <cstdint>

namespace rized {

struct Lun {
    HBA_NAME port;   ///< the local port
    HBA_NAME target; ///< the remote port
    uint64_t fcpLun; ///< as in the target mapping of the HBA API
};

} // namespace rized
