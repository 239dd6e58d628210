// Reading a controller's identity, and its personality, loopback, flash and erase actions.
#include "cnatree/controller.h"

#include "base/text.h"
#include "cnatree/library_files.h"
#include "cnatree/properties.h"
#include "platform/quna.h"

namespace rized {
namespace {

constexpr size_t kVersionSize = 32;

// Once any of the rows fails, all that are empty count as not available.
void readIdentityTexts(const TreeGroup& group, MalPropertyRows<std::string> rows)
{
    if (MAL_GetStringProperties(group, rows) == RM_STATUS_OK)
        return;
    for (const auto& row : rows) {
        if (row.field.empty())
            row.field = kMalNotAvailable;
    }
}

void readOwnProperties(const TreeGroup& controller, MalWQProperties& out)
{
    const MalPropertyRows<std::string> identity = {
        {"ActiveFirmwareVersion", out.ActiveFirmwareVersion, kVersionSize},
        {"BIOSVersion", out.BIOSVersion, kVersionSize},
        {"BootCodeVersion", out.BootCodeVersion, kVersionSize},
        {"Capabilities", out.Capabilities, 128},
        {"ControllerStatus", out.ControllerStatus},
        {"Description", out.Description, 64},
        {"FirmwareStatus", out.FirmwareStatus},
        {"FirmwareVersionOnFlash", out.FirmwareVersionOnFlash, kVersionSize},
        {"Manufacturer", out.Manufacturer, 32},
        {"ModelNumber", out.ModelNumber, 32},
        {"SerialNumber", out.SerialNumber, 64},
        {"PHYFirmwareVersion", out.PHYFirmwareVersion, kVersionSize},
        {"PHYConfigurationId", out.PHYConfigurationId, 32},
    };
    const MalPropertyRows<std::string> bootCode = {
        {"IPLFileName", out.IPLFileName, 32},
        {"FCoEUniversalVersion", out.FCoEUniversalVersion, kVersionSize},
        {"FCoEx86BIOSVersion", out.FCoEx86BIOSVersion, kVersionSize},
        {"FCoEEFIVersion", out.FCoEEFIVersion, kVersionSize},
        {"FCoEFCODEVersion", out.FCoEFCODEVersion, kVersionSize},
        {"UEFIBIOSVersion", out.UEFIBIOSVersion, kVersionSize},
        {"UEFINICVersion", out.UEFINICVersion, kVersionSize},
        {"UEFIFCODEVersion", out.UEFIFCODEVersion, kVersionSize},
        {"UEFISCSIVersion", out.UEFISCSIVersion, kVersionSize},
    };
    const MalPropertyRows<std::string> pciExpress = {
        {"PCIExpressLinkSpeed", out.PCIExpressLinkSpeed, 32},
        {"PCIExpressBusWidth", out.PCIExpressBusWidth, 32},
    };

    readIdentityTexts(controller, identity);
    MAL_GetIntProperties(controller, {{"WavebreakerOnDieTemperature", out.WavebreakerOnDieTemperature}});
    out.WavebreakerOnDieTemperature &= 0xFF;
    readIdentityTexts(controller, bootCode);
    readIdentityTexts(controller, pciExpress);
    readIdentityTexts(controller, {{"FFVName", out.FFVName, 36}});
}

// A controller may lack any of these groups.
void readSubgroups(const TreeGroup& controller, MalWQProperties& out)
{
    if (const TreeGroup oem = controller.group("OEM")) {
        MAL_GetHexProperties(oem, {{"PersonalityManagementWord", out.PersonalityManagementWord}});
        MAL_GetStringProperties(
            oem, {{"OEMSerialNumber", out.OEMSerialNumber}, {"TavrinSerialNumber", out.TavrinSerialNumber}});
    }

    out.FATDataValid = kMalFalse;
    TableReader{controller.group("FATData")}.switches({{"FATDataValid", out.FATDataValid}});

    const TreeGroup cim = controller.group("NICCIM");
    const MalPropertyRows<std::string> cimTexts = {
        {"ControllerType", out.ControllerType},
        {"PortControllerName", out.PortControllerName},
        {"ProtocolSupported", out.ProtocolSupported},
    };
    MAL_GetIntProperties(cim, {{"MaxSupportedController", out.MaxSupportedController}});
    MAL_GetStringProperties(cim, cimTexts);

    readIdentityTexts(controller.group("NCSI"), {{"NCSIVersion", out.NCSIVersion, kVersionSize}});
}

RM_STATUS personalityReadFailure()
{
    switch (MAL_get_last_status().code) {
    case QUNA_CODE_NO_AVAILABLE_PERSONALITIES:
        return RM_STATUS_ERROR_AVAILABLE_PERSONALITIES;
    case QUNA_CODE_NO_CONFIGURED_PERSONALITY:
        return RM_STATUS_ERROR_CONFIGURED_PERSONALITY;
    default:
        return RM_STATUS_ERROR_MAL;
    }
}

} // namespace

bool MAL_isControllerAlive(QunaTag controller)
{
    std::string state;
    TreeGroup{controller}.read("ControllerStatus", state);
    return !equalsIgnoringCase(state, "Dead");
}

RM_STATUS MAL_GetWQProperties(QunaTag controller, MalWQProperties& properties)
{
    readOwnProperties(TreeGroup{controller}, properties);
    readSubgroups(TreeGroup{controller}, properties);
    return RM_STATUS_OK;
}

RM_STATUS MAL_SetFFVName(QunaTag controller, std::string_view name)
{
    return TreeGroup{controller}.write("FFVName", name);
}

RM_STATUS MAL_GetAdapterPersonalityInfo(QunaTag controller, MalAdapterPersonalityInfo& info)
{
    const TreeGroup group = TreeGroup{controller}.group("Personality");
    if (!group)
        return group.status();

    MalAdapterPersonalityInfo read;
    std::string available;
    const MalPropertyRows<std::string> rows = {
        {"CurrentPersonality", read.CurrentPersonality, kMalPersonalityLength + 1},
        {"AvailablePersonalities", available},
        {"ConfiguredPersonality", read.ConfiguredPersonality, kMalPersonalityLength + 1},
    };
    if (MAL_GetStringProperties(group, rows) != RM_STATUS_OK)
        return personalityReadFailure();

    for (const std::string_view name : splitWords(available, "/")) {
        if (read.AvailablePersonalities.size() < kMalMaxPersonalities)
            read.AvailablePersonalities.emplace_back(name.substr(0, kMalPersonalityLength));
    }
    info = std::move(read);
    return RM_STATUS_OK;
}

RM_STATUS MAL_ChangeAdapterPersonality(QunaTag controller, std::string_view personality)
{
    const TreeAction action = TreeGroup{controller}.group("Personality").action("SetPersonality");
    const TreeAction::Refusals refusals = {
        {QUNA_CODE_OK, RM_STATUS_OK},
        {QUNA_CODE_INVALID_PARAMETER, RM_STATUS_ERROR_INVALID_PERSONALITY},
        {QUNA_CODE_UNSUPPORTED_PERSONALITY, RM_STATUS_ERROR_INVALID_PERSONALITY},
    };
    return action.run({std::string{personality.substr(0, kMaxTreeText)}}, refusals);
}

std::string_view malLoopbackName(uint32_t kind)
{
    switch (kind) {
    case kMalMacLoopback:
        return "MacLoopBack";
    case kMalPhyLoopback:
        return "PhyLoopBack";
    case kMalOnePortLoopback:
        return "OnePortLoopBack";
    default:
        return {};
    }
}

RM_STATUS MAL_EnterLoopbackMode(QunaTag controller, uint32_t sourcePort, uint32_t destinationPort, uint32_t kind)
{
    const TreeAction action = TreeGroup{controller}.group("Diagnostics").action("EnterLoopBackMode");
    const std::string name{malLoopbackName(kind)};
    if (action && name.empty())
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    return action.run({treeDecimal(sourcePort), treeDecimal(destinationPort), name});
}

RM_STATUS MAL_ExitLoopbackMode(QunaTag controller, uint32_t sourcePort, uint32_t destinationPort)
{
    const TreeAction action = TreeGroup{controller}.group("Diagnostics").action("ExitLoopBackMode");
    return action.run({treeDecimal(sourcePort), treeDecimal(destinationPort)});
}

RM_STATUS MAL_UpgradeFlash(QunaTag controller, const FileToRead& image)
{
    const TreeAction action = TreeGroup{controller}.action("UpgradeFlashROM");
    if (!action)
        return action.status();
    ActionOutcome outcome;
    const RM_STATUS status =
        image.handOn([&](const PrivateName& copy) { return action.runWithStatus({copy.reached()}, outcome); });
    if (!outcome.ran)
        return status;
    const auto code = static_cast<RM_STATUS>(outcome.statusOrCode());
    return outcome.status == QUNA_SUCCESS && outcome.last.code == LastStatus::kUnread
               ? RM_STATUS_ERROR_FLASH_STATUS_UNKNOWN
               : code;
}

RM_STATUS MAL_EraseConfig(QunaTag node, std::string_view action, char parameter)
{
    ActionOutcome outcome;
    const std::string slot(parameter == '\0' ? 0 : 1, parameter);
    const RM_STATUS status = TreeGroup{node}.action(action).runWithStatus({slot}, outcome);
    return outcome.status == QUNA_CODE_RESTART_NEEDED ? RM_STATUS_REBOOT_REQUIRED : status;
}

RM_STATUS MAL_SetQunaDebugLevel(uint32_t level)
{
    return TreeGroup{kRootTag}.write("QUNADebugLevel", treeDecimal(level));
}

} // namespace rized
