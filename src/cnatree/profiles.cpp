// Reading the profiles and their ports' protocols; choosing, setting, saving and resetting them.
#include "cnatree/profiles.h"

#include "cnatree/enumerators.h"
#include "cnatree/properties.h"

#include <algorithm>

namespace rized {
namespace {

// Indexed by MalProtocol.
constexpr std::array<std::string_view, 5> kProtocolNames{"", "NIC", "iSCSI", "FCoE", "NIC+RoCE"};

TreeGroup profileManagement(QunaTag controller)
{
    return TreeGroup{controller}.group("ProfileManagement");
}

// Callers copy these lists into records of a fixed size.
template <typename Entry, typename Read>
RM_STATUS readAtMost(size_t limit, const TreeGroup& parent, std::string_view baseName, std::vector<Entry>& entries,
                     Read read)
{
    std::vector<QunaTag> tags;
    if (const RM_STATUS status = parent.instanceTags(baseName, tags); status != RM_STATUS_OK)
        return status;
    return tags.size() > limit ? RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE : readEach(tags, entries, read);
}

RM_STATUS readProtocol(const TreeGroup& group, std::string_view property, uint32_t& protocol)
{
    std::string name;
    const RM_STATUS status = group.read(property, name, 10);
    const auto* found = std::ranges::find(kProtocolNames, name);
    protocol = static_cast<uint32_t>(found == kProtocolNames.end() ? 0 : found - kProtocolNames.begin());
    return status;
}

RM_STATUS readShare(QunaTag tag, MalProfile::Share& share)
{
    const TreeGroup group{tag};
    const RM_STATUS status = readProtocol(group, "ProtocolName", share.Protocol);
    return status != RM_STATUS_OK ? status : MAL_GetIntProperties(group, {{"FunctionCount", share.FunctionCount}});
}

RM_STATUS readProfile(QunaTag tag, MalProfile& profile)
{
    const TreeGroup group{tag};
    const RM_STATUS status = TableReader{group}
                                 .texts({{"ProfileDescription", profile.ProfileDescription, 64}})
                                 .decimals({{"ProfileId", profile.ProfileId}})
                                 .status();
    return status != RM_STATUS_OK
               ? status
               : readAtMost(kMalMaxProfileProtocols, group, "Protocol", profile.Protocols, readShare);
}

RM_STATUS readFunctions(QunaTag port, std::vector<uint32_t>& protocols)
{
    return readAtMost(
        kMalMaxPortFunctions, TreeGroup{port}, "Function", protocols,
        [](QunaTag function, uint32_t& protocol) { return readProtocol(TreeGroup{function}, "Protocol", protocol); });
}

RM_STATUS readPortProtocols(const TreeGroup& profile, MalPortProtocols& protocols)
{
    const RM_STATUS status = TableReader{profile}.decimals({{"ProfileId", protocols.ProfileId}}).status();
    return status != RM_STATUS_OK ? status
                                  : readAtMost(kMalMaxProfilePorts, profile, "Port", protocols.Ports, readFunctions);
}

// The action knows no name for RoCE: that function, like one without a protocol, keeps its place but gets no text.
std::string protocolList(const std::vector<uint32_t>& protocols)
{
    std::string list;
    for (size_t function = 0; function < protocols.size(); ++function) {
        if (function > 0)
            list += ',';
        if (protocols[function] <= kMalProtocolFcoe)
            list += kProtocolNames[protocols[function]];
    }
    return list;
}

} // namespace

RM_STATUS MAL_GetProfileInfo(QunaTag controller, MalProfileInfo& info)
{
    const TreeGroup management = profileManagement(controller);
    std::string rebootRequired;
    RM_STATUS status = readAtMost(kMalMaxProfiles, management, "Profile", info.Profiles, readProfile);
    if (status == RM_STATUS_OK)
        status = readPortProtocols(management.group(kActiveProfile), info.Active);
    if (status == RM_STATUS_OK)
        status = readPortProtocols(management.group(kConfiguredProfile), info.Configured);
    if (status == RM_STATUS_OK)
        status = management.read("RebootRequired", rebootRequired, 5);
    info.RebootRequired = rebootRequired == "Yes";
    info.Valid = status == RM_STATUS_OK;
    return status;
}

RM_STATUS MAL_SetProfileID(QunaTag controller, uint32_t profileId)
{
    return profileManagement(controller).action("SetProfileId").run({treeDecimal(profileId)});
}

RM_STATUS MAL_SetPortProtocols(QunaTag controller, const MalPortProtocols& protocols)
{
    ActionParameters slots;
    for (const auto& port : protocols.Ports) {
        if (slots.size() == QUNA_MAX_PARAMS || port.size() > kMalMaxPortFunctions)
            return RM_STATUS_ERROR_PARAMETER_VALUE;
        slots.push_back(protocolList(port));
    }
    const RM_STATUS status = MAL_SetProfileID(controller, protocols.ProfileId);
    return status != RM_STATUS_OK ? status : profileManagement(controller).action("SetPortProtocols").run(slots);
}

RM_STATUS MAL_PM_SetFactoryDefaults(QunaTag controller)
{
    return profileManagement(controller).action("SetFactoryDefaults").run();
}

RM_STATUS MAL_PM_SaveProfile(QunaTag controller)
{
    return profileManagement(controller).action("SaveProfile").run();
}

} // namespace rized
