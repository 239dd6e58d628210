// Carrying LLDP, DCBX and PFC between the public records and the tree layer's.
#include "cnaconfig/dcb/link_settings.h"

#include "cnaconfig/dcb/frame.h"

namespace rized {

RM_STATUS TVN_CNA_GetLldp(HBA_NAME name, RM_CEE_LLDP& lldp)
{
    MalLldpProperties read;
    if (const RM_STATUS status = readDcb(name, "Get MAL LLDP", read))
        return status;
    lldp = {
        .txState = read.TxState,
        .rxState = read.RxState,
        .portDescriptionTlv = read.PortDescriptionTLV,
        .systemDescriptionTlv = read.SystemDescriptionTLV,
        .systemNameTlv = read.SystemNameTLV,
        .systemCapabilitiesTlv = read.SystemCapabilitiesTLV,
    };
    return RM_STATUS_OK;
}

RM_STATUS TVN_CNA_SetLldp(HBA_NAME name, const RM_CEE_LLDP& lldp)
{
    QunaTag port = 0;
    if (const RM_STATUS status = TVN_CNA_GetPortDiscoConfigTags(name, port))
        return status;

    const MalLldpProperties wanted{
        .TxState = lldp.txState,
        .RxState = lldp.rxState,
        .PortDescriptionTLV = lldp.portDescriptionTlv,
        .SystemDescriptionTLV = lldp.systemDescriptionTlv,
        .SystemNameTLV = lldp.systemNameTlv,
        .SystemCapabilitiesTLV = lldp.systemCapabilitiesTlv,
    };
    printMALLLDP("Before Set MAL LLDP", RM_STATUS_OK, wanted);
    const RM_STATUS status = MAL_SetLldpProperties(port, wanted);
    printMALLLDP("After Set MAL LLDP", status, wanted);
    return status;
}

RM_STATUS TVN_CNA_GetDcbxPortVars(HBA_NAME name, RM_CEE_DCBX& dcbx)
{
    MalDcbxPortVars read;
    if (const RM_STATUS status = readDcb(name, "Get MAL DCBX", read))
        return status;

    const bool available = read.DCBXState != kMalUnknown;
    dcbx = {
        .state = available ? read.DCBXState : RM_CEE_DCBX_NOT_AVAILABLE,
        .operatingVersion = read.OperatingVersion,
        .maxVersion = read.MaxVersion,
        .mode = read.DCBXMode,
    };
    return available ? RM_STATUS_OK : RM_STATUS_ERROR_DCB_NOT_AVAILABLE;
}

RM_STATUS TVN_CNA_SetDcbxPortVars(HBA_NAME name, const RM_CEE_DCBX& dcbx)
{
    QunaTag port = 0;
    if (const RM_STATUS status = TVN_CNA_GetPortDiscoConfigTags(name, port))
        return status;

    // DCBX is enabled even when a feature that it would negotiate cannot be.
    RM_STATUS tlvStatus = RM_STATUS_OK;
    if (dcbx.state == kMalTrue) {
        MAL_SetPGProperties(port, withFlags<MalPGProperties>(kMalTrue));
        tlvStatus = MAL_SetAppTlvProperties(port, withFlags<MalAppTlvProperties>(kMalTrue));
    }

    const MalDcbxPortVars wanted{
        .OperatingVersion = dcbx.operatingVersion,
        .MaxVersion = dcbx.maxVersion,
        .DCBXMode = dcbx.mode,
        .DCBXState = dcbx.state,
    };
    printMALDCBX("Before Set MAL DCBX", tlvStatus, wanted);
    const RM_STATUS status = MAL_SetDcbxPortVars(port, wanted);
    printMALDCBX("After Set MAL DCBX", status, wanted);
    return status;
}

RM_STATUS TVN_CNA_GetPFC(HBA_NAME name, RM_CEE_PFC& pfc, uint8_t view)
{
    MalPfcProperties read;
    if (const RM_STATUS status = readDcb(name, "Get PFC", read))
        return status;

    pfc = {};
    if (!isView(view))
        return RM_STATUS_ERROR_ARG;
    const auto store = [&](const auto& side) {
        pfc.priorityBitmap = side.PriorityBitMap;
        storeFlags(pfc.feature, RM_CEE_KIND_PFC, side);
    };
    if (view == RM_CEE_VIEW_CONFIGURED)
        store(read.administrator);
    else
        store(read.operational);
    return RM_STATUS_OK;
}

RM_STATUS TVN_CNA_SetPFC(HBA_NAME name, const RM_CEE_PFC& pfc)
{
    QunaTag port = 0;
    if (const RM_STATUS status = TVN_CNA_GetPortDiscoConfigTags(name, port))
        return status;

    auto wanted = withFlags<MalPfcProperties>(pfc.feature.enabled);
    wanted.administrator.PriorityBitMap = pfc.priorityBitmap;
    printMALPFC("Before Set PFC", RM_STATUS_OK, wanted);
    const RM_STATUS status = MAL_SetPfcProperties(port, wanted);
    printMALPFC("After Set PFC", status, wanted);
    return status;
}

} // namespace rized
