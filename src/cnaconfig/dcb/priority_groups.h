// The priority groups of a port: their members and their shares of the link.
#pragma once

#include <rized/dcb.h>

#include <span>

namespace rized {

/// One value for each group.
using GroupValues = std::span<uint32_t, RM_CEE_PRIORITY_GROUPS>;
using ConstGroupValues = std::span<const uint32_t, RM_CEE_PRIORITY_GROUPS>;

RM_STATUS TVN_CNA_GetPGPriorityBitmaps(HBA_NAME name, GroupValues bitmaps, uint8_t view);
RM_STATUS TVN_CNA_SetPGPriorityBitmaps(HBA_NAME name, ConstGroupValues bitmaps);
RM_STATUS TVN_CNA_SetPGPriorityBitmapsExt(HBA_NAME name, ConstGroupValues bitmaps, uint32_t group15);

RM_STATUS TVN_CNA_GetPGBandwidth(HBA_NAME name, GroupValues bandwidths, uint8_t view);
RM_STATUS TVN_CNA_SetPGBandwidth(HBA_NAME name, ConstGroupValues bandwidths);

RM_STATUS TVN_CNA_GetPGSetting(HBA_NAME name, RM_CEE_PG_SETTINGS& settings, uint8_t view);
RM_STATUS TVN_CNA_SetPGSetting(HBA_NAME name, const RM_CEE_PG_SETTINGS& settings);

} // namespace rized
