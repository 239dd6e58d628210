// From a port's name to its nodes in the management tree.
#include "cnaconfig/iscsi/tags.h"

#include "access/upcalls.h"
#include "cnatree/vpd.h"
#include "frame/capability.h"

#include <rized/model.h>

#include <algorithm>

namespace rized {
namespace {

RM_STATUS lookUpTags(HBA_NAME port, IscsiTags& tags)
{
    tags = {};
    const RM_STATUS status = TvnGetCNATags(port, &tags.wavebreaker, &tags.physical, &tags.logical, &tags.index);
    if (status != RM_STATUS_ERROR_NOT_SUPPORTED && status != RM_STATUS_ERROR_ILLEGAL_INDEX)
        return status;

    iSCSI_WriteDebugLog("Could not get QUNA entity tag. Status: %d. Returning RM_STATUS_ERROR_ILLEGAL_MAC.", status);
    return RM_STATUS_ERROR_ILLEGAL_MAC;
}

} // namespace

bool iSCSI_IsIstrelmoor(HBA_NAME port)
{
    return hasCapability(port, RM_FEATURE_IZ_ISCSI);
}

RM_STATUS iSCSI_GetTags(HBA_NAME port, IscsiTags& tags)
{
    if (!iSCSI_IsIstrelmoor(port)) {
        iSCSI_WriteDebugLog("Not Istrelmoor board.");
        return RM_STATUS_ERROR_ILLEGAL_MAC;
    }
    const RM_STATUS status = lookUpTags(port, tags);
    iSCSI_WriteDebugLog("TvnGetCNATags returned: wqTag=%d, PHTag=%d, LHTag=%d, LHIdx=%d", tags.wavebreaker,
                        tags.physical, tags.logical, tags.index);
    return status;
}

// Serves NIC functions too, so it does without the iSCSI test.
RM_STATUS CRM_NIC_iSCSI_GetVPD(HBA_NAME function, ByteSpan buffer, uint32_t& length)
{
    std::ranges::fill(buffer, 0);
    IscsiTags tags;
    if (lookUpTags(function, tags) == RM_STATUS_ERROR_ILLEGAL_MAC)
        return RM_STATUS_ERROR_ILLEGAL_MAC;
    return MAL_GetVPD(tags.physical, buffer, length);
}

} // namespace rized
