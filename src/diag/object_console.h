// The maintenance console for the flash objects of Brisko adapters. All that it has to say goes to standard output.
#pragma once

#include <rized/status.h>
#include <rized/types.h>

#include <string>

namespace rized {

/// `command` is one of RM_BRISKO_TEST_*.
RM_STATUS CRM_BriskoTest(HBA_NAME port, uint32_t command, const std::string& objectName, const std::string& fileName);

} // namespace rized
