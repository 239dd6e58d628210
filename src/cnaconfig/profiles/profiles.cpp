// Listing the profiles and the protocols that they offer, and choosing the first profile that fits a layout.
#include "cnaconfig/profiles/profiles.h"

#include "base/text.h"
#include "cnaconfig/counted_list.h"
#include "cnaconfig/profiles/records.h"
#include "cnatree/profiles.h"
#include "frame/log.h"
#include "platform/quna.h"

#include <algorithm>

namespace rized {
namespace {

constexpr uint32_t kFirstListedProfile = 16;
constexpr uint32_t kLastListedProfile = 99;

// The tree layer refuses a summary that the public records could not hold.
static_assert(kMalMaxProfilePorts <= RM_PROFILE_MAX_PORTS && kMalMaxPortFunctions <= RM_PROFILE_MAX_FUNCTIONS);

RM_STATUS readSummary(HBA_NAME port, QunaTag& controller, MalProfileInfo& summary)
{
    const RM_STATUS status = findController(port, controller);
    return status != RM_STATUS_OK ? status : MAL_GetProfileInfo(controller, summary);
}

size_t sharesOf(const MalProfile& profile, MalProtocol protocol)
{
    return static_cast<size_t>(std::ranges::count(profile.Protocols, protocol, &MalProfile::Share::Protocol));
}

uint32_t mostFunctions(const MalProfile& profile, MalProtocol protocol)
{
    uint32_t most = 0;
    for (const MalProfile::Share& share : profile.Protocols) {
        if (share.Protocol == protocol)
            most = std::max(most, share.FunctionCount);
    }
    return most;
}

uint32_t functionsOf(const MalPortProtocols& layout, MalProtocol protocol)
{
    uint32_t count = 0;
    for (const auto& port : layout.Ports)
        count += static_cast<uint32_t>(std::ranges::count(port, protocol));
    return count;
}

// NIC functions may be left unused, but the storage functions must be just those wanted.
bool fits(const MalProfile& profile, const MalPortProtocols& wanted)
{
    const auto offersExactly = [&](MalProtocol protocol) {
        const uint32_t count = functionsOf(wanted, protocol);
        const auto matches = [&](const auto& share) {
            return share.Protocol == protocol && share.FunctionCount == count;
        };
        return std::ranges::any_of(profile.Protocols, matches) || (count == 0 && sharesOf(profile, protocol) == 0);
    };
    return mostFunctions(profile, kMalProtocolNic) >= functionsOf(wanted, kMalProtocolNic) &&
           offersExactly(kMalProtocolFcoe) && offersExactly(kMalProtocolIscsi);
}

// The tree's action has one parameter for each port.
bool takeLayout(const RM_PORT_PROTOCOLS& record, MalPortProtocols& layout)
{
    if (record.portCount > QUNA_MAX_PARAMS)
        return false;
    for (const RM_PORT_PROTOCOL_ENTRY& port : std::span{record.ports}.first(record.portCount)) {
        if (port.protocolCount > RM_PROFILE_MAX_FUNCTIONS)
            return false;
        layout.Ports.emplace_back(port.protocols, port.protocols + port.protocolCount);
    }
    return true;
}

RM_PORT_PROTOCOLS recordOf(const MalPortProtocols& layout)
{
    RM_PORT_PROTOCOLS record{};
    for (const auto& functions : layout.Ports) {
        RM_PORT_PROTOCOL_ENTRY& port = record.ports[record.portCount++];
        port.protocolCount = static_cast<uint32_t>(functions.size());
        std::ranges::copy(functions, port.protocols);
    }
    return record;
}

} // namespace

RM_STATUS CRM_ListProfiles(HBA_NAME port, RM_PROFILE_LIST& list)
{
    traceLine(Log::Entry, "%s:", __func__);
    QunaTag controller = 0;
    MalProfileInfo summary;
    if (const RM_STATUS status = readSummary(port, controller, summary))
        return status;

    list.activeProfileId = summary.Active.ProfileId;
    list.configuredProfileId = summary.Configured.ProfileId;
    if (!hasRoom(list, summary.Profiles.size()))
        return RM_STATUS_ERROR_MORE_DATA;

    const std::span room{&list.entries[0], list.count};
    list.count = 0;
    for (const MalProfile& profile : summary.Profiles) {
        if (profile.ProfileId < kFirstListedProfile || profile.ProfileId > kLastListedProfile)
            continue;
        RM_PROFILE_ENTRY& entry = room[list.count++];
        entry.profileId = profile.ProfileId;
        copyText(entry.description, profile.ProfileDescription);
        setFlag(entry.flags, RM_PROFILE_HAS_ROCE, sharesOf(profile, kMalProtocolNicRoce) != 0);
        setFlag(entry.flags, RM_PROFILE_NIC_ONLY, sharesOf(profile, kMalProtocolNic) == profile.Protocols.size());
    }
    return RM_STATUS_OK;
}

RM_STATUS CRM_GetProtocolInfo(HBA_NAME port, RM_PROTOCOL_INFO* record)
{
    traceLine(Log::Entry, "%s:", __func__);
    if (record == nullptr)
        return RM_STATUS_ERROR_ARG;
    RM_PROTOCOL_INFO& info = *record;
    QunaTag controller = 0;
    MalProfileInfo summary;
    if (const RM_STATUS status = readSummary(port, controller, summary))
        return status;

    info.valid = summary.Valid ? 1 : 0;
    info.limitA = kMalProfileLimit;
    info.limitB = kMalProfileLimit;
    setFlag(info.flags, RM_PROFILE_REBOOT_REQUIRED, summary.RebootRequired);
    info.active = recordOf(summary.Active);
    info.configured = recordOf(summary.Configured);

    for (RM_PROTOCOL_LIMIT& limit : info.protocolLimits)
        limit.maxFunctions = 0;
    for (const MalProtocol protocol : {kMalProtocolNic, kMalProtocolIscsi, kMalProtocolFcoe}) {
        RM_PROTOCOL_LIMIT& limit = info.protocolLimits[protocol];
        limit.protocol = protocol;
        for (const MalProfile& profile : summary.Profiles)
            limit.maxFunctions = std::max(limit.maxFunctions, mostFunctions(profile, protocol));
    }
    return RM_STATUS_OK;
}

RM_STATUS CRM_SetPortProtocols(HBA_NAME port, const RM_PORT_PROTOCOLS* protocols, uint32_t profileId)
{
    traceLine(Log::Entry, "%s:", __func__);
    MalPortProtocols wanted;
    if (protocols != nullptr && !takeLayout(*protocols, wanted))
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    QunaTag controller = 0;
    MalProfileInfo summary;
    if (const RM_STATUS status = readSummary(port, controller, summary))
        return status;

    if (protocols == nullptr) {
        const bool offered = std::ranges::count(summary.Profiles, profileId, &MalProfile::ProfileId) != 0;
        return offered ? MAL_SetProfileID(controller, profileId) : RM_STATUS_ERROR;
    }
    const auto chosen = std::ranges::find_if(summary.Profiles, [&](const auto& each) { return fits(each, wanted); });
    if (chosen == summary.Profiles.end())
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    wanted.ProfileId = chosen->ProfileId;
    return MAL_SetPortProtocols(controller, wanted);
}

} // namespace rized
