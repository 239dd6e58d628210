// Reading the profiles' figures and the active and configured profile into the public record, and writing the
// configured one back, or its defaults.
#include "cnaconfig/profiles/port_config.h"

#include "base/text.h"
#include "cnaconfig/channels/modes.h"
#include "cnaconfig/counted_list.h"
#include "cnaconfig/profiles/records.h"
#include "cnatree/enumerators.h"
#include "cnatree/profiles.h"
#include "cnatree/properties.h"
#include "frame/log.h"

#include <algorithm>
#include <array>

namespace rized {
namespace {

constexpr size_t kTextSize = 35;
constexpr size_t kReportedConfiguredFunctions = 4;

// The tree takes a protocol in other words than it gives it.
struct ProtocolTexts {
    std::string_view text;
    std::string_view written;
};

// Indexed by protocol code.
constexpr std::array<ProtocolTexts, 5> kProtocols{{
    {"", "NONE"},
    {"NIC", "NIC"},
    {"iSCSI", "ISCSI"},
    {"FCoE", "FCOE"},
    {"NIC+RoCE", "ROCE"},
}};

// Reads the code of the row whose whole text the property has, in any case; 0 when there is none.
template <typename Table>
RM_STATUS readCode(const TreeGroup& group, std::string_view property, const Table& table, uint32_t& code)
{
    std::string text;
    if (const RM_STATUS status = group.read(property, text, kTextSize))
        return status;
    const auto row = std::ranges::find_if(table, [&](const auto& each) { return equalsIgnoringCase(each.text, text); });
    code = row == table.end() ? 0 : static_cast<uint32_t>(row - table.begin());
    return RM_STATUS_OK;
}

TreeGroup profileManagement(QunaTag controller)
{
    return TreeGroup{controller}.group("ProfileManagement");
}

RM_STATUS listPhysicalPorts(QunaTag controller, std::vector<QunaTag>& ports)
{
    traceLine(Log::Tree, "Calling MAL_EnumerateHBas(PortDiscoveryAndConfiguration)");
    return MAL_EnumerateHbas(controller, MAL_GID_PortDiscoveryAndConfiguration, ports);
}

RM_STATUS listPorts(QunaTag controller, std::string_view profile, std::vector<QunaTag>& ports)
{
    traceLine(Log::Tree, "Calling MAL_EnumeratePMPorts");
    const RM_STATUS status = MAL_EnumeratePMPorts(controller, profile, ports);
    keepFirst(ports, RM_PROFILE_MAX_PORTS);
    return status;
}

RM_STATUS listFunctions(QunaTag port, std::vector<QunaTag>& functions)
{
    traceLine(Log::Tree, "Calling MAL_EnumeratePMPortFunctions");
    const RM_STATUS status = MAL_EnumeratePMPortFunctions(port, functions);
    keepFirst(functions, RM_PROFILE_MAX_FUNCTIONS);
    return status;
}

// What the adapter's profiles offer between them.
struct Offer {
    int32_t mostIscsi = 0;
    int32_t mostFcoe = 0;
    bool roce = false;
    bool storagePerPort = false;
};

RM_STATUS addProfile(QunaTag profile, uint32_t portCount, Offer& offer)
{
    traceLine(Log::Tree, "Calling MAL_EnumerateProtocols");
    std::vector<QunaTag> shares;
    if (const RM_STATUS status = MAL_EnumerateProtocols(profile, shares))
        return status;

    uint32_t storageFunctions = 0;
    for (const QunaTag tag : shares) {
        const TreeGroup share{tag};
        uint32_t protocol = RM_PROFILE_PROTOCOL_NONE;
        uint32_t count = 0;
        if (const RM_STATUS status = readCode(share, "ProtocolName", kProtocols, protocol))
            return status;
        if (const RM_STATUS status = MAL_GetIntProperties(share, {{"FunctionCount", count}}))
            return status;
        if (protocol == RM_PROFILE_PROTOCOL_ISCSI || protocol == RM_PROFILE_PROTOCOL_FCOE) {
            int32_t& most = protocol == RM_PROFILE_PROTOCOL_ISCSI ? offer.mostIscsi : offer.mostFcoe;
            most = std::max(most, static_cast<int32_t>(count));
            storageFunctions += count;
        }
        offer.roce |= protocol == RM_PROFILE_PROTOCOL_NIC_ROCE;
    }
    constexpr std::array<uint32_t, 3> kPortCountsWithStoragePerPort{1, 2, 4};
    offer.storagePerPort |=
        storageFunctions == portCount &&
        std::ranges::find(kPortCountsWithStoragePerPort, portCount) != kPortCountsWithStoragePerPort.end();
    return RM_STATUS_OK;
}

RM_STATUS readAdapterFigures(QunaTag controller, RM_ADAPTER_PORT_CONFIG& config)
{
    std::string rebootRequired;
    if (const RM_STATUS status = profileManagement(controller).read("RebootRequired", rebootRequired, kTextSize))
        return status;
    config.rebootRequired = equalsIgnoringCase(rebootRequired, "Yes") ? 1 : 0;
    setFlag(config.flags, RM_PROFILE_REBOOT_REQUIRED, config.rebootRequired != 0);

    std::vector<QunaTag> ports;
    if (const RM_STATUS status = listPhysicalPorts(controller, ports))
        return status;
    config.portCount = static_cast<uint32_t>(ports.size());
    config.portCountCopy = config.portCount;

    traceLine(Log::Tree, "Calling MAL_EnumerateProfiles");
    std::vector<QunaTag> profiles;
    if (const RM_STATUS status = MAL_EnumerateProfiles(controller, profiles))
        return status;
    Offer offer;
    for (const QunaTag profile : profiles) {
        if (const RM_STATUS status = addProfile(profile, config.portCount, offer))
            return status;
    }
    config.maxIscsiFunctions = static_cast<uint32_t>(offer.mostIscsi);
    config.maxFcoeFunctions = static_cast<uint32_t>(offer.mostFcoe);
    setFlag(config.flags, RM_PORT_CONFIG_ALWAYS_CLEAR, false);
    setFlag(config.flags, RM_PORT_CONFIG_STORAGE_PER_PORT, offer.storagePerPort);
    setFlag(config.flags, RM_PORT_CONFIG_HAS_ROCE, offer.roce);
    return RM_STATUS_OK;
}

RM_STATUS readFunction(const TreeGroup& group, bool configured, RM_PM_FUNCTION& function)
{
    MalMacBytes mac{};
    if (const RM_STATUS status =
            TableReader{group}.hex({{"FunctionNumber", function.functionNumber}}).macs({{"MACAddress", mac}}).status())
        return status;
    copyBytes(function.macAddress, mac);

    std::string state;
    RM_STATUS status = readCode(group, "Protocol", kProtocols, function.protocol);
    if (status == RM_STATUS_OK && configured)
        status = group.read("State", state, kTextSize);
    if (equalsIgnoringCase(state, "Disabled"))
        function.protocol = RM_PROFILE_PROTOCOL_NONE;
    return status;
}

RM_STATUS readPort(QunaTag tag, bool configured, RM_PM_PORT& port)
{
    if (const RM_STATUS status = readCode(TreeGroup{tag}, "MCType", kChannelModes, port.mcType))
        return status;
    std::vector<QunaTag> functions;
    if (const RM_STATUS status = listFunctions(tag, functions))
        return status;

    const size_t reported = configured ? std::min(functions.size(), kReportedConfiguredFunctions) : functions.size();
    port.functionCount = static_cast<uint32_t>(reported);
    for (size_t index = 0; index < reported; ++index) {
        if (const RM_STATUS status = readFunction(TreeGroup{functions[index]}, configured, port.functions[index]))
            return status;
    }
    // The record must be safe to pass back, and the setter writes to every function.
    for (size_t index = reported; index < functions.size(); ++index)
        port.functions[index].protocol = RM_PM_KEEP;
    return RM_STATUS_OK;
}

RM_STATUS readProfile(QunaTag controller, std::string_view name, RM_PM_PROFILE& profile)
{
    const TreeGroup group = profileManagement(controller).group(name);
    if (const RM_STATUS status = TableReader{group}.decimals({{"ProfileID", profile.profileId}}).status())
        return status;
    std::vector<QunaTag> ports;
    if (const RM_STATUS status = listPorts(controller, name, ports))
        return status;
    profile.portCount = static_cast<uint32_t>(ports.size());

    // An adapter runs in one mode, which not every port need show.
    uint32_t mode = RM_MC_MODE_NONE;
    for (size_t index = 0; index < ports.size(); ++index) {
        if (const RM_STATUS status = readPort(ports[index], name == kConfiguredProfile, profile.ports[index]))
            return status;
        if (profile.ports[index].mcType != RM_MC_MODE_NONE)
            mode = profile.ports[index].mcType;
    }
    for (size_t index = 0; index < ports.size(); ++index)
        profile.ports[index].mcType = mode;
    return RM_STATUS_OK;
}

RM_STATUS writeMode(QunaTag port, uint32_t code)
{
    QunaTag property = 0;
    if (const RM_STATUS status = TreeGroup{port}.findProperty("MCType", property))
        return status;
    const std::string_view text = code < kChannelModes.size() ? kChannelModes[code].text : "";
    if (MAL_set_property_val(port, property, text) == RM_STATUS_OK)
        return RM_STATUS_OK;
    return MAL_get_last_status().code == QUNA_CODE_MC_TYPE_NOT_SUPPORTED ? RM_STATUS_ERROR_COMMAND_UNSUPPORTED
                                                                         : RM_STATUS_ERROR_MAL;
}

RM_STATUS writePort(QunaTag tag, const RM_PM_PORT& port)
{
    std::vector<QunaTag> functions;
    RM_STATUS status = port.mcType != RM_PM_KEEP ? writeMode(tag, port.mcType) : RM_STATUS_OK;
    if (status == RM_STATUS_OK)
        status = listFunctions(tag, functions);
    for (size_t index = 0; status == RM_STATUS_OK && index < functions.size(); ++index) {
        const uint32_t code = port.functions[index].protocol;
        if (code != RM_PM_KEEP)
            status =
                TreeGroup{functions[index]}.write("Protocol", code < kProtocols.size() ? kProtocols[code].written : "");
    }
    return status;
}

} // namespace

RM_STATUS CRM_GetAdapterPortConfig(HBA_NAME port, RM_ADAPTER_PORT_CONFIG& config)
{
    traceLine(Log::Entry, "%s:", __func__);
    QunaTag controller = 0;
    if (const RM_STATUS status = findController(port, controller))
        return status;
    if (const RM_STATUS status = readAdapterFigures(controller, config))
        return status;
    if (const RM_STATUS status = readProfile(controller, kActiveProfile, config.active))
        return status;
    return readProfile(controller, kConfiguredProfile, config.configured);
}

RM_STATUS CRM_SetAdapterPortConfig(HBA_NAME port, const RM_ADAPTER_PORT_CONFIG& config)
{
    traceLine(Log::Entry, "%s:", __func__);
    QunaTag controller = 0;
    if (const RM_STATUS status = findController(port, controller))
        return status;
    std::vector<QunaTag> physicalPorts;
    if (const RM_STATUS status = listPhysicalPorts(controller, physicalPorts))
        return status;

    const RM_PM_PROFILE& wanted = config.configured;
    const TreeGroup profile = profileManagement(controller).group(kConfiguredProfile);
    std::vector<QunaTag> ports;
    RM_STATUS status =
        wanted.profileId != RM_PM_KEEP ? profile.write("ProfileID", treeDecimal(wanted.profileId)) : profile.status();
    if (status == RM_STATUS_OK)
        status = listPorts(controller, kConfiguredProfile, ports);
    for (size_t index = 0; status == RM_STATUS_OK && index < ports.size(); ++index)
        status = writePort(ports[index], wanted.ports[index]);
    return status != RM_STATUS_OK ? status : MAL_PM_SaveProfile(controller);
}

RM_STATUS CRM_SetAdapterPortConfigDefaults(HBA_NAME port)
{
    traceLine(Log::Entry, "%s:", __func__);
    QunaTag controller = 0;
    const RM_STATUS status = findController(port, controller);
    return status != RM_STATUS_OK ? status : MAL_PM_SetFactoryDefaults(controller);
}

} // namespace rized
