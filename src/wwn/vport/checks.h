// What the virtual-port operations check before they call the driver.
#pragma once

#include <rized/types.h>

#include <initializer_list>

namespace rized {

struct VportChecks {
    const char* operation; ///< for the log
    bool refuseTargetMode = true;
    std::initializer_list<const void*> required = {};
    bool needsCapability = true;
};

/// Runs the checks in the order of their fields, looking the board up before the capability.
RM_STATUS findVportBoard(HBA_NAME port, const VportChecks& checks, uint32_t& board);

} // namespace rized
