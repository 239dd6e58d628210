// Bandwidth limits: the choice between NIC and iSCSI functions, and the iSCSI ones.
#include "cnaconfig/qos.h"

#include "cnaconfig/iscsi/tags.h"
#include "cnatree/iscsi/initiator.h"
#include "queries/upcalls.h"

#include <rized/features.h>

namespace rized {
namespace {

struct FunctionKinds {
    uint32_t iscsi = 0;
    uint32_t nic = 0;
};

RM_STATUS askKinds(HBA_NAME port, const char* operation, FunctionKinds& kinds)
{
    RM_STATUS status = _IntGetHBAFeature(port, RM_FEATURE_IZ_ISCSI, &kinds.iscsi);
    if (status == RM_STATUS_OK)
        status = _IntGetHBAFeature(port, RM_FEATURE_IZ_NIC, &kinds.nic);
    return reportedByName(status, operation, "_IntGetHBAFeature() returned ");
}

// The adapter takes no limits for an iSCSI function.
RM_STATUS CRM_iSCSI_SetQoS()
{
    return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
}

} // namespace

RM_STATUS CRM_GetQoS(HBA_NAME port, RM_QOS_INFO& qos)
{
    FunctionKinds kinds;
    if (const RM_STATUS status = askKinds(port, __func__, kinds))
        return status;
    if (kinds.iscsi != 0)
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    return kinds.nic != 0 ? CRM_NIC_GetQoS(port, qos) : RM_STATUS_ERROR_ILLEGAL_MAC;
}

RM_STATUS CRM_SetQoS(HBA_NAME port, const RM_QOS_INFO& qos)
{
    FunctionKinds kinds;
    if (const RM_STATUS status = askKinds(port, __func__, kinds))
        return status;
    if (kinds.iscsi != 0 && qos.FunctionKind == RM_QOS_KIND_ISCSI)
        return CRM_iSCSI_SetQoS();
    return kinds.nic != 0 && qos.FunctionKind == RM_QOS_KIND_NIC ? CRM_NIC_SetQoS(port, qos)
                                                                 : RM_STATUS_ERROR_ILLEGAL_MAC;
}

RM_STATUS CRM_iSCSI_GetQoS(HBA_NAME function, RM_QOS_INFO& qos)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(function, tags))
        return status;
    MaliSCSILogicalProperties initiator;
    if (const RM_STATUS status = MAL_GetiSCSILogicalProperties(tags.logical, initiator))
        return reportedByName(status, __func__, "MAL_GetiSCSILogicalProperties() returned ");

    qos.Version = RM_QOS_VERSION;
    qos.FunctionKind = RM_QOS_KIND_ISCSI;
    qos.iscsi.MinBitsPerSecond = static_cast<uint16_t>(initiator.QoS.MinBitsPerSecond);
    qos.iscsi.MaxBitsPerSecond = static_cast<uint16_t>(initiator.QoS.MaxBitsPerSecond);
    qos.iscsi.MaxBytesPerSecond = static_cast<uint16_t>(initiator.QoS.MaxBytesPerSecond);
    qos.iscsi.MaxIosPerSecond = static_cast<uint16_t>(initiator.QoS.MaxIosPerSecond);

    iSCSI_WriteDebugLog("%s: Current QoS Information\n", __func__);
    logValue("MaxBytesPerSecond", qos.iscsi.MaxBytesPerSecond);
    logValue("MaxIosPerSecond", qos.iscsi.MaxIosPerSecond);
    return RM_STATUS_OK;
}

} // namespace rized
