// The SR-IOV virtual functions of a NIC function.
#pragma once

#include <rized/nic.h>

namespace rized {

RM_STATUS CRM_GetNicSriovVfAddrList(HBA_NAME function, RM_SRIOV_VF_ADDR_LIST& list);
RM_STATUS CRM_GetNicSriovVfProps(HBA_NAME function, HBA_NAME virtualFunction, RM_SRIOV_VF_PROPS& properties);

} // namespace rized
