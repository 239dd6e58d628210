// Reading and choosing the adapter's multichannel mode.
#include "cnaconfig/channels/modes.h"

#include "base/text.h"
#include "cnaconfig/channels/channels.h"
#include "cnatree/channels.h"
#include "frame/log.h"

#include <rized/features.h>
#include <rized/model.h>

namespace rized {
namespace {

constexpr std::string_view kNotApplicable = "N/A";

bool beginsWith(std::string_view text, std::string_view prefix)
{
    return equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

RM_STATUS readModeTexts(HBA_NAME name, QunaTag controller, MalChannelMgmtCnaInfo& texts)
{
    if (const RM_STATUS status = MAL_GetChannelMgmtCnaInfo(controller, texts))
        return status;
    uint32_t keptInProfiles = 0;
    if (const RM_STATUS status = _IntGetHBAFeature(name, RM_FEATURE_IZ_OSVANDA, &keptInProfiles))
        return status;
    return keptInProfiles != 0 ? MAL_GetChannelMgmtCnaInfoZev(controller, texts) : RM_STATUS_OK;
}

// `modes` is untouched unless the texts could be read.
RM_STATUS readModes(HBA_NAME name, ManagedPort& found, RM_CHANNEL_MGMT_CNA_INFO& modes)
{
    uint32_t capable = 0;
    if (const RM_STATUS status = _IntGetHBAFeature(name, RM_FEATURE_IZ_KVX, &capable))
        return status;
    if (capable == 0)
        return RM_STATUS_ERROR_HARDWARE_UNSUPPORTED;
    if (const RM_STATUS status = TvnGetCNAPortDiscoConfigTags(name, &found.controller, &found.port))
        return status;
    MalChannelMgmtCnaInfo texts;
    if (const RM_STATUS status = readModeTexts(name, found.controller, texts))
        return status;

    modes = {};
    if (isNotApplicable(texts.SupportedMCTypes))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    for (const std::string_view item : splitFields(texts.SupportedMCTypes, ','))
        modes.supportedModes |= modeOf(item).supportBit;
    modes.currentMode = modeOf(texts.CurrentManagementType).code;
    modes.currentEnabled = modes.currentMode != RM_MC_MODE_NONE ? 1 : 0;
    modes.configuredMode = modeOf(texts.ConfiguredManagementType).code;
    modes.configuredEnabled = modes.configuredMode != RM_MC_MODE_NONE ? 1 : 0;
    return RM_STATUS_OK;
}

} // namespace

const ChannelMode& modeOf(std::string_view text)
{
    for (const ChannelMode& mode : kChannelModes) {
        if (beginsWith(text, mode.text))
            return mode;
    }
    return kChannelModes[RM_MC_MODE_NONE];
}

bool isNotApplicable(std::string_view text)
{
    return beginsWith(text, kNotApplicable);
}

RM_STATUS findManagedPort(HBA_NAME name, ManagedPort& found)
{
    return readModes(name, found, found.modes);
}

RM_STATUS CRM_GetChannelMgmtCNAInfo(HBA_NAME port, RM_CHANNEL_MGMT_CNA_INFO* info)
{
    traceLine(Log::Entry, "%s:", __func__);
    if (info == nullptr)
        return RM_STATUS_ERROR_ARG;
    ManagedPort found;
    return readModes(port, found, *info);
}

RM_STATUS CRM_SetChannelMgmtCNAInfo(HBA_NAME port, const RM_CHANNEL_MGMT_CNA_INFO* record)
{
    traceLine(Log::Entry, "%s:", __func__);
    if (record == nullptr)
        return RM_STATUS_ERROR_ARG;
    const RM_CHANNEL_MGMT_CNA_INFO& info = *record;
    ManagedPort found;
    if (const RM_STATUS status = findManagedPort(port, found))
        return status;

    const bool isMode = info.configuredMode != RM_MC_MODE_NONE && info.configuredMode < kChannelModes.size();
    MalChannelMgmtCnaInfo texts;
    if (info.configuredEnabled == 0)
        texts.ConfiguredManagementType = kNotApplicable;
    else if (info.configuredEnabled == 1 && isMode)
        texts.ConfiguredManagementType = kChannelModes[info.configuredMode].text;
    else
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    return MAL_SetChannelMgmtCnaInfo(found.controller, texts);
}

} // namespace rized
