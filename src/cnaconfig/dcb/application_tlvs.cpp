// Reading either side of the TLVs into the public record, and writing the administrator side from it.
#include "cnaconfig/dcb/application_tlvs.h"

#include "cnaconfig/dcb/frame.h"

#include <algorithm>

namespace rized {
namespace {

RM_CEE_TLV_ENTRY publicEntry(const MalAppTlv& entry)
{
    return {.selector = entry.ProtocolSelector,
            .protocolId = entry.ProtocolID,
            .oui = entry.OUI,
            .priorityBitmap = entry.PriorityBitMap};
}

MalAppTlv treeEntry(const RM_CEE_TLV_ENTRY& entry)
{
    return {.ProtocolSelector = entry.selector, .ProtocolID = entry.protocolId, .PriorityBitMap = entry.priorityBitmap};
}

template <typename Side>
void storeSide(RM_CEE_TLV& tlvs, const Side& side)
{
    storeFlags(tlvs.feature, RM_CEE_KIND_TLV, side);
    std::ranges::transform(side.entries, std::begin(tlvs.entries), publicEntry);
}

RM_STATUS switchOn(QunaTag port)
{
    const auto flags = withFlags<MalAppTlvProperties>(kMalTrue);
    printMALTLVProp("Before SetAppTlvProperties", RM_STATUS_OK, flags);
    const RM_STATUS status = MAL_SetAppTlvProperties(port, flags);
    printMALTLVProp("After SetAppTlvProperties", status, flags);
    return status;
}

} // namespace

RM_STATUS TVN_CNA_GetTLV(HBA_NAME name, RM_CEE_TLV& tlvs, uint8_t view)
{
    if (!isView(view))
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    MalAppTlvProperties read;
    if (const RM_STATUS status = readDcb(name, "Get TLV", read))
        return status;

    if (view == RM_CEE_VIEW_CONFIGURED)
        storeSide(tlvs, read.administrator);
    else
        storeSide(tlvs, read.operational);
    return RM_STATUS_OK;
}

RM_STATUS TVN_CNA_SetTLV(HBA_NAME name, const RM_CEE_TLV& tlvs)
{
    QunaTag port = 0;
    if (const RM_STATUS status = TVN_CNA_GetPortDiscoConfigTags(name, port))
        return status;
    if (const RM_STATUS status = switchOn(port))
        return status;
    if (const RM_STATUS status = MAL_DelAppTlv(port))
        return status;

    for (const RM_CEE_TLV_ENTRY& entry : tlvs.entries) {
        if (entry.protocolId == 0)
            break;
        if (const RM_STATUS status = MAL_AddAppTlv(port, treeEntry(entry)))
            return status;
    }
    return RM_STATUS_OK;
}

} // namespace rized
