// Reading and setting a port's properties, speed, transmit throttle and VN-Tag, and reading its transceiver pages.
#include "cnatree/port.h"

#include "base/text.h"
#include "cnatree/library_files.h"
#include "cnatree/properties.h"
#include "frame/guarded.h"

#include <algorithm>

namespace rized {
namespace {

struct SpeedModeName {
    uint32_t mode;
    const char* name;
};

constexpr std::array<SpeedModeName, 3> kSpeedModes{{
    {kMalSpeedDefault, "Default"},
    {kMalSpeedAutoNegotiate, "Auto-Negotiate"},
    {kMalSpeedForce, "Force"},
}};

RM_STATUS switchBeacon(const TreeGroup& port, MalBool state)
{
    if (state == kMalTrue)
        return port.action("Beacon").run({"60", "0", "Enabled"},
                                         {{QUNA_CODE_OTHER_BEACON_ON, RM_STATUS_ERROR_BEACON_IN_USE}});
    return state == kMalFalse ? port.action("Beacon").run({"0", "0", "Disabled"}) : RM_STATUS_OK;
}

} // namespace

RM_STATUS MAL_GetGroup_PortDiscoveryAndConfiguration(QunaTag port, MalPortPhysicalProperties& properties)
{
    const TreeGroup group{port};
    const MalPropertyRows<std::string> texts = {
        {"PhysicalLinkStatus", properties.PhysicalLinkStatus, 32},
        {"PortName", properties.PortName, 32},
        {"FCoEWWPN", properties.FCoEWWPN, 32},
        {"InterfaceType", properties.InterfaceType, 32},
    };
    MAL_GetStringProperties(group, texts);
    MAL_GetBoolProperties(group, {{"PortState", properties.PortState}, {"BeaconState", properties.BeaconState}});
    MAL_GetIntProperties(group, {{"PortNumber", properties.PortNumber}});
    return RM_STATUS_OK;
}

RM_STATUS MAL_GetPortPhysicalProperties(QunaTag port, MalPortPhysicalProperties& properties)
{
    MAL_GetGroup_PortDiscoveryAndConfiguration(port, properties);
    const RM_STATUS status = MAL_Dump_Transceiver(port, "A0", properties.TransceiverPageA0);
    return status != RM_STATUS_OK ? status : MAL_Dump_Transceiver(port, "A2", properties.TransceiverPageA2);
}

RM_STATUS MAL_SetPortPhysicalProperties(QunaTag port, const MalPortPhysicalSettings& settings)
{
    const TreeGroup group{port};
    if (settings.PortState == kMalTrue || settings.PortState == kMalFalse) {
        if (const RM_STATUS status = writeSwitch(group, {"PortState", settings.PortState, kEnabledDisabled});
            status != RM_STATUS_OK)
            return status;
    }
    return switchBeacon(group, settings.Beacon);
}

RM_STATUS MAL_GetPhysicalLinkStatus(QunaTag port, std::string& linkStatus, MalBool& portState)
{
    const TreeGroup group{port};
    group.read("PhysicalLinkStatus", linkStatus);

    std::string state;
    if (const RM_STATUS status = group.read("PortState", state); status != RM_STATUS_OK)
        return status;
    if (equalsIgnoringCase(state, "disabled"))
        portState = kMalFalse;
    else if (equalsIgnoringCase(state, "enabled"))
        portState = kMalTrue;
    else if (isAnyOf(state, {"Not Supported", "NA", "N/A", ""}))
        portState = kMalUnknown;
    else
        return RM_STATUS_ERROR_MAL;
    return RM_STATUS_OK;
}

RM_STATUS MAL_Dump_Transceiver(QunaTag port, std::string_view pageName, MalTransceiverPage& page)
{
    std::vector<uint32_t> words;
    const RM_STATUS status = runDump(TreeGroup{port}.action("DumpTransceiverData"), {std::string{pageName}}, words);
    std::copy_n(words.begin(), std::min(words.size(), page.size()), page.begin());
    return status;
}

RM_STATUS MAL_GetPhyPortSpeedSettings(QunaTag port, MalPhyPortSpeedSettings& settings)
{
    const TreeGroup group{port};
    std::string modeName;
    const MalPropertyRows<std::string> texts = {
        {"ANSpeedsSupported", settings.ANSpeedsSupported},
        {"ForceSpeedsSupported", settings.ForceSpeedsSupported},
        {"ConfiguredSpeed", settings.ConfiguredSpeed},
        {"Mode", modeName},
    };
    if (const RM_STATUS status = MAL_GetStringProperties(group, texts); status != RM_STATUS_OK)
        return status;
    if (equalsIgnoringCase(settings.ConfiguredSpeed, "n/a"))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;

    for (const auto& [mode, name] : kSpeedModes) {
        if (equalsIgnoringCase(modeName, name))
            settings.Mode = mode;
    }
    return MAL_GetIntProperties(group, {{"DACCableLength", settings.DACCableLength}});
}

RM_STATUS MAL_SetPhyPortSpeedSettings(QunaTag port, std::string_view speed, uint32_t mode, uint8_t cableLength)
{
    const TreeAction action = TreeGroup{port}.action("SetPortSpeed");
    if (!action)
        return action.status();
    const auto* row = std::ranges::find(kSpeedModes, mode, &SpeedModeName::mode);
    if (row == kSpeedModes.end())
        return RM_STATUS_ERROR_ARG;

    const TreeAction::Refusals refusals = {
        {QUNA_CODE_INVALID_PARAMETER, RM_STATUS_ERROR_INVALID_SPEED_SETTING},
        {QUNA_CODE_PARAMETER_OUT_OF_RANGE, RM_STATUS_ERROR_INVALID_SPEED_SETTING},
        {QUNA_CODE_BAD_SPEED_SETTING, RM_STATUS_ERROR_INVALID_SPEED_SETTING},
        {QUNA_CODE_SPEED_NOT_SET, RM_STATUS_ERROR_SET_PORT_SPEED},
        {QUNA_CODE_CABLE_LENGTH_REQUIRED, RM_STATUS_ERROR_CABLE_LENGTH_REQUIRED},
        {QUNA_CODE_SPEED_REQUIRED, RM_STATUS_ERROR_SPEED_REQUIRED},
        {QUNA_CODE_SPEED_FIXED_BY_PHY, RM_STATUS_ERROR_HARDWARE_UNSUPPORTED},
        {QUNA_CODE_SPEED_FIXED_BY_FIRMWARE, RM_STATUS_ERROR_HARDWARE_UNSUPPORTED},
        {QUNA_CODE_SPEED_ACCEPTED, RM_STATUS_OK},
        {QUNA_CODE_SPEED_NOT_SUPPORTED, RM_STATUS_ERROR_SPEED_UNSUPPORTED},
    };
    return action.run({std::string{speed.empty() ? kOmitted : speed}, row->name, treeDecimal(cableLength)}, refusals);
}

RM_STATUS MAL_GetTxThrottle(QunaTag port, uint32_t& throttle)
{
    return MAL_GetIntProperties(TreeGroup{port}, {{"TxThrottle", throttle}});
}

RM_STATUS MAL_SetTxThrottle(QunaTag port, uint32_t throttle)
{
    return TreeGroup{port}.write("TxThrottle", treeDecimal(throttle));
}

RM_STATUS MAL_GetVNTagState(QunaTag port, MalBool& enabled)
{
    std::string state;
    if (TreeGroup{port}.read("VNTagState", state) != RM_STATUS_OK)
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    enabled = equalsIgnoringCase(state, "enabled") ? kMalTrue : kMalFalse;
    return RM_STATUS_OK;
}

RM_STATUS MAL_VNTagConfigProvisionInfo(QunaTag port, uint32_t pciFunction, const FileToRead& provisioningFile)
{
    const TreeGroup group{port};
    std::vector<uint32_t> instances;
    if (const RM_STATUS status = group.instanceNumbers("VNTagProfile", instances); status != RM_STATUS_OK)
        return status;

    for (const uint32_t instance : instances) {
        const TreeGroup profile = group.group("VNTagProfile", instance);
        if (!profile)
            continue;
        uint32_t function = 0;
        if (const RM_STATUS status = MAL_GetIntProperties(profile, {{"FunctionNumber", function}});
            status != RM_STATUS_OK)
            return status;
        if (function != pciFunction)
            continue;
        const TreeAction action = profile.action("ConfigureProvisionInfo");
        if (!action)
            return action.status();
        return provisioningFile.handOn([&](const PrivateName& copy) {
            return action.run({copy.reached()}, {{QUNA_CODE_OK, RM_STATUS_OK}});
        });
    }
    return instances.empty() ? RM_STATUS_ERROR_COMMAND_UNSUPPORTED : RM_STATUS_ERROR_MAL;
}

} // namespace rized

RM_STATUS MAL_SetVNTagState(QunaTag port, uint32_t enable)
{
    using namespace rized;
    return guarded([&]() -> RM_STATUS {
        MalBool previous = kMalFalse;
        RM_STATUS status = MAL_GetVNTagState(port, previous);
        if (status == RM_STATUS_OK)
            status = TreeGroup{port}.write("VNTagState", enable != 0 ? "Enabled" : "Disabled");
        return status == RM_STATUS_OK && enable != previous ? RM_STATUS_REBOOT_REQUIRED : status;
    });
}
