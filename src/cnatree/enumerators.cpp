// Each list is the instance tags of one base name under its parent.
#include "cnatree/enumerators.h"

#include "cnatree/tree_group.h"

#include <array>

namespace rized {
namespace {

template <typename Kind, size_t N>
RM_STATUS enumerateKind(QunaTag parent, Kind kind, const std::array<const char*, N>& baseNames,
                        std::vector<QunaTag>& tags)
{
    tags.clear();
    const auto index = static_cast<size_t>(kind);
    return index < N ? TreeGroup{parent}.instanceTags(baseNames[index], tags) : RM_STATUS_ERROR_PARAMETER_VALUE;
}

} // namespace

RM_STATUS MAL_EnumerateWavebreakers(std::vector<QunaTag>& tags)
{
    return TreeGroup{kRootTag}.instanceTags("Wavebreaker", tags);
}

RM_STATUS MAL_EnumerateHbas(QunaTag parent, MalHbaKind kind, std::vector<QunaTag>& tags)
{
    constexpr std::array kBaseNames{"PortDiscoveryAndConfiguration", "NICPhysicalHBA", "iSCSIPhysicalHBA",
                                    "LogicalHBA"};
    return enumerateKind(parent, kind, kBaseNames, tags);
}

RM_STATUS MAL_EnumerateTargets(QunaTag initiator, std::vector<QunaTag>& tags)
{
    return TreeGroup{initiator}.instanceTags("Target", tags);
}

RM_STATUS MAL_EnumerateTargetSubGroup(QunaTag target, MalTargetSubGroup kind, std::vector<QunaTag>& tags)
{
    return enumerateKind(target, kind, std::array{"TargetPortal", "Session", "LUN"}, tags);
}

RM_STATUS MAL_EnumerateSendTargetPortals(QunaTag initiator, std::vector<QunaTag>& tags)
{
    return TreeGroup{initiator}.group("Discovery").instanceTags("SendTargetPortal", tags);
}

RM_STATUS MAL_EnumerateExtFatModules(QunaTag controller, std::vector<QunaTag>& tags)
{
    return TreeGroup{controller}.group("ExtFATData").instanceTags("ExtFATModule", tags);
}

RM_STATUS MAL_EnumerateChannels(QunaTag port, std::vector<QunaTag>& tags)
{
    tags.clear();
    const TreeGroup channels = TreeGroup{port}.group("ChannelManagement");
    const RM_STATUS status = channels ? MAL_refresh_group(channels.tag()) : channels.status();
    return status != RM_STATUS_OK ? status : channels.instanceTags("Channel", tags);
}

RM_STATUS MAL_EnumerateProfiles(QunaTag controller, std::vector<QunaTag>& tags)
{
    return TreeGroup{controller}.group("ProfileManagement").instanceTags("Profile", tags);
}

RM_STATUS MAL_EnumerateProtocols(QunaTag profile, std::vector<QunaTag>& tags)
{
    return TreeGroup{profile}.instanceTags("Protocol", tags);
}

RM_STATUS MAL_EnumeratePMPorts(QunaTag controller, std::string_view profile, std::vector<QunaTag>& tags)
{
    return TreeGroup{controller}.group("ProfileManagement").group(profile).instanceTags("Port", tags);
}

RM_STATUS MAL_EnumeratePMPortFunctions(QunaTag profilePort, std::vector<QunaTag>& tags)
{
    return TreeGroup{profilePort}.instanceTags("Function", tags);
}

} // namespace rized
