// Reading and changing the channels of one physical port.
#include "base/text.h"
#include "cnaconfig/channels/channels.h"
#include "cnaconfig/channels/interface_restart.h"
#include "cnaconfig/channels/modes.h"
#include "cnatree/channels.h"
#include "cnatree/enumerators.h"
#include "cnatree/port.h"
#include "cnatree/tree_group.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "model/cna/link_texts.h"

#include <algorithm>
#include <array>

namespace rized {
namespace {

constexpr size_t kModeTextSize = 32;
/// In NPAR mode the first and the last channel keep the type that the adapter gives them.
constexpr std::array<size_t, 2> kFixedNparChannels{0, 3};

struct ChannelType {
    uint32_t code;
    std::string_view text;
    bool settable;
};

constexpr std::array<ChannelType, 4> kChannelTypes{{
    {RM_CHANNEL_TYPE_NIC, "NIC", true},
    {RM_CHANNEL_TYPE_NIC_ROCE, "NIC+RoCE", false},
    {RM_CHANNEL_TYPE_FCOE, "FCoE", true},
    {RM_CHANNEL_TYPE_ISCSI, "iSCSI", true},
}};

// The tree's text may be cut short; an empty one stands for NIC.
uint32_t typeOf(const MalChannelMgmtChannelInfo& channel)
{
    for (const ChannelType& type : kChannelTypes) {
        if (equalsIgnoringCase(type.text.substr(0, channel.Type.size()), channel.Type))
            return type.code;
    }
    return RM_CHANNEL_TYPE_OTHER;
}

RM_STATUS readChannels(QunaTag port, std::vector<QunaTag>& tags, std::vector<MalChannelMgmtChannelInfo>& channels)
{
    if (const RM_STATUS status = MAL_EnumerateChannels(port, tags))
        return status;
    if (tags.size() > RM_MAX_CHANNELS)
        return RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE;
    return tags.empty() ? RM_STATUS_ERROR : readEach(tags, channels, MAL_GetChannelMgmtChannelInfo);
}

bool isOneGigabit(InterfaceType type)
{
    return type == InterfaceType::Sfp || type == InterfaceType::BaseT1G || type == InterfaceType::BaseX1G ||
           type == InterfaceType::Sgmii;
}

void describe(const MalChannelMgmtChannelInfo& channel, const ChannelMode& mode, RM_CHANNEL_INFO& entry)
{
    entry.type = typeOf(channel);
    entry.functionNumber = channel.FunctionNumber;
    entry.logicalLinkState = channel.LogicalLinkState;
    copyBytes(entry.macAddress, channel.MACAddress);
    entry.vlanId = mode.vlanIdIsLpvid ? channel.LPVID : channel.OuterVLANID;
    entry.lpvid = mode.code == RM_MC_MODE_VNIC1 ? channel.LPVID : 0;
    entry.minBandwidth = channel.MinBandwidth;
    entry.maxBandwidth = channel.MaxBandwidth;
    if (channel.vNICName.empty() || channel.vNICName.starts_with(' ')) {
        copyText(entry.name, "N/A");
    } else {
        std::ranges::fill(entry.name, '\0');
        copyText(entry.name, channel.vNICName);
    }
}

RM_STATUS readProfileMode(QunaTag controller, std::string_view profile, std::string& text)
{
    traceLine(Log::Tree, "Calling MAL_EnumeratePMPorts (%s)", std::string{profile}.c_str());
    std::vector<QunaTag> ports;
    if (const RM_STATUS status = MAL_EnumeratePMPorts(controller, profile, ports))
        return status;
    return ports.empty() ? RM_STATUS_ERROR_MAL : TreeGroup{ports.front()}.read("MCType", text, kModeTextSize);
}

// One request to change the channels of a port.
class ChannelChange {
public:
    explicit ChannelChange(const RM_CHANNEL_MGMT_PORT_INFO& wanted) : wanted_{wanted} {}

    RM_STATUS apply(const ManagedPort& target)
    {
        std::vector<MalChannelMgmtChannelInfo> channels;
        RM_STATUS status = readModes(target.controller);
        if (status == RM_STATUS_OK)
            status = readChannels(target.port, tags_, channels);
        if (status == RM_STATUS_OK && asks(RM_CHANNEL_CHANGE_TYPE))
            status = onEachChannel(&ChannelChange::setType);
        // The minimums may never add up to more than the link has, so all are given up before any is raised.
        if (status == RM_STATUS_OK && asks(RM_CHANNEL_CHANGE_BANDWIDTH))
            status = onEachChannel(&ChannelChange::releaseBandwidth);
        if (status == RM_STATUS_OK && asks(RM_CHANNEL_CHANGE_BANDWIDTH))
            status = onEachChannel(&ChannelChange::setBandwidth);
        if (status == RM_STATUS_OK && asks(RM_CHANNEL_CHANGE_VLAN_ID | RM_CHANNEL_CHANGE_LPVID))
            status = onEachChannel(&ChannelChange::setLpvid);
        return status;
    }

private:
    bool asks(uint32_t changes) const { return (wanted_.changeMask & changes) != 0; }

    RM_STATUS readModes(QunaTag controller)
    {
        MalChannelMgmtCnaInfo texts;
        RM_STATUS status = MAL_GetChannelMgmtCnaInfo(controller, texts);
        if (status == RM_STATUS_OK &&
            (isNotApplicable(texts.CurrentManagementType) || isNotApplicable(texts.ConfiguredManagementType))) {
            status = readProfileMode(controller, kActiveProfile, texts.CurrentManagementType);
            if (status == RM_STATUS_OK)
                status = readProfileMode(controller, kConfiguredProfile, texts.ConfiguredManagementType);
        }
        current_ = modeOf(texts.CurrentManagementType).code;
        configured_ = modeOf(texts.ConfiguredManagementType).code;
        return status;
    }

    RM_STATUS onEachChannel(RM_STATUS (ChannelChange::*step)(size_t) const) const
    {
        for (size_t index = 0; index < tags_.size(); ++index) {
            if (const RM_STATUS status = (this->*step)(index))
                return status;
        }
        return RM_STATUS_OK;
    }

    RM_STATUS setType(size_t index) const
    {
        const bool fixed =
            configured_ == RM_MC_MODE_NPAR && std::ranges::find(kFixedNparChannels, index) != kFixedNparChannels.end();
        const auto* type = std::ranges::find(kChannelTypes, wanted_.channels[index].type, &ChannelType::code);
        if (fixed || type == kChannelTypes.end() || !type->settable)
            return RM_STATUS_OK;
        return MAL_SetChannelMgmtPortType(tags_[index], type->text);
    }

    RM_STATUS releaseBandwidth(size_t index) const
    {
        return MAL_SetChannelMgmtBandwidth(tags_[index], 0, wanted_.channels[index].maxBandwidth);
    }

    // A channel takes its bandwidth while its link is up. Without a minimum it ends with the link down, except in NPAR.
    RM_STATUS setBandwidth(size_t index) const
    {
        const QunaTag tag = tags_[index];
        const RM_CHANNEL_INFO& entry = wanted_.channels[index];
        MalChannelMgmtChannelInfo channel;
        RM_STATUS status = MAL_GetChannelMgmtChannelInfo(tag, channel);

        const bool idle = entry.minBandwidth == 0;
        const bool linkDown = channel.LogicalLinkState == kMalFalse;
        const bool switchesLink = !idle || (current_ != RM_MC_MODE_NPAR && configured_ != RM_MC_MODE_NPAR);
        if (status != RM_STATUS_OK || (idle && linkDown && entry.maxBandwidth == channel.MaxBandwidth))
            return status;

        if (linkDown && switchesLink)
            status = MAL_SetChannelMgmtLogicalLinkState(tag, kMalTrue);
        if (status == RM_STATUS_OK)
            status = MAL_SetChannelMgmtBandwidth(tag, entry.minBandwidth, entry.maxBandwidth);
        if (status == RM_STATUS_OK && idle && switchesLink)
            status = MAL_SetChannelMgmtLogicalLinkState(tag, kMalFalse);
        return status;
    }

    RM_STATUS setLpvid(size_t index) const
    {
        const QunaTag tag = tags_[index];
        const RM_CHANNEL_INFO& entry = wanted_.channels[index];
        MalChannelMgmtChannelInfo before;
        if (const RM_STATUS status = MAL_GetChannelMgmtChannelInfo(tag, before))
            return status;

        const bool inUse = before.MinBandwidth != 0;
        if (const uint32_t type = typeOf(before); type != RM_CHANNEL_TYPE_NIC && type != RM_CHANNEL_TYPE_NIC_ROCE)
            return inUse ? MAL_SetChannelMgmtLogicalLinkState(tag, kMalTrue) : RM_STATUS_OK;

        const bool fromVlanId = asks(RM_CHANNEL_CHANGE_VLAN_ID);
        const bool fromLpvid = asks(RM_CHANNEL_CHANGE_LPVID);
        if (const RM_STATUS status = MAL_SetChannelMgmtLPVID(tag, fromLpvid ? entry.lpvid : entry.vlanId))
            return status;
        const bool changed = (fromVlanId && entry.vlanId != before.LPVID) || (fromLpvid && entry.lpvid != before.LPVID);
        if (!inUse || !changed)
            return RM_STATUS_OK;

        const bool inForce = (fromVlanId && (current_ == RM_MC_MODE_KVX || current_ == RM_MC_MODE_VNIC2)) ||
                             (fromLpvid && current_ == RM_MC_MODE_VNIC1);
        if (!inForce)
            return MAL_SetChannelMgmtLogicalLinkState(tag, kMalTrue);

        // A channel that cannot be restarted does not hold up those behind it.
        const RM_STATUS restarted = restartInterface(toName(before.MACAddress));
        return index + 1 == tags_.size() ? restarted : RM_STATUS_OK;
    }

    const RM_CHANNEL_MGMT_PORT_INFO& wanted_;
    std::vector<QunaTag> tags_;
    uint32_t current_ = RM_MC_MODE_NONE;
    uint32_t configured_ = RM_MC_MODE_NONE;
};

} // namespace

RM_STATUS CRM_GetChannelMgmtPortInfo(HBA_NAME port, RM_CHANNEL_MGMT_PORT_INFO* info)
{
    traceLine(Log::Entry, "%s:", __func__);
    if (info == nullptr)
        return RM_STATUS_ERROR_ARG;
    ManagedPort found;
    if (const RM_STATUS status = findManagedPort(port, found))
        return status;
    std::vector<QunaTag> tags;
    std::vector<MalChannelMgmtChannelInfo> channels;
    if (const RM_STATUS status = readChannels(found.port, tags, channels))
        return status;
    MalPortPhysicalProperties physical;
    if (const RM_STATUS status = MAL_GetGroup_PortDiscoveryAndConfiguration(found.port, physical))
        return status;
    if (isOneGigabit(MapInterfaceType(physical.InterfaceType)))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;

    const ChannelMode& mode = kChannelModes[found.modes.configuredMode];
    info->changeMask = mode.allowedChanges;
    info->channelCount = static_cast<uint32_t>(channels.size());
    for (size_t index = 0; index < channels.size(); ++index)
        describe(channels[index], mode, info->channels[index]);
    return RM_STATUS_OK;
}

RM_STATUS CRM_SetChannelMgmtPortInfo(HBA_NAME port, const RM_CHANNEL_MGMT_PORT_INFO* info)
{
    traceLine(Log::Entry, "%s:", __func__);
    if (info == nullptr)
        return RM_STATUS_ERROR_ARG;
    ManagedPort found;
    if (const RM_STATUS status = findManagedPort(port, found))
        return status;
    return ChannelChange{*info}.apply(found);
}

} // namespace rized
