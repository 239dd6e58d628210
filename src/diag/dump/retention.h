// Removing dump files: the oldest to make room for a new dump, or all of an adapter's on request.
// A file that its owner may not write is never removed, and a removal that fails is not reported.
#pragma once

#include <rized/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace rized {

/// The number on the first line of the preferences file that holds `name` anywhere; nothing when there is none.
std::optional<int64_t> GetRmPreference(std::string_view name);

/// Makes room for the files of one dump of a port or adapter of that family.
void Dump_PurgeDumpFiles(const std::string& id, uint32_t family);

enum class ControllerDump { Logs, Core };

void Dump_PurgeCnaDumpFiles(const std::string& id, ControllerDump dump);

void Dump_DeleteDumpFiles(HBA_NAME port);

} // namespace rized
