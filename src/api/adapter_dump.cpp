// The entry point of the maintenance command.
#include <rized/adapter_dump.h>

#include "access/maintenance_dump.h"
#include "api/frames.h"

using namespace rized;

RM_STATUS LRM_SecretCommand(HBA_NAME port, uint32_t command, uint32_t dumpType, uint32_t where, uint32_t words)
{
    return onAnyBoard(port, [&](int board) { return CRM_SecretCommand(board, command, dumpType, where, words); });
}
