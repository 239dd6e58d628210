// Listing, adding and deleting send-target portals, and discovering and refreshing the targets through them.
#include "cnatree/iscsi/discovery.h"

#include "cnatree/properties.h"

namespace rized {
namespace {

TreeGroup discoveryOf(QunaTag initiator)
{
    return TreeGroup{initiator}.group("Discovery");
}

RM_STATUS MAL_GetGroup_SendTargetPortal(QunaTag tag, MalSendTargetPortal& portal)
{
    return TableReader{TreeGroup{tag}}
        .decimals({{"PortNumber", portal.PortNumber}})
        .addresses({{"IpAddress", portal.IpAddress}})
        .macs({{"PortMacAddress", portal.PortMacAddress}})
        .status();
}

} // namespace

RM_STATUS MAL_GetSendTargetPortals(QunaTag initiator, std::vector<MalSendTargetPortal>& portals)
{
    return readInstances(discoveryOf(initiator), "SendTargetPortal", portals, MAL_GetGroup_SendTargetPortal);
}

RM_STATUS MAL_GetSendTargetPortalProperties(QunaTag portal, MalSendTargetPortalProperties& properties)
{
    const RM_STATUS status = readAuthentication(portal, MalLoginOwner::SendTargetPortal, properties.Authentication);
    if (status != RM_STATUS_OK)
        return status;
    return MAL_GetGroup_LoginOptions(portal, MalLoginOwner::SendTargetPortal, properties.LoginOptions);
}

RM_STATUS MAL_AddSendTargetPortal(QunaTag initiator, const MaliSCSIPortal& portal)
{
    const TreeAction add = discoveryOf(initiator).action("AddSendTargetPortal");
    if (add && (!isNewAddress(portal.IPAddress) || portal.PortNumber == kMalKeep))
        return RM_STATUS_ERROR_ARG;
    return add.run({treeText(portal.IPAddress), treeDecimal(portal.PortNumber)},
                   {{QUNA_CODE_SEND_TARGET_PORTAL_EXISTS, RM_STATUS_ERROR_DUPLICATE}});
}

RM_STATUS MAL_DelSendTargetPortal(QunaTag initiator, QunaTag portal)
{
    return runOnInstance(discoveryOf(initiator), "DeleteSendTargetPortal", "SendTargetPortal", portal);
}

RM_STATUS MAL_RefreshTargets(QunaTag initiator)
{
    return discoveryOf(initiator).action("RefreshAvailableTargets").run();
}

RM_STATUS MAL_DiscoverTargets(QunaTag node)
{
    return TreeGroup{node}.action("DiscoverTargets").run();
}

} // namespace rized
