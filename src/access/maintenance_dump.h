// The maintenance command that prints raw adapter data on standard output. See LRM_SecretCommand.
#pragma once

#include <rized/types.h>

namespace rized {

RM_STATUS CRM_SecretCommand(uint32_t board, uint32_t command, uint32_t dumpType, uint32_t where, uint32_t words);
RM_STATUS BFS_SecretCommandDump(uint32_t board, uint32_t dumpType, uint32_t where, uint32_t words);
RM_STATUS BFS_SecretCommandDumpCfg(uint32_t board);

} // namespace rized
