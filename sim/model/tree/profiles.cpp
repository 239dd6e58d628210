// Five stored profiles, and the actions that choose, save and reset them. A change only marks the controller as
// needing a reboot; the configured profile becomes the active one when the controllers reboot.
#include "model/tree/profiles.h"

#include "core/encoding.h"
#include "model/tree/controllers.h"

namespace sim::tree {
namespace {

constexpr uint32_t kFunctionsPerPort = 4;
constexpr const char* kFactoryProfile = "19";

struct Profile {
    const char* id;
    const char* description;
    const char* protocols; // of each port's functions
};

constexpr Profile kProfiles[] = {
    {"16", "NIC only", "NIC"},           {"17", "NIC and iSCSI", "NIC,iSCSI"},
    {"18", "NIC and FCoE", "NIC,FCoE"},  {kFactoryProfile, "NIC, FCoE and iSCSI", "NIC,FCoE,iSCSI"},
    {"20", "NIC with RoCE", "NIC+RoCE"},
};

void assign(const Group& function, const std::string& protocol)
{
    function.set("State", protocol.empty() ? "Disabled" : "Enabled");
    if (!protocol.empty())
        function.set("Protocol", protocol);
}

void assignAll(const Group& port, const std::vector<std::string>& protocols)
{
    for (const auto& [number, function] : port.instances("Function"))
        assign(function, number < protocols.size() ? protocols[number] : "");
}

Outcome changed(const Group& inProfileManagement)
{
    inProfileManagement.enclosing("ProfileManagement").set("RebootRequired", "Yes");
    return {};
}

Outcome selectProfile(const Group& management, const std::string& id)
{
    const auto profile = findInstance(management, "Profile", {{"ProfileId", id}});
    if (!profile)
        return invalid("profile");

    const Group configured = management / "ConfiguredProfile";
    const auto ports = configured.instances("Port");
    configured.set("ProfileId", id);
    for (const auto& [portNumber, port] : ports) {
        std::vector<std::string> protocols;
        for (const auto& [number, share] : profile->instances("Protocol"))
            protocols.insert(protocols.end(), share.number("FunctionCount") / ports.size(), share.get("ProtocolName"));
        assignAll(port, protocols);
    }
    return changed(management);
}

Outcome setProfileId(const Group& management, const Arguments& arguments)
{
    return selectProfile(management, arguments[0]);
}

Outcome setPortProtocols(const Group& management, const Arguments& arguments)
{
    for (const auto& [number, port] : (management / "ConfiguredProfile").instances("Port")) {
        if (number < arguments.size())
            assignAll(port, split(arguments[number], ','));
    }
    return changed(management);
}

Outcome setFactoryDefaults(const Group& management, const Arguments&)
{
    for (const auto& [number, port] : (management / "ConfiguredProfile").instances("Port"))
        port.set("MCType", "none");
    return selectProfile(management, kFactoryProfile);
}

Outcome saveProfile(const Group& management, const Arguments&)
{
    return changed(management);
}

// The property is written in other words than it is read.
Outcome writeProtocol(const Group& function, const std::string& value)
{
    const Json readAs{{"NONE", ""}, {"NIC", "NIC"}, {"ISCSI", "iSCSI"}, {"FCOE", "FCoE"}, {"ROCE", "NIC+RoCE"}};
    if (!readAs.contains(value))
        return invalid("protocol");
    assign(function, readAs.at(value));
    return {};
}

Outcome writeChannelType(const Group& port, const std::string& value)
{
    const std::string supported = (port.enclosing("Wavebreaker") / "ChannelManagement").get("SupportedMCTypes");
    if (value != "none" && !isListed(value, supported))
        return refuse(QUNA_CODE_MC_TYPE_NOT_SUPPORTED, "Multichannel type not supported");
    port.set("MCType", value);
    return {};
}

constexpr Action kActions[] = {
    {"SetProfileId", "ProfileId", setProfileId},
    {"SetPortProtocols", "Port0? Port1? Port2? Port3? Port4? Port5?", setPortProtocols},
    {"SetFactoryDefaults", "", setFactoryDefaults},
    {"SaveProfile", "", saveProfile},
};

} // namespace

std::span<const Action> profileActions()
{
    return kActions;
}

void installProfiles(const Group& controller)
{
    const Group management = controller / "ProfileManagement";
    const auto portCount = static_cast<uint32_t>(controller.instances("PortDiscoveryAndConfiguration").size());
    for (const Profile& profile : kProfiles) {
        const Group added =
            management.add("Profile", {{"ProfileId", profile.id}, {"ProfileDescription", profile.description}});
        for (const std::string& protocol : split(profile.protocols, ','))
            added.add("Protocol", {{"ProtocolName", protocol}, {"FunctionCount", portCount}});
    }

    for (uint32_t number = 0; number < portCount; ++number) {
        const Group port = (management / "ConfiguredProfile").add("Port");
        for (uint32_t function = number; function < kFunctionsPerPort * portCount; function += portCount)
            port.add("Function", {{"FunctionNumber", format("0x%x", function)},
                                  {"MACAddress", macAddress(controller, function)},
                                  {"Protocol", "NIC"}});
    }
    setFactoryDefaults(management, {});
    activateProfile(management);
}

void activateProfile(const Group& management)
{
    const Group configured = management / "ConfiguredProfile";
    management.remove("ActiveProfile");
    const Group active = management / "ActiveProfile";
    active.set("ProfileId", configured.get("ProfileId"));
    for (const auto& [portNumber, port] : configured.instances("Port")) {
        const Group activePort = active.add("Port", {{"MCType", port.get("MCType")}});
        for (const auto& [number, function] : port.instances("Function")) {
            if (function.get("State") != "Enabled")
                continue;
            const Group activeFunction = activePort.add("Function");
            for (const char* property : {"FunctionNumber", "MACAddress", "Protocol", "State"})
                activeFunction.set(property, function.get(property));
        }
    }
    management.set("RebootRequired", "No");
}

Outcome writeProfileProperty(const Node& property, const std::string& value)
{
    if (property.name == "ProfileId")
        return selectProfile(property.group.parent(), value);
    if (property.name == "Protocol")
        return writeProtocol(property.group, value);
    if (property.name == "MCType")
        return writeChannelType(property.group, value);
    return {kReadOnly, kGeneralFailure, property.name + " is read-only"};
}

} // namespace sim::tree
