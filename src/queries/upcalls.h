// What this folder needs from later ones. Each function is defined by the folder named with it.
#pragma once

#include <rized/iscsi_network.h>
#include <rized/types.h>

#include <cstdint>

namespace rized {

/// diag: RM_STATUS_OK when tests can be queued on the port. The version is written for every known port.
RM_STATUS _IntDiagAvailable(HBA_NAME port, uint32_t& version);

/// cnaconfig: the bandwidth limits of an iSCSI function.
RM_STATUS CRM_iSCSI_GetQoS(HBA_NAME function, RM_QOS_INFO& qos);

/// cnaconfig: switches the boot BIOS of an iSCSI function, for LRM_SetAdapterAttribute.
RM_STATUS CRM_iSCSI_SetBootBiosEnabled(HBA_NAME function, bool enable);

/// cnaconfig: switches SR-IOV on a NIC function, for LRM_SetAdapterAttribute.
RM_STATUS CRM_NIC_SetSRIOVEnabled(HBA_NAME function, bool enable);

/// cnaconfig: switches VEPA on a NIC function, for LRM_SetAdapterAttribute.
RM_STATUS CRM_NIC_SetVEPAState(HBA_NAME function, bool enable);

} // namespace rized
