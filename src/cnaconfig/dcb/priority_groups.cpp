// The adapter takes one group at a time, and at no time lets a priority be in two groups or the shares exceed the
// link. So each setter first clears what it is about to set; only the second pass decides its status.
#include "cnaconfig/dcb/priority_groups.h"

#include "cnaconfig/dcb/frame.h"
#include "cnaconfig/dcb/link_settings.h"
#include "frame/capability.h"

#include <rized/model.h>

#include <algorithm>

namespace rized {
namespace {

constexpr uint32_t kAllPriorities = 0xFF;
constexpr uint32_t kWholeLink = 100;
constexpr uint8_t kViewWithoutValues = 2;

using Field = uint32_t MalPriorityGroup::*;
constexpr Field kMembers = &MalPriorityGroup::PriorityMembership;
constexpr Field kShare = &MalPriorityGroup::Bandwidth;

void collect(const MalPGSettings& side, Field field, GroupValues values)
{
    std::ranges::transform(side.PG, values.begin(), field);
}

void assign(MalPGSettings& side, Field field, ConstGroupValues values)
{
    for (size_t index = 0; index < values.size(); ++index)
        side.PG[index].*field = values[index];
}

void assignAll(MalPGSettings& side, Field field, uint32_t value)
{
    for (MalPriorityGroup& group : side.PG)
        group.*field = value;
}

RM_STATUS storeView(const MalPGProperties& groups, uint8_t view, Field field, GroupValues values, RM_STATUS whenUnknown)
{
    switch (view) {
    case RM_CEE_VIEW_CONFIGURED:
        collect(groups.administrator, field, values);
        return RM_STATUS_OK;
    case RM_CEE_VIEW_OPERATIONAL:
        collect(groups.operational, field, values);
        return RM_STATUS_OK;
    case kViewWithoutValues:
        std::ranges::fill(values, 0);
        return RM_STATUS_ERROR_ARG;
    default:
        return whenUnknown;
    }
}

RM_STATUS readForChange(HBA_NAME name, QunaTag& port, MalPGProperties& groups)
{
    const RM_STATUS status = TVN_CNA_GetPortDiscoConfigTags(name, port);
    return status != RM_STATUS_OK ? status : readDcb(name, "Get PGBandwidth", groups);
}

// What the second pass writes for group 15. Only a RoCE function may fill it; otherwise it stays as the first left it.
uint32_t permittedGroup15(HBA_NAME name, uint32_t members)
{
    return hasCapability(name, RM_FEATURE_IZ_PRIORITY_GROUP_15) ? members : kMalKeep;
}

// Without `group15`, that group gets back the members that it had.
RM_STATUS setMembers(HBA_NAME name, ConstGroupValues bitmaps, std::optional<uint32_t> group15)
{
    QunaTag port = 0;
    MalPGProperties groups;
    if (const RM_STATUS status = readForChange(name, port, groups))
        return status;

    MalPGProperties emptied{};
    assignAll(emptied.administrator, kShare, kMalKeep);
    const RM_STATUS firstPass = MAL_SetPGBandwidths(port, emptied);

    assign(groups.administrator, kMembers, bitmaps);
    assignAll(groups.administrator, kShare, kMalKeep);
    if (group15)
        groups.administrator.PG15PriorityMembership = *group15;
    printMALSetProp("Before Set PGPriority", firstPass, groups);
    const RM_STATUS status = MAL_SetPGPriorities(port, groups);
    printMALSetProp("After Set PGPriority", status, groups);
    return status;
}

RM_STATUS writeShares(QunaTag port, const MalPGProperties& groups, RM_STATUS statusSoFar)
{
    printMALSetProp("Before Set PGBandwidth", statusSoFar, groups);
    const RM_STATUS status = MAL_SetPGBandwidths(port, groups);
    printMALSetProp("After Set PGBandwidth", status, groups);
    return status;
}

template <typename Side>
void storeAllButGroups(RM_CEE_PG_SETTINGS& settings, const Side& side)
{
    storeFlags(settings.feature, RM_CEE_KIND_PG, side);
    settings.numPGSupported = side.NumPGSupported;
    settings.pg15Bitmap = side.PG15PriorityMembership;
}

void storeGroups(RM_CEE_PG_SETTINGS& settings, const MalPGSettings& side)
{
    collect(side, kMembers, settings.priorityBitmap);
    collect(side, kShare, settings.bandwidth);
}

bool hasTwoGroups(const MalPGSettings& side)
{
    return std::ranges::count_if(
               side.PG, [](uint32_t members) { return members != 0; }, kMembers) == 2;
}

// The oldest chips run two groups whatever the switch imposes: the first application's, and one for all the rest.
RM_STATUS deriveGroups(HBA_NAME name, RM_CEE_PG_SETTINGS& settings, const MalPGSettings& side)
{
    MalAppTlvProperties tlvs;
    if (const RM_STATUS status = readDcb(name, "Get TLV", tlvs))
        return status;

    const uint32_t application = tlvs.operational.entries.front().PriorityBitMap;
    if (application == 0) {
        storeGroups(settings, side);
        return RM_STATUS_OK;
    }
    for (size_t index = 0; index < side.PG.size(); ++index) {
        if (side.PG[index].PriorityMembership != application)
            continue;
        const size_t partner = index == 0 ? 1 : index - 1;
        settings.priorityBitmap[index] = application;
        settings.bandwidth[index] = side.PG[index].Bandwidth;
        settings.priorityBitmap[partner] = application ^ kAllPriorities;
        settings.bandwidth[partner] = kWholeLink - side.PG[index].Bandwidth;
        index = std::max(index, partner);
    }
    return RM_STATUS_OK;
}

bool isDcbxDisabled(HBA_NAME name)
{
    RM_CEE_DCBX dcbx{};
    return TVN_CNA_GetDcbxPortVars(name, dcbx) == RM_STATUS_OK && dcbx.state == kMalFalse;
}

} // namespace

RM_STATUS TVN_CNA_GetPGPriorityBitmaps(HBA_NAME name, GroupValues bitmaps, uint8_t view)
{
    MalPGProperties groups;
    if (const RM_STATUS status = readDcb(name, "Get PGPriority", groups))
        return status;
    return storeView(groups, view, kMembers, bitmaps, RM_STATUS_ERROR_ARG);
}

RM_STATUS TVN_CNA_GetPGBandwidth(HBA_NAME name, GroupValues bandwidths, uint8_t view)
{
    MalPGProperties groups;
    if (const RM_STATUS status = readDcb(name, "Get PGBandwidth", groups))
        return status;
    return storeView(groups, view, kShare, bandwidths, RM_STATUS_ERROR_PARAMETER_VALUE);
}

RM_STATUS TVN_CNA_SetPGPriorityBitmaps(HBA_NAME name, ConstGroupValues bitmaps)
{
    return setMembers(name, bitmaps, std::nullopt);
}

RM_STATUS TVN_CNA_SetPGPriorityBitmapsExt(HBA_NAME name, ConstGroupValues bitmaps, uint32_t group15)
{
    return setMembers(name, bitmaps, permittedGroup15(name, group15));
}

RM_STATUS TVN_CNA_SetPGBandwidth(HBA_NAME name, ConstGroupValues bandwidths)
{
    QunaTag port = 0;
    MalPGProperties groups;
    if (const RM_STATUS status = readForChange(name, port, groups))
        return status;

    assignAll(groups.administrator, kShare, 0);
    const RM_STATUS firstPass = writeShares(port, groups, RM_STATUS_OK);
    assign(groups.administrator, kShare, bandwidths);
    return writeShares(port, groups, firstPass);
}

RM_STATUS TVN_CNA_GetPGSetting(HBA_NAME name, RM_CEE_PG_SETTINGS& settings, uint8_t view)
{
    if (!isView(view))
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    const bool negotiated = !isDcbxDisabled(name);
    MalPGProperties groups;
    if (const RM_STATUS status = readDcb(name, "Get PG Setting", groups))
        return status;

    if (view == RM_CEE_VIEW_CONFIGURED) {
        storeAllButGroups(settings, groups.administrator);
        settings.feature.error = groups.operational.Error;
        settings.feature.synced = groups.operational.Synced;
        storeGroups(settings, groups.administrator);
        return RM_STATUS_OK;
    }

    storeAllButGroups(settings, groups.operational);
    if (negotiated && TvnIsWQ2(name) && !hasTwoGroups(groups.operational))
        return deriveGroups(name, settings, groups.operational);
    storeGroups(settings, groups.operational);
    return RM_STATUS_OK;
}

RM_STATUS TVN_CNA_SetPGSetting(HBA_NAME name, const RM_CEE_PG_SETTINGS& settings)
{
    QunaTag port = 0;
    if (const RM_STATUS status = TVN_CNA_GetPortDiscoConfigTags(name, port))
        return status;
    const uint32_t group15 = permittedGroup15(name, settings.pg15Bitmap);

    auto groups = withFlags<MalPGProperties>(kMalTrue);
    const RM_STATUS firstPass = MAL_SetPGBandwidths(port, groups);

    assign(groups.administrator, kMembers, settings.priorityBitmap);
    assign(groups.administrator, kShare, settings.bandwidth);
    groups.administrator.PG15PriorityMembership = group15;
    printMALSetProp("Before Set PG Setting", firstPass, groups);
    const RM_STATUS groupStatus = MAL_SetPGPriorities(port, groups);
    const RM_STATUS flagStatus = MAL_SetPGProperties(port, groups);
    printMALSetProp("After Set PG Setting", flagStatus, groups);
    return lastFailureOf({groupStatus, flagStatus});
}

} // namespace rized
