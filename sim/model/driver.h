// The driver tvfc: its parameters, and the files and scripts of its package. All of this needs a StateLock.
//
// A board's "parameterValues" hold what differs from the defaults. A reboot takes them from the driver's files: from
// /etc/tvfc.conf for a driver up to version 7, else from the module options.
#pragma once

#include "core/host.h"

namespace sim {

// Each script appends its name and arguments to this file.
inline constexpr const char* kScriptLog = "/var/log/simhost-scripts";

// The rows of sim/driver/parameters.json, each with its current value as "cur".
Json driverParameters(uint32_t board);

// 0 for a parameter that the board lacks.
uint32_t driverParameter(uint32_t board, const std::string& name);

void installDriver();
void reloadDriver(Reboot kind);

} // namespace sim
