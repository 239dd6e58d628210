// The callbacks for link events. The listener runs while there is at least one.
#pragma once

#include <rized/nic.h>

namespace rized {

/// A missing callback is refused before a missing handle, with a status of its own.
RM_STATUS RegisterForAdapterPortEvents(RM_PORT_EVENT_CALLBACK callback, HBA_NAME port, uint64_t* handle);
RM_STATUS UnRegisterForAdapterPortEvents(uint64_t handle);

} // namespace rized
