// The entry points that switch boot code and set network-boot parameters.
#include "access/boot_bios.h"
#include "api/frames.h"
#include "cnaconfig/nic/settings.h"

#include <rized/boot_bios.h>

using namespace rized;

RM_STATUS LRM_SetBootBiosState(HBA_NAME port, uint32_t enable)
{
    return guarded([&] {
        return IsTargetModeUsingWWN(port) ? RM_STATUS_ERROR_TARGET_MODE : SetBootBiosState(port, (enable & 1U) != 0);
    });
}

RM_STATUS LRM_SetNetbootParams(HBA_NAME function, uint32_t enable, const char* parameters)
{
    return direct({parameters}, [&] { return SetNetbootParams(function, enable, parameters); });
}
