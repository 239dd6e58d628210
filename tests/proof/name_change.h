// A change of a port's names that waits for the reboot, which stores it in the name state file meanwhile.
#pragma once

#include <rized/rized.h>

namespace rized::test {

// Repeats the change while the name manager answers that it is still starting or busy with one, and gives the first
// other answer.
RM_STATUS changeNamesForReboot(HBA_NAME port, HBA_NAME wwpn, HBA_NAME wwnn);

} // namespace rized::test
