// The entry points for boot-from-SAN parameters.
#include <rized/boot_params.h>

#include "access/boot/operations.h"
#include "api/frames.h"

using namespace rized;

RM_STATUS LRM_GetBootParamsX86(HBA_NAME port, BootParamsX86* params)
{
    return onAnyBoard(port, [&](int board) { return CRM_GetBootParamsX86(board, params); });
}

RM_STATUS LRM_GetBootParamsEFI(HBA_NAME port, BootParamsEFI* params)
{
    return onAnyBoard(port, [&](int board) { return CRM_GetBootParamsEFI(board, params); });
}

RM_STATUS LRM_GetBootParamsOB(HBA_NAME port, BootParamsOB* params)
{
    return onAnyBoard(port, [&](int board) { return CRM_GetBootParamsOB(board, params); });
}

RM_STATUS LRM_SetBootParamsX86(HBA_NAME port, const BootParamsX86* params)
{
    return onAnyBoard(port, [&](int board) { return CRM_SetBootParamsX86(board, params); });
}

RM_STATUS LRM_SetBootParamsEFI(HBA_NAME port, const BootParamsEFI* params)
{
    return onAnyBoard(port, [&](int board) { return CRM_SetBootParamsEFI(board, params); });
}

RM_STATUS LRM_SetBootParamsOB(HBA_NAME port, const BootParamsOB* params)
{
    return onAnyBoard(port, [&](int board) { return CRM_SetBootParamsOB(board, params); });
}
