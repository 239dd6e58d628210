// Reading and configuring the management type of a controller and the VLAN, link and bandwidth of its channels.
#include "cnatree/channels.h"

#include "cnatree/enumerators.h"
#include "cnatree/properties.h"
#include "frame/log.h"

#include <algorithm>

namespace rized {
namespace {

constexpr size_t kTypeSize = 32;
constexpr std::string_view kNoManagement = "N/A";
constexpr std::array<std::string_view, 5> kManagementTypes{"KVX", "vNIC1", "vNIC2", "UFP", "NPAR"};

RM_STATUS readProfileType(QunaTag controller, std::string_view profile, std::string& type)
{
    const TreeGroup port = TreeGroup{controller}.group("ProfileManagement").group(profile).group("Port0");
    return TableReader{port}.texts({{"MCType", type, kTypeSize}}).status();
}

// The adapter has many reasons to refuse a channel setting, and only its message tells which, so that is always logged.
RM_STATUS runAndExplain(const TreeAction& action, const ActionParameters& parameters, const char* heading = "")
{
    ActionOutcome outcome;
    const RM_STATUS status = action.run(parameters, outcome);
    if (outcome.status != QUNA_SUCCESS)
        traceLine(Log::Always, "%s%s", heading, outcome.last.text.c_str());
    return status;
}

} // namespace

RM_STATUS MAL_GetChannelMgmtCnaInfo(QunaTag controller, MalChannelMgmtCnaInfo& info)
{
    return TableReader{TreeGroup{controller}.group("ChannelManagement")}
        .texts({
            {"SupportedMCTypes", info.SupportedMCTypes},
            {"CurrentManagementType", info.CurrentManagementType, kTypeSize},
            {"ConfiguredManagementType", info.ConfiguredManagementType, kTypeSize},
        })
        .status();
}

RM_STATUS MAL_GetChannelMgmtCnaInfoZev(QunaTag controller, MalChannelMgmtCnaInfo& info)
{
    const RM_STATUS status = readProfileType(controller, kActiveProfile, info.CurrentManagementType);
    return status != RM_STATUS_OK ? status
                                  : readProfileType(controller, kConfiguredProfile, info.ConfiguredManagementType);
}

RM_STATUS MAL_SetChannelMgmtCnaInfo(QunaTag controller, const MalChannelMgmtCnaInfo& info)
{
    const std::string& type = info.ConfiguredManagementType;
    const bool enable = type != kNoManagement;
    if (enable && std::ranges::find(kManagementTypes, type) == kManagementTypes.end())
        return RM_STATUS_ERROR_PARAMETER_VALUE;

    const TreeAction action = TreeGroup{controller}.group("ChannelManagement").action("ConfigureChannelManagement");
    return runAndExplain(action, {enable ? "Enabled" : "Disabled", enable ? type : kOmitted},
                         "MAL_SetChannelMgmtCnaInfo: \n");
}

RM_STATUS MAL_GetChannelMgmtChannelInfo(QunaTag channel, MalChannelMgmtChannelInfo& info)
{
    return TableReader{TreeGroup{channel}}
        .decimals({
            {"LPVID", info.LPVID},
            {"OuterVLANID", info.OuterVLANID},
            {"MinBandwidth", info.MinBandwidth},
            {"MaxBandwidth", info.MaxBandwidth},
        })
        .hex({{"FunctionNumber", info.FunctionNumber}})
        .texts({{"Type", info.Type, kTypeSize}, {"vNICName", info.vNICName, 32}})
        .switches({{"LogicalLinkState", info.LogicalLinkState}})
        .macs({{"MACAddress", info.MACAddress}})
        .status();
}

RM_STATUS MAL_GetChannelMgmtPortInfo(QunaTag port, std::vector<MalChannelMgmtChannelInfo>& channels)
{
    channels.clear();
    std::vector<QunaTag> tags;
    if (const RM_STATUS status = MAL_EnumerateChannels(port, tags); status != RM_STATUS_OK)
        return status;
    return tags.empty() ? RM_STATUS_ERROR : readEach(tags, channels, MAL_GetChannelMgmtChannelInfo);
}

RM_STATUS MAL_SetChannelMgmtLogicalLinkState(QunaTag channel, MalBool enabled)
{
    return writeSwitch(TreeGroup{channel}, {"LogicalLinkState", enabled, kEnabledDisabled});
}

RM_STATUS MAL_SetChannelMgmtLPVID(QunaTag channel, uint32_t lpvid)
{
    return TreeGroup{channel}.write("LPVID", treeDecimal(lpvid));
}

RM_STATUS MAL_SetChannelMgmtPortType(QunaTag channel, std::string_view type)
{
    return TreeGroup{channel}.write("Type", type);
}

RM_STATUS MAL_SetChannelMgmtBandwidth(QunaTag channel, uint32_t minimum, uint32_t maximum)
{
    return runAndExplain(TreeGroup{channel}.action("ConfigureQoS"), {treeDecimal(minimum), treeDecimal(maximum)});
}

} // namespace rized
