// Bringing the simulated host up, and rebooting it.
#pragma once

#include "core/state.h"

namespace sim {

// Replaces the sandbox's host with this one (see describeHost). Its description becomes the document "host".
void installHost(const Json& host);

enum class Reboot { Warm, Cold };

// What the adapters and the driver do at a reboot. The processes that use the library are the caller's to restart.
void reboot(Reboot kind);

} // namespace sim
