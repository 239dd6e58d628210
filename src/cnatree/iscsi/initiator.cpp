// Reading an initiator's name, login defaults, QoS and statistics, and setting its name and alias.
#include "cnatree/iscsi/initiator.h"

#include "cnatree/properties.h"

namespace rized {
namespace {

RM_STATUS MAL_GetGroup_InitiatorDefaultLoginOptions(QunaTag initiator, MalInitiatorDefaultLoginOptions& options)
{
    const TreeGroup group = TreeGroup{initiator}.group("InitiatorDefaultLoginOptions");
    if (!group)
        return group.status();
    // One table of ten numbers: one that cannot be read does not keep the others from being read.
    const RM_STATUS limits = readSessionLimits(group.tag(), options);
    const RM_STATUS length =
        MAL_GetIntProperties(group, {{"MaxRecvDataSegmentLength", options.MaxRecvDataSegmentLength}});
    return length != RM_STATUS_OK ? length : limits;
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
        .texts(statistics, kIscsiStatisticsFields)
        .decimals(statistics, kIscsiStatisticsFields)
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
