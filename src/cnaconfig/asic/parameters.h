// The settings of the FCoE ASIC, as one Fibre Channel port sees them.
#pragma once

#include <rized/fcoe_asic.h>

namespace rized {

RM_STATUS CRM_GetPelkoParams(uint32_t board, PelkoParams& params);

/// `parameter` is an RM_PELKO_PARAM_* number.
RM_STATUS CRM_SetPelkoParam(uint32_t board, uint32_t parameter, uint32_t value);

} // namespace rized
