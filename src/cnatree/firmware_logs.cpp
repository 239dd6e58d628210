// Reading and clearing the event log and FAT data, setting the modes of the extended FAT modules, and retrieving the
// ARM log and core dump into files.
#include "cnatree/firmware_logs.h"

#include "cnatree/enumerators.h"
#include "cnatree/library_files.h"
#include "cnatree/properties.h"

#include <algorithm>

namespace rized {
namespace {

constexpr uint32_t kPortMaskBits = 0x0F;
constexpr uint32_t kFunctionMaskBits = 0xFF;
constexpr uint32_t kWritableModes = 2;

TreeAction extFatAction(QunaTag controller, std::string_view name)
{
    return TreeGroup{controller}.group("ExtFATData").action(name);
}

uint32_t countModes(std::string_view names)
{
    const auto count = names.empty() ? 0 : static_cast<size_t>(std::ranges::count(names, ',')) + 1;
    return static_cast<uint32_t>(std::min(count, kMalMaxExtFatModes));
}

RM_STATUS readMode(const TreeGroup& group, MalExtFatMode& mode)
{
    const RM_STATUS status = TableReader{group}
                                 .texts({{"Mode", mode.Mode, 8}})
                                 .decimals({{"TraceLevel", mode.TraceLevel}})
                                 .hex({{"PortMask", mode.PortMask}, {"PCIFunctionMask", mode.PCIFunctionMask}})
                                 .status();
    mode.PortMask &= kPortMaskBits;
    mode.PCIFunctionMask &= kFunctionMaskBits;
    return status;
}

RM_STATUS readModule(const TreeGroup& group, uint32_t modeCount, MalExtFatModule& out)
{
    RM_STATUS status = MAL_GetStringProperties(group, {{"ModuleString", out.ModuleString, 36}});
    for (uint32_t index = 0; index < modeCount && status == RM_STATUS_OK; ++index)
        status = readMode(group.group("ExtFATMode", index), out.Modes[index]);
    return status;
}

RM_STATUS writeMode(const TreeGroup& group, const MalExtFatMode& mode)
{
    RM_STATUS status = RM_STATUS_OK;
    if (mode.PCIFunctionMask != kMalKeep)
        status = group.write("PCIFunctionMask", treeHex(mode.PCIFunctionMask));
    if (status == RM_STATUS_OK && mode.PortMask != kMalKeep)
        status = group.write("PortMask", treeHex(mode.PortMask));
    if (status == RM_STATUS_OK && mode.TraceLevel != kMalKeep)
        status = group.write("TraceLevel", treeDecimal(mode.TraceLevel));
    return status;
}

RM_STATUS writeModeOfThatName(const TreeGroup& moduleGroup, const MalExtFatMode& mode)
{
    for (uint32_t index = 0; index < kWritableModes; ++index) {
        const TreeGroup group = moduleGroup.group("ExtFATMode", index);
        std::string name;
        if (const RM_STATUS status = group.read("Mode", name); status != RM_STATUS_OK)
            return status;
        if (name == mode.Mode)
            return writeMode(group, mode);
    }
    return RM_STATUS_ERROR_PARAMETER_VALUE;
}

ActionParameters withSwitches(ActionParameters parameters, const MalLoggingSwitches& switches)
{
    for (const bool on : switches)
        parameters.emplace_back(on ? "Yes" : "No");
    return parameters;
}

} // namespace

RM_STATUS MAL_GetEventLogEntry(QunaTag controller, uint32_t index, MalEventLogEntry& entry)
{
    const TreeGroup log = TreeGroup{controller}.group("EventLog");
    if (index == 0) {
        if (const RM_STATUS status = log.action("RefreshEventLog").run(); status != RM_STATUS_OK)
            return status;
    }
    return TableReader{log.group("EventLogEntry", index)}
        .texts({{"Severity", entry.Severity}, {"Description", entry.Description}})
        .decimals({
            {"SequenceNumber", entry.SequenceNumber},
            {"TimeStamp", entry.TimeStamp},
            {"ErrorCode", entry.ErrorCode},
        })
        .status();
}

RM_STATUS MAL_ClearEventLog(QunaTag controller)
{
    const TreeGroup log = TreeGroup{controller}.group("EventLog");
    const RM_STATUS status = log.action("RefreshEventLog").run();
    return status != RM_STATUS_OK ? status : log.action("ClearEventLog").run();
}

RM_STATUS MAL_GetFatData(QunaTag controller, const FileToWrite& file)
{
    const TreeGroup group = TreeGroup{controller}.group("FATData");
    MalBool valid = kMalUnknown;
    MAL_GetBoolProperties(group, {{"FATDataValid", valid}});
    if (valid == kMalFalse)
        return RM_STATUS_ERROR_FAT_DATA_INVALID;
    const TreeAction action = group.action("RetrieveFATData");
    if (!action)
        return action.status();
    return file.handOn([&](const PrivateName& name) { return action.run({name.reached()}); });
}

RM_STATUS MAL_ClearFatData(QunaTag controller)
{
    return TreeGroup{controller}.group("FATData").action("ClearFATData").run();
}

RM_STATUS MAL_GetExtFatData(QunaTag controller, MalExtFatData& data)
{
    RM_STATUS status = TableReader{TreeGroup{controller}.group("ExtFATData")}
                           .decimals({
                               {"MaxLogEntries", data.MaxLogEntries},
                               {"LogEntrySize", data.LogEntrySize},
                               {"MaxLoggingFunctions", data.MaxLoggingFunctions},
                               {"MaxLoggingPorts", data.MaxLoggingPorts},
                           })
                           .texts({{"LoggingType", data.LoggingType, 32}, {"SupportedModes", data.SupportedModes, 32}})
                           .status();
    std::vector<QunaTag> modules;
    if (status == RM_STATUS_OK)
        status = MAL_EnumerateExtFatModules(controller, modules);
    if (status != RM_STATUS_OK)
        return status;

    modules.resize(std::min(modules.size(), kMalMaxExtFatModules));
    data.NumSupportedModes = countModes(data.SupportedModes);
    return readEach(modules, data.Modules, [&](QunaTag tag, MalExtFatModule& out) {
        return readModule(TreeGroup{tag}, data.NumSupportedModes, out);
    });
}

RM_STATUS MAL_SetExtFatModule(QunaTag module, const MalExtFatModule& settings)
{
    for (uint32_t index = 0; index < kWritableModes && !settings.Modes[index].Mode.empty(); ++index) {
        if (const RM_STATUS status = writeModeOfThatName(TreeGroup{module}, settings.Modes[index]);
            status != RM_STATUS_OK)
            return status;
    }
    return RM_STATUS_OK;
}

RM_STATUS MAL_EnableLoggingOnAllModules(QunaTag controller, uint32_t traceLevel, const MalLoggingSwitches& switches)
{
    return extFatAction(controller, "EnableLoggingOnAllModules").run(withSwitches({treeDecimal(traceLevel)}, switches));
}

RM_STATUS MAL_DisableLoggingOnAllModules(QunaTag controller, const MalLoggingSwitches& switches)
{
    return extFatAction(controller, "DisableLoggingOnAllModules").run(withSwitches({}, switches));
}

RM_STATUS MAL_SetDefaultLoggingConfig(QunaTag controller)
{
    return extFatAction(controller, "SetDefaultLoggingConfiguration").run();
}

RM_STATUS MAL_RetrieveArmLog(QunaTag controller, const FileToWrite& file, std::string_view snapshotMode)
{
    const TreeAction action = extFatAction(controller, "RetrieveARMLog");
    if (!action)
        return action.status();
    // The mode must fit its slot as the name does: nothing is made for an action that cannot run.
    if (snapshotMode.size() > kMaxTreeText)
        return RM_STATUS_ERROR_ARG;
    return file.handOn([&](const PrivateName& name) {
        return action.run({name.reached(), std::string{snapshotMode}},
                          {{QUNA_CODE_NO_ARM_LOG, RM_STATUS_ERROR_NO_SUCH_ENTITY}}, RM_STATUS_ERROR_DUMP_CREATE);
    });
}

RM_STATUS MAL_RetrieveCoreDump(QunaTag controller, const FileToWrite& file, std::string_view options,
                               const std::function<void(const PrivateName& file)>& started)
{
    const TreeAction action = TreeGroup{controller}.action("RetrieveQuadrilinkCoreDump");
    if (!action)
        return action.status();
    const std::string optionSlot{options.empty() ? kOmitted : options.substr(0, kMaxTreeText)};
    // The code is the call's status, so that a success whose file cannot be moved to its name is none.
    return file.handOn([&](const PrivateName& name) {
        if (started)
            started(name);
        ActionOutcome outcome;
        const RM_STATUS status = action.run({name.reached(), optionSlot}, outcome);
        if (!outcome.ran)
            return status;
        const LastStatus& last = outcome.last;
        return static_cast<RM_STATUS>(last.fetchStatus != QUNA_SUCCESS ? last.fetchStatus : last.code);
    });
}

} // namespace rized
