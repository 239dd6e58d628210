// Switching a physical port of a converged adapter on and off.
#pragma once

#include <rized/types.h>

namespace rized {

/// Refuses to disable a port that one of its functions boots the host through.
RM_STATUS TVN_CNA_SetPortEnabled(HBA_NAME port, bool enable);

} // namespace rized
