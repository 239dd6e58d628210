// The console's reports on a controller.
#include "base/text.h"
#include "cnatree/channels.h"
#include "cnatree/console/handlers.h"
#include "cnatree/console/layout.h"
#include "cnatree/controller.h"
#include "cnatree/firmware_logs.h"
#include "frame/log.h"

namespace rized {

RM_STATUS MALTST_GetWavebreakerProp(const ConsoleArguments& arguments)
{
    MalWQProperties controller;
    if (const RM_STATUS status = MAL_GetWQProperties(arguments.tag(), controller); status != RM_STATUS_OK)
        return status;

    const ReportFields base{
        {"ActiveFirmwareVer", controller.ActiveFirmwareVersion},
        {"BIOSVersion", controller.BIOSVersion},
        {"BootCodeVersion", controller.BootCodeVersion},
        {"Capabilities", controller.Capabilities},
        {"ControllerStatus", controller.ControllerStatus},
        {"Description", controller.Description},
        {"FirmwareStatus", controller.FirmwareStatus},
        {"FirmwareVerOnFlash", controller.FirmwareVersionOnFlash},
        {"Manufacturer", controller.Manufacturer},
        {"ModelNumber", controller.ModelNumber},
        {"OEMSerialNumber", controller.OEMSerialNumber},
        {"OnDieTemperature", controller.WavebreakerOnDieTemperature},
    };
    const ReportFields oem{
        {"TavrinSerialNumber", controller.TavrinSerialNumber},
        {"PersonalityMgmtWrd", formatText("%x", controller.PersonalityManagementWord)},
        {"SerialNumber", controller.SerialNumber},
    };
    const ReportFields cim{
        {"ControllerType", controller.ControllerType},
        {"MaxSuppController", controller.MaxSupportedController},
        {"PortControllerName", controller.PortControllerName},
        {"ProtocolSupported", controller.ProtocolSupported},
    };
    printHeading("Wave Breaker Properties");
    printSection("Base Properties", base);
    printSection("FAT Properties", {{"FATDataValid", controller.FATDataValid}});
    printSection("OEM Properties", oem);
    printSection("NICCIM Properties", cim);
    return RM_STATUS_OK;
}

// The tree does not say how long the log is, so listing all of it ends with the failure of the first missing entry.
RM_STATUS MALTST_GetEventLog(const ConsoleArguments& arguments)
{
    printHeading("Event Log");
    for (uint32_t index = 0; index < kMalMaxEventLogEntries; ++index) {
        if (!arguments.selects(index))
            continue;
        MalEventLogEntry entry;
        if (const RM_STATUS status = MAL_GetEventLogEntry(arguments.tag(), index, entry); status != RM_STATUS_OK)
            return status;
        const ReportFields fields{
            {"SequenceNumber", entry.SequenceNumber}, {"TimeStamp", entry.TimeStamp}, {"Severity", entry.Severity},
            {"Description", entry.Description},       {"ErrorCode", entry.ErrorCode},
        };
        printSection(formatText("Entry = %u", index), fields);
    }
    return arguments.selectsAll() || arguments.number(2) < kMalMaxEventLogEntries ? RM_STATUS_OK : RM_STATUS_ERROR_ARG;
}

RM_STATUS MALTST_GetAdapterPersonalityInfo(const ConsoleArguments& arguments)
{
    MalAdapterPersonalityInfo info;
    if (const RM_STATUS status = MAL_GetAdapterPersonalityInfo(arguments.tag(), info); status != RM_STATUS_OK)
        return status;

    const auto& available = info.AvailablePersonalities;
    printHeading("Adapter Personality Information");
    rm_printf("  Current Personality          = %s\n", info.CurrentPersonality.c_str());
    rm_printf("  Configured Personality       = %s\n", info.ConfiguredPersonality.c_str());
    rm_printf("  # of Available Personalities = %zu\n\n", available.size());
    rm_printf("  Available Personalities:\n");
    for (size_t index = 0; index < available.size(); ++index)
        rm_printf("    Available Personality[%zu] = %s\n", index, available[index].c_str());
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetExtFatData(const ConsoleArguments& arguments)
{
    MalExtFatData data;
    if (const RM_STATUS status = MAL_GetExtFatData(arguments.tag(), data); status != RM_STATUS_OK)
        return status;

    rm_printf("LogEntrySize:        %d.\n", data.LogEntrySize);
    rm_printf("LoggingType:         %s\n", data.LoggingType.c_str());
    rm_printf("MaxLogEntries:       %d.\n", data.MaxLogEntries);
    rm_printf("MaxLoggingFunctions: %d.\n", data.MaxLoggingFunctions);
    rm_printf("MaxLoggingPorts:     %d.\n", data.MaxLoggingPorts);
    rm_printf("SupportedModes:      %s\n", data.SupportedModes.c_str());
    rm_printf("NumSupportedModes:   %d\n", data.NumSupportedModes);
    rm_printf("NumSupportedModules: %zu\n\n", data.Modules.size());
    for (const MalExtFatModule& entry : data.Modules) {
        rm_printf("ModuleString: %s\n", entry.ModuleString.c_str());
        for (const MalExtFatMode& mode : std::span{entry.Modes}.first(data.NumSupportedModes))
            rm_printf("Mode: %s,\tPortMask: 0x%X, FuncMask: 0x%X, TrcLev: %d.\n", mode.Mode.c_str(), mode.PortMask,
                      mode.PCIFunctionMask, mode.TraceLevel);
    }
    return RM_STATUS_OK;
}

RM_STATUS MALTST_CM_GetChannelMgmtCnaInfo(const ConsoleArguments& arguments)
{
    MalChannelMgmtCnaInfo info;
    if (const RM_STATUS status = MAL_GetChannelMgmtCnaInfo(arguments.tag(), info); status != RM_STATUS_OK)
        return status;

    const ReportFields fields{
        {"CurrentManagementType", info.CurrentManagementType},
        {"ConfiguredManagementType", info.ConfiguredManagementType},
        {"SupportedMCTypes", info.SupportedMCTypes},
    };
    printHeading("Channel Management CNA Properties", fields);
    return RM_STATUS_OK;
}

} // namespace rized
