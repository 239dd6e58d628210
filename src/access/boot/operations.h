// Reading and writing a port's boot parameters; see <rized/boot_params.h>. No semaphore is held when they are called.
#pragma once

#include <rized/boot_params.h>

namespace rized {

/// With a null record these print the raw regions.
RM_STATUS CRM_GetBootParamsX86(uint32_t board, BootParamsX86* params);
RM_STATUS CRM_GetBootParamsEFI(uint32_t board, BootParamsEFI* params);
RM_STATUS CRM_GetBootParamsOB(uint32_t board, BootParamsOB* params);

/// With a null record these make the regions empty.
RM_STATUS CRM_SetBootParamsX86(uint32_t board, const BootParamsX86* params);
RM_STATUS CRM_SetBootParamsEFI(uint32_t board, const BootParamsEFI* params);
RM_STATUS CRM_SetBootParamsOB(uint32_t board, const BootParamsOB* params);

} // namespace rized
