// Switching a physical port of a converged adapter on and off, through its node in the tree.
#include "cnaconfig/port/converged_switching.h"

#include "cnaconfig/iscsi/sessions.h"
#include "cnaconfig/nic/settings.h"
#include "cnatree/port.h"
#include "frame/capability.h"
#include "frame/guarded.h"

#include <rized/attribute_ids.h>
#include <rized/model.h>
#include <rized/nic.h>

#include <vector>

namespace rized {
namespace {

RM_STATUS findPortTag(HBA_NAME name, QunaTag& port)
{
    QunaTag adapter = 0;
    return TvnGetCNAPortDiscoConfigTags(name, &adapter, &port);
}

RM_STATUS listFunctions(HBA_NAME port, std::vector<HBA_NAME>& functions)
{
    uint32_t count = 1;
    functions.resize(count);
    RM_STATUS status = TvnCNAGetFunctionsOnPort(port, functions.data(), &count);
    if (status == RM_STATUS_ERROR_MORE_DATA) {
        functions.resize(count);
        status = TvnCNAGetFunctionsOnPort(port, functions.data(), &count);
    }
    functions.resize(status == RM_STATUS_OK ? count : 0);
    return status;
}

RM_STATUS isBootEnabled(HBA_NAME function, bool& enabled)
{
    uint32_t protocol = 0;
    if (const RM_STATUS status = TvnGetCNAAttrInt32(function, RM_ATTR_PROTOCOL, &protocol))
        return status;

    switch (protocol) {
    case RM_PROTOCOL_FCOE:
        enabled = false;
        return RM_STATUS_OK;
    case RM_PROTOCOL_NIC:
        enabled = CRM_NIC_isBootEnabled(function);
        return RM_STATUS_OK;
    case RM_PROTOCOL_ISCSI:
        return CRM_iSCSI_isBootEnabled(function, enabled);
    default:
        return RM_STATUS_ERROR;
    }
}

RM_STATUS checkNothingBoots(HBA_NAME port)
{
    std::vector<HBA_NAME> functions;
    if (const RM_STATUS status = listFunctions(port, functions))
        return status;

    for (const HBA_NAME function : functions) {
        bool boots = false;
        if (const RM_STATUS status = isBootEnabled(function, boots))
            return status;
        if (boots)
            return RM_STATUS_ERROR_PORT_HAS_BOOT_SESSION;
    }
    return RM_STATUS_OK;
}

RM_STATUS readPortState(HBA_NAME port, uint8_t& enabled)
{
    if (capabilityRefused(port, RM_FEATURE_ISTRELMOOR))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    QunaTag tag = 0;
    if (const RM_STATUS status = findPortTag(port, tag))
        return status;

    MalPortPhysicalProperties properties;
    if (const RM_STATUS status = MAL_GetGroup_PortDiscoveryAndConfiguration(tag, properties))
        return status;
    enabled = static_cast<uint8_t>(properties.PortState);
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS TVN_CNA_SetPortEnabled(HBA_NAME port, bool enable)
{
    if (capabilityRefused(port, RM_FEATURE_ISTRELMOOR))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    if (const RM_STATUS status = enable ? RM_STATUS_OK : checkNothingBoots(port))
        return status;
    if (expireCachedAttributes(port) != RM_STATUS_OK)
        return RM_STATUS_ERROR;

    QunaTag tag = 0;
    if (const RM_STATUS status = findPortTag(port, tag))
        return status;
    return MAL_SetPortPhysicalProperties(tag, {.PortState = enable ? kMalTrue : kMalFalse});
}

} // namespace rized

RM_STATUS TVN_CNA_GetPortEnabled(HBA_NAME port, uint8_t* enabled)
{
    if (enabled == nullptr)
        return RM_STATUS_ERROR_NULL_BUFFER;
    return rized::guarded([&] { return rized::readPortState(port, *enabled); });
}
