// Reading, adding and deleting targets and their portals, and rescanning and reading their LUNs.
#include "cnatree/iscsi/targets.h"

#include "cnatree/enumerators.h"
#include "cnatree/properties.h"

#include <algorithm>

namespace rized {
namespace {

RM_STATUS MAL_GetGroup_TargetPortal(QunaTag tag, MalTargetPortal& portal)
{
    return TableReader{TreeGroup{tag}}
        .decimals({{"TargetPortNumber", portal.TargetPortNumber}, {"PortalGroupTag", portal.PortalGroupTag}})
        .addresses({{"TargetIPAddress", portal.TargetIPAddress}})
        .status();
}

} // namespace

RM_STATUS MAL_GetGroup_Target(QunaTag target, MalTargetProperties& properties)
{
    const TreeGroup group{target};
    MAL_GetStringProperties(group, {{"TargetAlias", properties.TargetAlias}}); // optional
    return TableReader{group}
        .texts({{"TargetISCSIName", properties.TargetISCSIName}})
        .decimals({{"ETO", properties.ETO}})
        .status();
}

RM_STATUS MAL_GetTargetProperties(QunaTag target, MalTargetProperties& properties)
{
    std::vector<QunaTag> portals;
    RM_STATUS status = MAL_GetGroup_Target(target, properties);
    if (status == RM_STATUS_OK)
        status = MAL_GetGroup_LoginOptions(target, MalLoginOwner::Target, properties.LoginOptions);
    if (status == RM_STATUS_OK)
        status = readAuthentication(target, MalLoginOwner::Target, properties.Authentication);
    if (status == RM_STATUS_OK)
        status = MAL_EnumerateTargetSubGroup(target, MalTargetSubGroup::Portals, portals);
    if (status != RM_STATUS_OK)
        return status;

    portals.resize(std::min(portals.size(), kMalMaxTargetPortals));
    return readEach(portals, properties.Portals, MAL_GetGroup_TargetPortal);
}

RM_STATUS MAL_SetTargetProperties(QunaTag target, uint32_t eto)
{
    return TreeGroup{target}.write("ETO", treeDecimal(eto));
}

RM_STATUS MAL_AddTarget(QunaTag initiator, MalNewTarget& target)
{
    target.Instance = 0;
    const TreeAction add = TreeGroup{initiator}.action("AddTarget");
    if (add && (target.TargetName.empty() || !isNewAddress(target.IPAddress) || target.PortNumber == 0))
        return RM_STATUS_ERROR_PARAMETER_VALUE;

    const ActionParameters slots{target.TargetName, treeText(target.IPAddress), treeDecimal(target.PortNumber),
                                 target.BootTarget ? "True" : "False"};
    ActionOutcome outcome;
    const RM_STATUS status = add.run(slots, outcome);
    if (!outcome.ran)
        return status;
    if (status == RM_STATUS_OK && outcome.resultWord > 0) {
        target.Instance = static_cast<QunaTag>(outcome.resultWord);
        return RM_STATUS_OK;
    }
    return outcome.last.code == QUNA_CODE_TARGET_EXISTS ? RM_STATUS_ERROR_DUPLICATE
                                                        : static_cast<RM_STATUS>(outcome.status);
}

RM_STATUS MAL_DelTarget(QunaTag initiator, QunaTag target)
{
    const TreeGroup group{initiator};
    uint32_t instance = 0;
    if (const RM_STATUS status = MAL_TagToInstance(group, "Target", target, instance); status != RM_STATUS_OK)
        return status;

    ActionOutcome outcome;
    const RM_STATUS status = group.action("DeleteTarget").runWithStatus({treeDecimal(instance)}, outcome);
    return outcome.ran ? static_cast<RM_STATUS>(outcome.statusOrCode()) : status;
}

RM_STATUS MAL_AddTargetPortalToTarget(QunaTag target, const MalTargetPortal& portal)
{
    const TreeAction add = TreeGroup{target}.action("AddTargetPortal");
    if (add && portal.TargetPortNumber == 0)
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    return add.run({treeText(portal.TargetIPAddress), treeDecimal(portal.TargetPortNumber)},
                   {{QUNA_CODE_TARGET_PORTAL_EXISTS, RM_STATUS_ERROR_DUPLICATE}});
}

RM_STATUS MAL_RescanLuns(QunaTag node)
{
    return TreeGroup{node}.action("RescanLUNs").run();
}

RM_STATUS MAL_GetLunProperties(QunaTag lun, MalLunProperties& properties)
{
    return TableReader{TreeGroup{lun}}
        .texts({
            {"DeviceModelNumber", properties.DeviceModelNumber},
            {"DeviceVendorName", properties.DeviceVendorName},
            {"LUNNumber", properties.LUNNumber},
            {"LUNSerialNumber", properties.LUNSerialNumber},
            {"LUNSize", properties.LUNSize},
            {"BlockSize", properties.BlockSize},
        })
        .hex({{"LUNType", properties.LUNType}})
        .status();
}

} // namespace rized
