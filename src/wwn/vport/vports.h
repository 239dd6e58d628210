// NPIV virtual ports. <rized/vports.h> describes the operations; a null pointer is theirs to refuse.
#pragma once

#include <rized/vports.h>

namespace rized {

RM_STATUS VPCreate(HBA_NAME port, RM_VPORT_ATTRIBUTES* attributes, const char* name);
RM_STATUS VPDelete(HBA_NAME port, HBA_NAME vport);
RM_STATUS VPGetAttributes(HBA_NAME port, HBA_NAME vport, RM_VPORT_ATTRIBUTES* attributes);
RM_STATUS VPReadyStatus(HBA_NAME port, uint32_t* readyChecks, uint32_t* supported);

RM_STATUS VPList(HBA_NAME port, RM_VPORT_LIST* list);
RM_STATUS VPListTargets(HBA_NAME port, HBA_NAME vport, HBA_FCPTARGETMAPPING* targets);

/// Seeds the board's generated names from its factory node name, and starts their counter at 1.
RM_STATUS VPAutoGenRegionInitialize(uint32_t board);
RM_STATUS VPAutoGenGetNext(HBA_NAME port, HBA_NAME* wwpn, HBA_NAME* wwnn);
RM_STATUS VPAutoGenCreate(HBA_NAME port, RM_VPORT_ATTRIBUTES* attributes, const char* name);

/// Reverses the bytes within each half of the name, if there is one.
void SwapWWN(HBA_NAME* name);

} // namespace rized
