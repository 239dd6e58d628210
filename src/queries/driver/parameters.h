// Listing and changing driver parameters in whichever layout the port's driver has.
//
// <rized/driver_params.h> lists the statuses. A driver type that has no such operation gives RM_STATUS_ERROR.
#pragma once

#include "queries/driver/running_driver.h"

namespace rized {

// The caller gets a list of its own, so it needs no lock; gDriverParamsBuf1 receives a copy.

RM_STATUS GetDriverParams(HBA_NAME port, DriverParamList& list);
RM_STATUS GetDriverParamsGlobal(HBA_NAME port, DriverParamList& list);

RM_STATUS SetDriverParam(HBA_NAME port, std::string_view assignment, uint32_t flags);

} // namespace rized
