// Restarting the operating system's interface of a NIC function, so that it takes up a new VLAN.
#pragma once

#include <rized/types.h>

namespace rized {

/// Does nothing to an interface that is not online. Fails only when the function's attributes cannot be read.
RM_STATUS restartInterface(HBA_NAME function);

} // namespace rized
