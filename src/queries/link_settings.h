// The settings of a Fibre Channel link that the port attributes report: held down, and forward error correction.
#pragma once

#include "frame/hba_name.h"

#include <rized/status.h>

#include <cstdint>

namespace rized {

/// The driver's NQD_LINK_* state; RM_STATUS_ERROR when it does not tell.
RM_STATUS CRM_GetLinkInfo(uint32_t board, uint8_t& linkState);

/// Whether the link is configured to stay down, also across restarts.
RM_STATUS CRM_GetPersistLinkDownCfg(uint32_t board, bool& linkDown);

/// The status for the driver's answer about the held-down setting when it is not NQD_OK; `otherwise` for an answer
/// that is none of its own codes.
RM_STATUS statusOfLinkDownFailure(uint32_t result, RM_STATUS otherwise);

/// Replaces the state of the HBA API by an RM_PORTSTATE_* value when the link is configured to stay down. The state
/// stays as it is on a port without that setting, and when the setting cannot be read.
void updateFCPortState(HBA_NAME port, HBA_PORTSTATE& state);

// Both give RM_STATUS_ERROR_COMMAND_UNSUPPORTED on a port without forward error correction.

RM_STATUS CRM_GetFecEnable(HBA_NAME port, uint8_t& enabled);
RM_STATUS CRM_SetFecEnable(HBA_NAME port, uint8_t enable);

} // namespace rized
