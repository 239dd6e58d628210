// The tags of the repeated groups of the tree, in the library's order. After a failure the list is empty.
#pragma once

#include <rized/cna_tree.h>
#include <rized/status.h>

#include <string_view>
#include <vector>

namespace rized {

enum MalHbaKind {
    MAL_GID_PortDiscoveryAndConfiguration, ///< the physical ports of a controller
    MAL_GID_NicPhysicalHBA,                ///< the NIC functions of a controller
    MAL_GID_iSCSIPhysicalHBA,              ///< the iSCSI functions of a controller
    MAL_GID_iSCSILogicalHBA,               ///< the initiators of an iSCSI function
};

enum class MalTargetSubGroup { Portals, Sessions, Luns };

inline constexpr std::string_view kActiveProfile = "ActiveProfile";
inline constexpr std::string_view kConfiguredProfile = "ConfiguredProfile";

/// The controllers.
RM_STATUS MAL_EnumerateWavebreakers(std::vector<QunaTag>& tags);
RM_STATUS MAL_EnumerateHbas(QunaTag parent, MalHbaKind kind, std::vector<QunaTag>& tags);
RM_STATUS MAL_EnumerateTargets(QunaTag initiator, std::vector<QunaTag>& tags);
RM_STATUS MAL_EnumerateTargetSubGroup(QunaTag target, MalTargetSubGroup kind, std::vector<QunaTag>& tags);
RM_STATUS MAL_EnumerateSendTargetPortals(QunaTag initiator, std::vector<QunaTag>& tags);
RM_STATUS MAL_EnumerateExtFatModules(QunaTag controller, std::vector<QunaTag>& tags);
/// Refreshes the port's channels first.
RM_STATUS MAL_EnumerateChannels(QunaTag port, std::vector<QunaTag>& tags);
RM_STATUS MAL_EnumerateProfiles(QunaTag controller, std::vector<QunaTag>& tags);
RM_STATUS MAL_EnumerateProtocols(QunaTag profile, std::vector<QunaTag>& tags);
/// The ports of kActiveProfile or kConfiguredProfile.
RM_STATUS MAL_EnumeratePMPorts(QunaTag controller, std::string_view profile, std::vector<QunaTag>& tags);
RM_STATUS MAL_EnumeratePMPortFunctions(QunaTag profilePort, std::vector<QunaTag>& tags);

} // namespace rized
