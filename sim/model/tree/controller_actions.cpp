// The actions of a controller: its flash, personality, logs, dumps and tests.
#include "core/encoding.h"
#include "core/files.h"
#include "model/tree/actions.h"

#include <fstream>

namespace sim::tree {
namespace {

constexpr const char* kLoggingOff = "255";

// The header of a flash image; its numbers are little-endian.
constexpr size_t kImageLengthOffset = 56;
constexpr size_t kImageVersionOffset = 72;
constexpr size_t kImageHeaderSize = 96;

// This action's status is its code.
Outcome upgradeFlash(const Group& controller, const Arguments& arguments)
{
    const auto file = readFile(arguments[0]);
    if (!file)
        return {QUNA_CODE_CANNOT_OPEN_FILE, QUNA_CODE_CANNOT_OPEN_FILE, "Cannot open the image"};
    const Bytes image(file->begin(), file->end());
    if (image.size() < kImageHeaderSize || getLittle(image, kImageLengthOffset, 4) != image.size())
        return {QUNA_CODE_BAD_IMAGE, QUNA_CODE_BAD_IMAGE, "The image is corrupt"};

    const std::string version = file->substr(kImageVersionOffset, kImageHeaderSize - kImageVersionOffset);
    controller.set("FirmwareVersionOnFlash", version.substr(0, version.find('\0')));
    return {};
}

// The file says what it is, and from which controller.
Outcome writeDump(const Group& group, const std::string& path, const std::string& what)
{
    std::ofstream file{path};
    file << what << " of " << group.enclosing("Wavebreaker").get("SerialNumber") << '\n' << std::flush;
    return file ? Outcome{} : refuse(QUNA_CODE_CANNOT_OPEN_FILE, "Cannot write " + path);
}

Outcome retrieveCoreDump(const Group& controller, const Arguments& arguments)
{
    return writeDump(controller, arguments[0], "core dump");
}

Outcome retrieveFatData(const Group& fat, const Arguments& arguments)
{
    return writeDump(fat, arguments[0], "FAT data");
}

Outcome clearFatData(const Group& fat, const Arguments&)
{
    fat.set("FATDataValid", "False");
    return {};
}

Outcome retrieveArmLog(const Group& logging, const Arguments& arguments)
{
    const std::string& mode = arguments[1];
    if (!isListed(mode, "FLASH,RAM,DDR"))
        return invalid("snapshot mode");
    return writeDump(logging, arguments[0], mode + " ARM log");
}

// The switches choose the modes, in the order of their numbers.
Outcome setTraceLevels(const Group& logging, const std::string& level, std::span<const std::string> switches)
{
    for (const auto& [moduleNumber, module] : logging.instances("ExtFATModule")) {
        for (const auto& [number, mode] : module.instances("ExtFATMode")) {
            if (number < switches.size() && switches[number] == "Yes")
                mode.set("TraceLevel", level);
        }
    }
    return {};
}

Outcome enableLogging(const Group& logging, const Arguments& arguments)
{
    return setTraceLevels(logging, arguments[0], std::span{arguments}.subspan(1));
}

Outcome disableLogging(const Group& logging, const Arguments& arguments)
{
    return setTraceLevels(logging, kLoggingOff, arguments);
}

Outcome restoreLogging(const Group& logging, const Arguments&)
{
    Json modes = shape("ExtFATModule");
    modes.erase("ModuleString");
    for (const auto& [number, module] : logging.instances("ExtFATModule"))
        module.fill(modes);
    return {};
}

Outcome clearEventLog(const Group& log, const Arguments&)
{
    for (const auto& [number, entry] : log.instances("EventLogEntry"))
        log.remove(entry.name());
    return {};
}

Outcome setPersonality(const Group& personality, const Arguments& arguments)
{
    if (!isListed(arguments[0], personality.get("AvailablePersonalities"), '/'))
        return invalid("personality");
    personality.set("ConfiguredPersonality", arguments[0]);
    return {};
}

Outcome configureChannelManagement(const Group& management, const Arguments& arguments)
{
    const bool enable = arguments[0] == "Enabled";
    if (enable && !isListed(arguments[1], management.get("SupportedMCTypes")))
        return refuse(QUNA_CODE_MC_TYPE_NOT_SUPPORTED, "Multichannel type not supported");
    management.set("ConfiguredManagementType", enable ? arguments[1] : "N/A");
    for (const auto& [number, port] :
         (management.parent() / "ProfileManagement" / "ConfiguredProfile").instances("Port"))
        port.set("MCType", enable ? arguments[1] : "none");
    return {};
}

// The error counters stay as a test has set them.
Outcome runCycles(const Group& diagnostics, const Arguments& arguments)
{
    if (!numberUpTo(arguments[1], 8192) || !numberUpTo(arguments[2], 4096))
        return invalid("size or number of cycles");
    diagnostics.set("TotalCompleteCycles", arguments[2]);
    return {};
}

// The PCI header that goes with the function's identity, a block at a time.
Outcome dumpPciConfig(const Group& pci, const Arguments& arguments)
{
    Bytes space(256);
    const bool isNic = pci.parent().baseName() == "NICPhysicalHBA";
    putLittle(space, 0x00, 2, pci.number("VendorID"));
    putLittle(space, 0x02, 2, pci.number("DeviceID"));
    putLittle(space, 0x04, 4, 0x00100006);                      // memory and bus master; has capabilities
    putLittle(space, 0x08, 4, isNic ? 0x02000003 : 0x01800003); // class and revision
    putLittle(space, 0x0E, 1, 0x80);                            // multi-function
    putLittle(space, 0x2C, 2, pci.number("SubsysVendorID"));
    putLittle(space, 0x2E, 2, pci.number("SubsysDeviceID"));
    putLittle(space, 0x34, 1, 0xC0);       // the first capability
    putLittle(space, 0xC0, 4, 0x00020010); // PCI Express, and the last
    putLittle(space, 0xD2, 2, 0x0082);     // the link: 5 GT/s, eight lanes

    const auto offset = numberUpTo(arguments[0], 255);
    const auto length = numberUpTo(arguments[1], 64);
    if (!offset || !length || *offset + *length > space.size())
        return invalid("range");
    Outcome outcome;
    for (const uint8_t byte : std::span{space}.subspan(*offset, *length))
        outcome.text += format("%s%02x", outcome.text.empty() ? "" : " ", byte);
    return outcome;
}

Outcome setNetworkBoot(const Group& boot, const Arguments& arguments)
{
    const std::string method = arguments[1].empty() ? boot.get("NetworkBootMethod") : arguments[1];
    if (!isListed(arguments[0], "Enabled,Disabled") || !isListed(method, boot.get("AvailableNetworkBootMethods")))
        return invalid("boot setting");
    boot.fill({{"NetworkBootState", arguments[0]}, {"NetworkBootMethod", method}});
    return {};
}

constexpr Action kActions[] = {
    {"UpgradeFlashROM", "FileName", upgradeFlash},
    {"RetrieveQuadrilinkCoreDump", "FileName Options?", retrieveCoreDump},
    {"RetrieveFATData", "FileName", retrieveFatData},
    {"ClearFATData", "", clearFatData},
    {"RetrieveARMLog", "FileName SnapshotMode", retrieveArmLog},
    {"EnableLoggingOnAllModules", "TraceLevel UART RAM NVRAM TFTP", enableLogging},
    {"DisableLoggingOnAllModules", "UART RAM NVRAM TFTP", disableLogging},
    {"SetDefaultLoggingConfiguration", "", restoreLogging},
    {"RefreshEventLog", "", noEffect},
    {"ClearEventLog", "", clearEventLog},
    {"SetPersonality", "Personality", setPersonality},
    {"ConfigureChannelManagement", "State Type?", configureChannelManagement},
    {"HostToDDRDMATest", "Pattern? ByteCount Cycles", runCycles},
    {"NetworkLoopBackTest", "Pattern? ByteCount Cycles SourcePort DestinationPort Type", runCycles},
    {"EnterLoopBackMode", "SourcePort DestinationPort Type", noEffect},
    {"ExitLoopBackMode", "SourcePort DestinationPort", noEffect},
    {"DumpNICPCIConfigRegion", "Offset Length", dumpPciConfig},
    {"DumpiSCSIPCIConfigRegion", "Offset Length", dumpPciConfig},
    {"SetNetworkBoot", "State Method?", setNetworkBoot},
    {"EraseAllConfiguration", "", noEffect},
    {"EraseNICConfiguration", "", noEffect},
};

} // namespace

std::span<const Action> controllerActions()
{
    return kActions;
}

} // namespace sim::tree
