// The controllers of the management tree: one for each adapter that has the field "tree" (see converged.json).
#pragma once

#include "core/host.h"
#include "model/tree/group.h"

namespace sim::tree {

// The stand-in answers only while this daemon runs. It is started on every host that has a controller.
inline constexpr const char* kDaemon = "quna2d";

void installControllers();

// Makes what was configured the active setting.
void rebootControllers(Reboot kind);

// The description of the board behind a port; the adapter's, if the port has no FCoE function.
const Json& hardwareOf(const Group& port);

// The MAC address of one of a controller's PCI functions.
std::string macAddress(const Group& controller, uint32_t function);

} // namespace sim::tree
