// Carrying the modules' modes and trace levels between the public records and the tree, and checking them first.
#include "diag/log_settings.h"

#include "base/text.h"
#include "cnatree/enumerators.h"
#include "diag/controller_gate.h"

#include <algorithm>

namespace rized {
namespace {

static_assert(RM_WQ_LOG_MAX_MODES == kMalMaxExtFatModes);

// The firmware's levels, in the order of their public codes.
constexpr auto kTraceLevels = std::to_array<uint32_t>({kMalKeep, 255, 0, 1, 4, 5, 8, 16, 32, 48, 64, 128});
static_assert(kTraceLevels.size() == RM_WQ_TRACE_LAST + 1);

constexpr auto kModeNames = std::to_array<std::string_view>({"UART", "RAM", "NVRAM", "TFTP"});
constexpr int32_t kAllPorts = 0xF;

std::optional<uint32_t> Dmp_MapToMal_TraceLevel(uint32_t code)
{
    if (code == kMalKeep)
        return kMalKeep;
    return code < kTraceLevels.size() ? std::optional{kTraceLevels[code]} : std::nullopt;
}

std::optional<uint32_t> Dmp_MapFromMal_TraceLevel(uint32_t level)
{
    const auto* found = std::ranges::find(kTraceLevels, level);
    if (found == kTraceLevels.end())
        return std::nullopt;
    return static_cast<uint32_t>(found - kTraceLevels.begin());
}

// The third chip generation has eight PCI functions, the second four.
int32_t allFunctionsMask(HBA_NAME port)
{
    constexpr int32_t kEightFunctions = 0xFF;
    constexpr int32_t kFourFunctions = 0xF;
    return hasCapability(port, RM_FEATURE_IZ_NERITH) ? kEightFunctions : kFourFunctions;
}

void fillField(std::span<char> field, std::string_view text)
{
    ByteWriter{writableBytesOf(field), ByteOrder::Host}.text(text, field.size());
}

RM_STATUS Dmp_CopyFromMal_ConfigDataModule(int32_t allFunctions, RM_WQ_EVENT_LOG_MODULE& to,
                                           const MalExtFatModule& from)
{
    to = {};
    fillField(to.ModuleName, from.ModuleString);
    for (size_t i = 0; i < from.Modes.size(); ++i) {
        const MalExtFatMode& mode = from.Modes[i];
        const std::optional<uint32_t> level = Dmp_MapFromMal_TraceLevel(mode.TraceLevel);
        if (!level)
            return RM_STATUS_ERROR;
        to.Modes[i].PortMask = static_cast<int32_t>(mode.PortMask);
        to.Modes[i].PCIFunctionMask = static_cast<int32_t>(mode.PCIFunctionMask) & allFunctions;
        to.Modes[i].TraceLevel = *level;
        fillField(to.Modes[i].Mode, mode.Mode);
    }
    return RM_STATUS_OK;
}

RM_STATUS Dmp_CopyToMal_ConfigDataModule(MalExtFatModule& to, const RM_WQ_EVENT_LOG_MODULE& from)
{
    to.ModuleString = fieldText(from.ModuleName);
    for (size_t i = 0; i < to.Modes.size(); ++i) {
        const RM_WQ_EVENT_LOG_MODE& mode = from.Modes[i];
        if (fieldText(mode.Mode).empty()) {
            to.Modes[i] = {{}, kMalKeep, kMalKeep, kMalKeep};
            break;
        }
        const std::optional<uint32_t> level = Dmp_MapToMal_TraceLevel(mode.TraceLevel);
        if (!level)
            return RM_STATUS_ERROR;
        to.Modes[i] = {std::string{fieldText(mode.Mode)}, static_cast<uint32_t>(mode.PortMask),
                       static_cast<uint32_t>(mode.PCIFunctionMask), *level};
    }
    return RM_STATUS_OK;
}

// Turns the names that it looks at to upper case. A later mode with an unknown name ends the check.
bool ValidateConfigDataModule(RM_WQ_EVENT_LOG_MODULE& module, int32_t allFunctions)
{
    if (fieldText(module.ModuleName).empty())
        return false;

    const auto inRange = [](int32_t mask, int32_t all) { return mask >= RM_WQ_LOG_KEEP_MASK && mask <= all; };
    bool anyKnown = false;
    for (RM_WQ_EVENT_LOG_MODE& mode : module.Modes) {
        const std::string name = withCase(fieldText(mode.Mode), LetterCase::Upper);
        fillField(mode.Mode, name);
        if (std::ranges::find(kModeNames, name) == kModeNames.end())
            break;
        if (!inRange(mode.PortMask, kAllPorts) || !inRange(mode.PCIFunctionMask, allFunctions))
            return false;
        anyKnown = true;
    }
    return anyKnown;
}

uint32_t supportedModeBits(std::string_view names)
{
    uint32_t bits = 0;
    for (const std::string_view name : splitWords(names, " ,")) {
        if (equalsIgnoringCase(name, "UART"))
            bits |= RM_WQ_LOG_MODE_UART;
        else if (equalsIgnoringCase(name, "RAM"))
            bits |= RM_WQ_LOG_MODE_RAM;
    }
    return bits;
}

RM_STATUS readSettings(QunaTag controller, std::vector<QunaTag>& moduleTags, MalExtFatData& data)
{
    const RM_STATUS status = MAL_EnumerateExtFatModules(controller, moduleTags);
    return status == RM_STATUS_OK ? MAL_GetExtFatData(controller, data) : status;
}

RM_STATUS GetWqEventLogConfigDataAll(QunaTag controller, RM_WQ_EVENT_LOG_CONFIG_DATA& config, int32_t allFunctions)
{
    std::vector<QunaTag> moduleTags;
    MalExtFatData data;
    if (const RM_STATUS status = readSettings(controller, moduleTags, data); status != RM_STATUS_OK)
        return status;

    config.MaxLogEntries = data.MaxLogEntries;
    config.LogEntrySize = data.LogEntrySize;
    config.NumSupportedModes = data.NumSupportedModes;
    config.NumModules = static_cast<uint32_t>(std::min(data.Modules.size(), std::size(config.Modules)));
    config.SupportedModes = supportedModeBits(data.SupportedModes);
    fillField(config.LoggingType, data.LoggingType);

    RM_STATUS status = RM_STATUS_OK;
    for (size_t i = 0; i < config.NumModules && status == RM_STATUS_OK; ++i)
        status = Dmp_CopyFromMal_ConfigDataModule(allFunctions, config.Modules[i], data.Modules[i]);
    return status;
}

RM_STATUS SetWqEventLogConfigDataModule(QunaTag controller, RM_WQ_EVENT_LOG_MODULE& module, int32_t allFunctions)
{
    if (!ValidateConfigDataModule(module, allFunctions))
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    std::vector<QunaTag> moduleTags;
    MalExtFatData data;
    if (const RM_STATUS status = readSettings(controller, moduleTags, data); status != RM_STATUS_OK)
        return status;

    for (size_t i = 0; i < std::min(moduleTags.size(), data.Modules.size()); ++i) {
        if (data.Modules[i].ModuleString.substr(0, sizeof module.ModuleName) != fieldText(module.ModuleName))
            continue;
        MalExtFatModule settings;
        const RM_STATUS status = Dmp_CopyToMal_ConfigDataModule(settings, module);
        return status == RM_STATUS_OK ? MAL_SetExtFatModule(moduleTags[i], settings) : status;
    }
    return RM_STATUS_ERROR_PARAMETER_VALUE;
}

RM_STATUS SetWqEventLogTraceLevel(QunaTag controller, uint32_t code, const MalLoggingSwitches& switches)
{
    if (switches == MalLoggingSwitches{})
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    if (code == RM_WQ_TRACE_OFF)
        return MAL_DisableLoggingOnAllModules(controller, switches);
    const std::optional<uint32_t> level = Dmp_MapToMal_TraceLevel(code);
    return level ? MAL_EnableLoggingOnAllModules(controller, *level, switches) : RM_STATUS_ERROR;
}

} // namespace

RM_STATUS Dump_Get_WQ_EventLogConfigDataAll(HBA_NAME port, RM_WQ_EVENT_LOG_CONFIG_DATA& config)
{
    return onController(port, RM_FEATURE_IZ_EXT_FAT_DUMP, [&](QunaTag controller) {
        return GetWqEventLogConfigDataAll(controller, config, allFunctionsMask(port));
    });
}

RM_STATUS Dump_Set_WQ_EventLogConfigDataModule(HBA_NAME port, RM_WQ_EVENT_LOG_MODULE& module)
{
    return onController(port, RM_FEATURE_IZ_EXT_FAT_DUMP, [&](QunaTag controller) {
        return SetWqEventLogConfigDataModule(controller, module, allFunctionsMask(port));
    });
}

RM_STATUS Dump_Set_WQ_EventLogTraceLevel(HBA_NAME port, uint32_t traceLevel, const MalLoggingSwitches& switches)
{
    return onController(port, RM_FEATURE_IZ_EXT_FAT_DUMP,
                        [&](QunaTag controller) { return SetWqEventLogTraceLevel(controller, traceLevel, switches); });
}

RM_STATUS Dump_Set_WQ_DefaultLoggingConfig(HBA_NAME port)
{
    return onController(port, RM_FEATURE_IZ_EXT_FAT_DUMP, MAL_SetDefaultLoggingConfig);
}

} // namespace rized
