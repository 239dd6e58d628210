// The multichannel modes and their texts in the tree.
#pragma once

#include <rized/channels.h>
#include <rized/cna_tree.h>

#include <array>
#include <string_view>

namespace rized {

struct ChannelMode {
    uint32_t code;
    std::string_view text;
    uint32_t supportBit;
    uint32_t allowedChanges;
    bool vlanIdIsLpvid;
};

/// Indexed by code.
inline constexpr std::array<ChannelMode, 6> kChannelModes{{
    {RM_MC_MODE_NONE, "none", 0, 0, false},
    {RM_MC_MODE_KVX, "KVX", RM_MC_SUPPORTS_KVX, RM_CHANNEL_CHANGE_VLAN_ID | RM_CHANNEL_CHANGE_BANDWIDTH, true},
    {RM_MC_MODE_VNIC1, "vNIC1", RM_MC_SUPPORTS_VNIC1, RM_CHANNEL_CHANGE_LPVID, false},
    {RM_MC_MODE_VNIC2, "vNIC2", RM_MC_SUPPORTS_VNIC2, RM_CHANNEL_CHANGE_VLAN_ID | RM_CHANNEL_CHANGE_BANDWIDTH, true},
    {RM_MC_MODE_UFP, "UFP", RM_MC_SUPPORTS_UFP, 0, false},
    {RM_MC_MODE_NPAR, "NPAR", RM_MC_SUPPORTS_NPAR, RM_CHANNEL_CHANGE_TYPE | RM_CHANNEL_CHANGE_BANDWIDTH, true},
}};

/// The mode that the text begins with, in any case; else the one for none.
const ChannelMode& modeOf(std::string_view text);

/// Whether a mode text begins with "N/A", in any case.
bool isNotApplicable(std::string_view text);

/// A port of an adapter that offers channel management.
struct ManagedPort {
    QunaTag controller = 0;
    QunaTag port = 0;
    RM_CHANNEL_MGMT_CNA_INFO modes{};
};

/// The opening of every operation, which refuses an adapter without channel management.
RM_STATUS findManagedPort(HBA_NAME name, ManagedPort& found);

} // namespace rized
