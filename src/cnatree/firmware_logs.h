// What a controller's firmware records: its event log, failure-analysis (FAT) data, ARM log and core dump.
#pragma once

#include "cnatree/library_files.h"
#include "cnatree/values.h"

#include <vector>

namespace rized {

inline constexpr uint32_t kMalMaxEventLogEntries = 1024;

struct MalEventLogEntry {
    uint32_t SequenceNumber = 0;
    uint32_t TimeStamp = 0;
    std::string Severity;
    std::string Description;
    uint32_t ErrorCode = 0;
};

/// How one module logs to one destination. The setter leaves a number of kMalKeep as it is.
struct MalExtFatMode {
    std::string Mode; ///< empty: this entry, and those after it, are unused
    uint32_t PortMask = 0;
    uint32_t PCIFunctionMask = 0;
    uint32_t TraceLevel = 0;
};

inline constexpr size_t kMalMaxExtFatModes = 4;
inline constexpr size_t kMalMaxExtFatModules = 64;

struct MalExtFatModule {
    std::string ModuleString;
    std::array<MalExtFatMode, kMalMaxExtFatModes> Modes;
};

struct MalExtFatData {
    uint32_t MaxLogEntries = 0;
    uint32_t LogEntrySize = 0;
    std::string LoggingType;
    uint32_t MaxLoggingFunctions = 0;
    uint32_t MaxLoggingPorts = 0;
    std::string SupportedModes;           ///< names separated by commas
    uint32_t NumSupportedModes = 0;       ///< at most kMalMaxExtFatModes
    std::vector<MalExtFatModule> Modules; ///< the first kMalMaxExtFatModules of MAL_EnumerateExtFatModules
};

/// Passed on to the firmware in order, as "Yes" or "No".
using MalLoggingSwitches = std::array<bool, 4>;

/// Reading entry 0 refreshes the log first.
RM_STATUS MAL_GetEventLogEntry(QunaTag controller, uint32_t index, MalEventLogEntry& entry);
RM_STATUS MAL_ClearEventLog(QunaTag controller);

// The library writes the files below itself, each in a private directory beside the caller's name, once it is known
// that there is something to write and an action to write it; the file is then moved onto the caller's name.

/// Has the library write the FAT data to a file. Clear the data only after a success.
RM_STATUS MAL_GetFatData(QunaTag controller, const FileToWrite& file);
RM_STATUS MAL_ClearFatData(QunaTag controller);

RM_STATUS MAL_GetExtFatData(QunaTag controller, MalExtFatData& data);
/// Writes the first two mode entries.
RM_STATUS MAL_SetExtFatModule(QunaTag module, const MalExtFatModule& settings);
RM_STATUS MAL_EnableLoggingOnAllModules(QunaTag controller, uint32_t traceLevel, const MalLoggingSwitches& switches);
RM_STATUS MAL_DisableLoggingOnAllModules(QunaTag controller, const MalLoggingSwitches& switches);
RM_STATUS MAL_SetDefaultLoggingConfig(QunaTag controller);

RM_STATUS MAL_RetrieveArmLog(QunaTag controller, const FileToWrite& file, std::string_view snapshotMode);
/// Once the action has run, returns the library's last-status code (a QunaCode), or the file's `cannotCreate` for a
/// code of 0 whose file cannot be moved to its name. `options` may be empty. `started`, if given, learns the name under
/// which the file is written meanwhile.
RM_STATUS MAL_RetrieveCoreDump(QunaTag controller, const FileToWrite& file, std::string_view options,
                               const std::function<void(const PrivateName& file)>& started = {});

} // namespace rized
