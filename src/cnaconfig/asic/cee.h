// The CEE, ETS and FIP settings of a Gorvik port, which its FCoE ASIC offers with phase-2 firmware.
// <rized/gorvik.h> tells the statuses.
#pragma once

#include <rized/gorvik.h>

namespace rized {

RM_STATUS CRM_GetAddlParams(uint32_t board, RM_ADDL_CEE_PARAMS& params);
RM_STATUS CRM_SetCEEParamPfcFlag(uint32_t board, uint32_t flag);

RM_STATUS CRM_GetEtsPgInfo(uint32_t board, RM_ETS_PG_INFO& info);
RM_STATUS CRM_SetEtsPgInfo(uint32_t board, const RM_ETS_PG& groups);

RM_STATUS CRM_GetFcoeFipParams(uint32_t board, RM_GORVIK_FIP_PARAMS& params);
RM_STATUS CRM_SetFcoeFipParams(uint32_t board, RM_GORVIK_FIP_PARAMS& params);

RM_STATUS CRM_GetFcfList(uint32_t board, RM_GORVIK_FCF_LIST& list);

} // namespace rized
