// All DCB settings of a port in one record, and their defaults.
#pragma once

#include <rized/dcb.h>

namespace rized {

RM_STATUS TVN_CNA_GetCEEParams(HBA_NAME name, CEEParams& params);
RM_STATUS TVN_CNA_SetCEEParams(HBA_NAME name, const CEEParams& params);

} // namespace rized
