// The NIC functions of controllers whose firmware has died. The model does not know them, so the tree is asked.
#pragma once

#include "cnatree/nic.h"

#include <rized/dumps.h>

#include <span>

namespace rized {

/// The address that names such a function: the permanent one, or the current one when that is all zeros.
const MalMacBytes& identifyingAddress(const MalNicPhysicalProperties& nic);

/// `count` receives the entries written, but 0 when a controller cannot be read.
RM_STATUS CRM_ListDeadNicPorts(std::span<RM_DEAD_NIC_PORT> ports, uint32_t& count);

} // namespace rized
