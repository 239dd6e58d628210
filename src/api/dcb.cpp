// The entry points for Data Center Bridging.
#include "api/frames.h"
#include "cnaconfig/dcb/application_tlvs.h"
#include "cnaconfig/dcb/cee_params.h"
#include "cnaconfig/dcb/link_settings.h"
#include "cnaconfig/dcb/priority_groups.h"

#include <rized/dcb.h>

using namespace rized;

namespace {

// Refuses a port without DCB, and then a null record. Any other failure of the probe is left for the backend to meet.
template <typename Backend>
RM_STATUS gated(const char* entryPoint, HBA_NAME port, const void* record, Backend&& backend)
{
    return logged(entryPoint, [&]() -> RM_STATUS {
        RM_CEE_DCBX probe{};
        if (TVN_CNA_GetDcbxPortVars(port, probe) == RM_STATUS_ERROR_DCB_NOT_AVAILABLE)
            return RM_STATUS_ERROR_DCB_NOT_AVAILABLE;
        return refusingNull({record}, backend);
    });
}

template <typename Word>
auto perGroup(Word* values)
{
    return std::span<Word, RM_CEE_PRIORITY_GROUPS>{values, RM_CEE_PRIORITY_GROUPS};
}

} // namespace

RM_STATUS LRM_CNA_GetLldp(HBA_NAME port, RM_CEE_LLDP* lldp)
{
    return gated(__func__, port, lldp, [&] { return TVN_CNA_GetLldp(port, *lldp); });
}

RM_STATUS LRM_CNA_SetLldp(HBA_NAME port, const RM_CEE_LLDP* lldp)
{
    return gated(__func__, port, lldp, [&] { return TVN_CNA_SetLldp(port, *lldp); });
}

RM_STATUS LRM_CNA_GetDcbxPortVars(HBA_NAME port, RM_CEE_DCBX* dcbx)
{
    return loggedRefusingNull(__func__, {dcbx}, [&] { return TVN_CNA_GetDcbxPortVars(port, *dcbx); });
}

RM_STATUS LRM_CNA_SetDcbxPortVars(HBA_NAME port, const RM_CEE_DCBX* dcbx)
{
    return gated(__func__, port, dcbx, [&] { return TVN_CNA_SetDcbxPortVars(port, *dcbx); });
}

RM_STATUS LRM_CNA_GetPFC(HBA_NAME port, RM_CEE_PFC* pfc, uint8_t view)
{
    return gated(__func__, port, pfc, [&] { return TVN_CNA_GetPFC(port, *pfc, view); });
}

RM_STATUS LRM_CNA_SetPFC(HBA_NAME port, const RM_CEE_PFC* pfc)
{
    return gated(__func__, port, pfc, [&] { return TVN_CNA_SetPFC(port, *pfc); });
}

RM_STATUS LRM_CNA_GetPGPriorityBitmaps(HBA_NAME port, uint32_t bitmaps[8], uint8_t view)
{
    return gated(__func__, port, bitmaps, [&] { return TVN_CNA_GetPGPriorityBitmaps(port, perGroup(bitmaps), view); });
}

RM_STATUS LRM_CNA_SetPGPriorityBitmaps(HBA_NAME port, const uint32_t bitmaps[8])
{
    return gated(__func__, port, bitmaps, [&] { return TVN_CNA_SetPGPriorityBitmaps(port, perGroup(bitmaps)); });
}

RM_STATUS LRM_CNA_SetPGPriorityBitmapsExt(HBA_NAME port, const uint32_t bitmaps[9])
{
    return gated("LRM_CNA_SetPGPriorityBitmaps", port, bitmaps, [&] {
        return TVN_CNA_SetPGPriorityBitmapsExt(port, perGroup(bitmaps), bitmaps[RM_CEE_PRIORITY_GROUPS]);
    });
}

RM_STATUS LRM_CNA_GetPGBandwidth(HBA_NAME port, uint32_t bandwidths[8], uint8_t view)
{
    return gated(__func__, port, bandwidths, [&] { return TVN_CNA_GetPGBandwidth(port, perGroup(bandwidths), view); });
}

RM_STATUS LRM_CNA_SetPGBandwidth(HBA_NAME port, const uint32_t bandwidths[8])
{
    return gated(__func__, port, bandwidths, [&] { return TVN_CNA_SetPGBandwidth(port, perGroup(bandwidths)); });
}

RM_STATUS LRM_CNA_GetPGSetting(HBA_NAME port, RM_CEE_PG_SETTINGS* settings, uint8_t view)
{
    return gated(__func__, port, settings, [&] { return TVN_CNA_GetPGSetting(port, *settings, view); });
}

RM_STATUS LRM_CNA_SetPGSetting(HBA_NAME port, const RM_CEE_PG_SETTINGS* settings)
{
    return gated(__func__, port, settings, [&] { return TVN_CNA_SetPGSetting(port, *settings); });
}

RM_STATUS LRM_CNA_GetTLV(HBA_NAME port, RM_CEE_TLV* tlvs, uint8_t view)
{
    return gated(__func__, port, tlvs, [&] { return TVN_CNA_GetTLV(port, *tlvs, view); });
}

RM_STATUS LRM_CNA_SetTLV(HBA_NAME port, const RM_CEE_TLV* tlvs)
{
    return gated(__func__, port, tlvs, [&] { return TVN_CNA_SetTLV(port, *tlvs); });
}

RM_STATUS LRM_CNA_GetCEE_Params(HBA_NAME port, CEEParams* params)
{
    return gated(__func__, port, params, [&] { return TVN_CNA_GetCEEParams(port, *params); });
}

RM_STATUS LRM_CNA_SetCEE_Params(HBA_NAME port, const CEEParams* params)
{
    return gated(__func__, port, params, [&] { return TVN_CNA_SetCEEParams(port, *params); });
}
