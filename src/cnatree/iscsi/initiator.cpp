#include "cnatree/iscsi/initiator.h"

#include "cnatree/properties.h"

namespace rized {
namespace {

RM_STATUS MAL_GetGroup_InitiatorDefaultLoginOptions(QunaTag initiator, MalInitiatorDefaultLoginOptions& options)
{
    const TreeGroup group = TreeGroup{initiator}.group("InitiatorDefaultLoginOptions");
    const RM_STATUS status = group ? readSessionLimits(group.tag(), options) : group.status();
    if (status != RM_STATUS_OK)
        return status;
    return MAL_GetIntProperties(group, {{"MaxRecvDataSegmentLength", options.MaxRecvDataSegmentLength}});
}

RM_STATUS MAL_GetGroup_iSCSIQoS(QunaTag initiator, MaliSCSIQoS& qos)
{
    return TableReader{TreeGroup{initiator}.group("iSCSIQoS")}
        .decimals({
            {"MinBitsPerSecond", qos.MinBitsPerSecond},
            {"MaxBitsPerSecond", qos.MaxBitsPerSecond},
            {"MaxBytesPerSecond", qos.MaxBytesPerSecond},
            {"MaxIosPerSecond", qos.MaxIosPerSecond},
        })
        .status();
}

} // namespace

RM_STATUS MAL_GetGroup_InitiatoriSCSIName(QunaTag initiator, MalInitiatoriSCSIName& name)
{
    const TreeGroup group = TreeGroup{initiator}.group("InitiatoriSCSIName");
    const RM_STATUS status = TableReader{group}
                                 .texts({
                                     {"InitiatorAlias", name.InitiatorAlias},
                                     {"InitiatoriSCSIName", name.InitiatoriSCSIName, kMalIscsiNameSize},
                                 })
                                 .status();
    if (status == RM_STATUS_OK)
        MAL_GetStringProperties(group, {{"DefaultiSCSIName", name.DefaultiSCSIName, kMalIscsiNameSize}}); // optional
    return status;
}

RM_STATUS MAL_GetiSCSILogicalProperties(QunaTag initiator, MaliSCSILogicalProperties& properties)
{
    MAL_GetBoolProperties(TreeGroup{initiator}, {{"Enabled", properties.Enabled}});
    RM_STATUS status = readAuthentication(initiator, MalLoginOwner::Initiator, properties.Authentication);
    if (status == RM_STATUS_OK)
        status = MAL_GetGroup_InitiatorDefaultLoginOptions(initiator, properties.DefaultLoginOptions);
    if (status == RM_STATUS_OK)
        status = MAL_GetGroup_InitiatoriSCSIName(initiator, properties.Name);
    if (status != RM_STATUS_OK)
        return status;

    if (MAL_GetGroup_iSCSIQoS(initiator, properties.QoS) != RM_STATUS_OK)
        properties.QoS = {};
    status = MAL_GetGroup_LoginOptions(initiator, MalLoginOwner::Initiator, properties.LoginOptions);
    if (status != RM_STATUS_OK)
        return status;
    return MAL_GetGroup_LoginOptions(initiator, MalLoginOwner::InitiatorDefault,
                                     properties.DefaultLoginOptions.LoginOptions);
}

RM_STATUS MAL_GetiSCSIStatistics(QunaTag initiator, MaliSCSIStatistics& statistics)
{
    return TableReader{TreeGroup{initiator}.group("iSCSIStatistics")}
        .texts({
            {"LastFailureType", statistics.LastFailureType},
            {"LastSessionFailureType", statistics.LastSessionFailureType},
            {"LastSessionRmtNodeName", statistics.LastSessionRmtNodeName, kMalIscsiNameSize},
            {"LastTgtFailureAddr", statistics.LastTgtFailureAddr},
            {"LastTgtFailureName", statistics.LastTgtFailureName, kMalIscsiNameSize},
        })
        .decimals({
            {"LastFailureTime", statistics.LastFailureTime},
            {"LoginAcceptRsps", statistics.LoginAcceptRsps},
            {"LoginAuthFailRsps", statistics.LoginAuthFailRsps},
            {"LoginAuthFails", statistics.LoginAuthFails},
            {"LoginFailures", statistics.LoginFailures},
            {"LoginNegoFails", statistics.LoginNegoFails},
            {"LoginOtherFailRsps", statistics.LoginOtherFailRsps},
            {"LoginRedirectRsps", statistics.LoginRedirectRsps},
            {"LogoutNormals", statistics.LogoutNormals},
            {"LogoutOthers", statistics.LogoutOthers},
            {"NodeCount", statistics.NodeCount},
            {"NodeRoles", statistics.NodeRoles},
            {"PortalCount", statistics.PortalCount},
            {"PortalProtocol", statistics.PortalProtocol},
            {"PortalRole", statistics.PortalRole},
            {"PortalTag", statistics.PortalTag},
            {"PortRowStatus", statistics.PortRowStatus},
            {"SessionConnectionTimeout", statistics.SessionConnectionTimeout},
            {"SessionCount", statistics.SessionCount},
            {"SessionDigestErrors", statistics.SessionDigestErrors},
            {"SessionFailureCount", statistics.SessionFailureCount},
            {"SessionFormatErrors", statistics.SessionFormatErrors},
        })
        .status();
}

RM_STATUS MAL_SetiSCSILogicalProperties(QunaTag initiator, const MalInitiatoriSCSIName& name)
{
    const TreeGroup group = TreeGroup{initiator}.group("InitiatoriSCSIName");
    const RM_STATUS status = group.write("InitiatorAlias", name.InitiatorAlias);
    if (status != RM_STATUS_OK || name.InitiatoriSCSIName.empty())
        return status;
    return group.write("InitiatoriSCSIName", name.InitiatoriSCSIName);
}

} // namespace rized
