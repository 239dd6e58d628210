// The dumps that converged controllers keep themselves. The management library writes the files; here they are named.
// <rized/dumps.h> lists the statuses.
#pragma once

#include <rized/cna_tree.h>
#include <rized/status.h>
#include <rized/types.h>

#include <string_view>

namespace rized {

/// The FAT data and the firmware log of every controller that has FAT data.
void Dump_Istrelmoors();

RM_STATUS Dump_GenerateFATDump(HBA_NAME port);
RM_STATUS Dump_GenerateEfdDump(HBA_NAME port, uint32_t snapshotMode);

/// RM_STATUS_ERROR_NOT_TAVRIN_PORT for a name that the model does not know, as those of a dead controller.
RM_STATUS Dump_GenerateCoreDump(HBA_NAME port, std::string_view options);

/// The core dump of the dead controller that has a NIC function with the address in bytes 0-5 of `name`.
RM_STATUS Dump_RetrieveCoreFromDeadBoard(HBA_NAME name, std::string_view options);

RM_STATUS Dump_RetrieveCoreDump(QunaTag controller, std::string_view options);

} // namespace rized
