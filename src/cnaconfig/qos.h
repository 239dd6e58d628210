// Bandwidth limits, for whichever kind of converged function has them.
#pragma once

#include <rized/iscsi_network.h>

namespace rized {

RM_STATUS CRM_GetQoS(HBA_NAME port, RM_QOS_INFO& qos);
RM_STATUS CRM_SetQoS(HBA_NAME port, const RM_QOS_INFO& qos);

RM_STATUS CRM_NIC_GetQoS(HBA_NAME function, RM_QOS_INFO& qos);
RM_STATUS CRM_NIC_SetQoS(HBA_NAME function, const RM_QOS_INFO& qos);

} // namespace rized
