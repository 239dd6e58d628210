// What a controller's firmware records: its event log, failure-analysis (FAT) data, ARM log and core dump.
#pragma once

#include "base/private_directory.h"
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

// The library writes the files below itself. Given a name of the caller's, it writes into a private directory beside
// it, and the file is then moved to that name, as writeThroughPrivateName() moves it.

/// Has the library write the FAT data to a file. Clear the data only after a success. RM_STATUS_ERROR_MAL also when the
/// file cannot be made or moved to its name.
RM_STATUS MAL_GetFatData(QunaTag controller, std::string_view fileName);
RM_STATUS MAL_GetFatData(QunaTag controller, const PrivateName& file);
RM_STATUS MAL_ClearFatData(QunaTag controller);

RM_STATUS MAL_GetExtFatData(QunaTag controller, MalExtFatData& data);
/// Writes the first two mode entries.
RM_STATUS MAL_SetExtFatModule(QunaTag module, const MalExtFatModule& settings);
RM_STATUS MAL_EnableLoggingOnAllModules(QunaTag controller, uint32_t traceLevel, const MalLoggingSwitches& switches);
RM_STATUS MAL_DisableLoggingOnAllModules(QunaTag controller, const MalLoggingSwitches& switches);
RM_STATUS MAL_SetDefaultLoggingConfig(QunaTag controller);

RM_STATUS MAL_RetrieveArmLog(QunaTag controller, std::string_view fileName, std::string_view snapshotMode);
RM_STATUS MAL_RetrieveArmLog(QunaTag controller, const PrivateName& file, std::string_view snapshotMode);
/// Once the action has run, returns the library's last-status code (a QunaCode); QUNA_CODE_CANNOT_OPEN_FILE when the
/// file cannot be made or moved to its name. `options` may be empty.
RM_STATUS MAL_RetrieveCoreDump(QunaTag controller, std::string_view fileName, std::string_view options);
RM_STATUS MAL_RetrieveCoreDump(QunaTag controller, const PrivateName& file, std::string_view options);

} // namespace rized
