// Firmware files that a host file puts in place, so that a program can verify and download one on the simulated host.
#pragma once

#include "core/state.h"

namespace sim {

// A program image (.prg) with this id word, which names its type, image id and revision, and a body of 200 bytes.
Bytes programFile(uint32_t id);

} // namespace sim
