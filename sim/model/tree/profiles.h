// The profiles of a controller, which say what protocol each PCI function carries.
#pragma once

#include "model/tree/actions.h"

namespace sim::tree {

void installProfiles(const Group& controller);

// Makes the configured profile the active one.
void activateProfile(const Group& management);

// For a property of the configured profile, of one of its ports or of one of their functions.
Outcome writeProfileProperty(const Node& property, const std::string& value);

} // namespace sim::tree
