// Channel management, which splits a physical port into PCI functions with their own VLAN and share of bandwidth.
#pragma once

#include "cnatree/values.h"

#include <vector>

namespace rized {

struct MalChannelMgmtCnaInfo {
    std::string CurrentManagementType;
    std::string ConfiguredManagementType;
    std::string SupportedMCTypes; ///< separated by commas
};

struct MalChannelMgmtChannelInfo {
    std::string Type;
    uint32_t FunctionNumber = 0;
    MalBool LogicalLinkState = kMalFalse;
    MalMacBytes MACAddress{};
    uint32_t LPVID = 0;
    uint32_t OuterVLANID = 0;
    std::string vNICName;
    uint32_t MinBandwidth = 0;
    uint32_t MaxBandwidth = 0;
};

RM_STATUS MAL_GetChannelMgmtCnaInfo(QunaTag controller, MalChannelMgmtCnaInfo& info);
/// For chips that keep the current and the configured type in their profiles; SupportedMCTypes is untouched.
RM_STATUS MAL_GetChannelMgmtCnaInfoZev(QunaTag controller, MalChannelMgmtCnaInfo& info);
/// Applies ConfiguredManagementType: "KVX", "vNIC1", "vNIC2", "UFP", "NPAR", or "N/A" for none.
RM_STATUS MAL_SetChannelMgmtCnaInfo(QunaTag controller, const MalChannelMgmtCnaInfo& info);

RM_STATUS MAL_GetChannelMgmtChannelInfo(QunaTag channel, MalChannelMgmtChannelInfo& info);
/// Every channel of the port, in the order of MAL_EnumerateChannels; RM_STATUS_ERROR if it has none.
RM_STATUS MAL_GetChannelMgmtPortInfo(QunaTag port, std::vector<MalChannelMgmtChannelInfo>& channels);

RM_STATUS MAL_SetChannelMgmtLogicalLinkState(QunaTag channel, MalBool enabled);
RM_STATUS MAL_SetChannelMgmtLPVID(QunaTag channel, uint32_t lpvid);
RM_STATUS MAL_SetChannelMgmtPortType(QunaTag channel, std::string_view type);
RM_STATUS MAL_SetChannelMgmtBandwidth(QunaTag channel, uint32_t minimum, uint32_t maximum);

} // namespace rized
