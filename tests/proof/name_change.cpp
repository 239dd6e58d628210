// A change of a port's names that waits for the reboot.
#include "proof/name_change.h"

#include "support/clock.h"

#include <gtest/gtest.h>

namespace rized::test {

RM_STATUS changeNamesForReboot(HBA_NAME port, HBA_NAME wwpn, HBA_NAME wwnn)
{
    RM_STATUS status = RM_STATUS_OK;
    RM_WWN_STATUS detail = 0;
    EXPECT_TRUE(eventually([&] {
        status = LRM_ChangeWWN(port, wwpn, wwnn, RM_WWN_CHANGE_NON_VOLATILE, &detail);
        return status != RM_STATUS_ERROR_WWN_MGMT_IN_PROGRESS;
    }));
    return status;
}

} // namespace rized::test
