// Entry points for virtual ports.
#include "wwn/vport/vports.h"
#include "api/frames.h"
#include "wwn/vport/virtual_machines.h"

using namespace rized;

RM_STATUS LRM_VPCreate(HBA_NAME port, RM_VPORT_ATTRIBUTES* attributes, const char* name)
{
    // A missing record is refused by the operation itself, after the target-mode test.
    return direct({name}, [&] { return VPCreate(port, attributes, name); });
}

RM_STATUS LRM_VPDelete(HBA_NAME port, HBA_NAME vport)
{
    return guarded([&] { return VPDelete(port, vport); });
}

RM_STATUS LRM_VPList(HBA_NAME port, RM_VPORT_LIST* list)
{
    return guarded([&] { return VPList(port, list); });
}

RM_STATUS LRM_VPListTargets(HBA_NAME port, HBA_NAME vport, HBA_FCPTARGETMAPPING* targets)
{
    return guarded([&] { return VPListTargets(port, vport, targets); });
}

RM_STATUS LRM_VPGetAttributes(HBA_NAME port, HBA_NAME vport, RM_VPORT_ATTRIBUTES* attributes)
{
    return guarded([&] { return VPGetAttributes(port, vport, attributes); });
}

RM_STATUS LRM_VPReadyStatus(HBA_NAME port, uint32_t* readyChecks, uint32_t* supported)
{
    return guarded([&] { return VPReadyStatus(port, readyChecks, supported); });
}

RM_STATUS LRM_VPAutoGenGetNext(HBA_NAME port, HBA_NAME* wwpn, HBA_NAME* wwnn)
{
    return guarded([&] { return VPAutoGenGetNext(port, wwpn, wwnn); });
}

RM_STATUS LRM_VPAutoGenCreate(HBA_NAME port, RM_VPORT_ATTRIBUTES* attributes, const char* name)
{
    return guarded([&] { return VPAutoGenCreate(port, attributes, name); });
}

RM_STATUS LRM_VPFormatTarget(HBA_NAME, HBA_NAME, void*)
{
    return RM_STATUS_ERROR_NOT_SUPPORTED;
}

RM_STATUS LRM_VPPrepareDisk(HBA_NAME, HBA_NAME, void*)
{
    return RM_STATUS_ERROR_NOT_SUPPORTED;
}

RM_STATUS LRM_VMGetHostInfo(void* host)
{
    return VMGetHostInfo(host);
}

RM_STATUS LRM_ListVM(void* machines)
{
    return ListVM(machines);
}

RM_STATUS LRM_GetVMInfo(const void* machine, void* information)
{
    return GetVMInfo(machine, information);
}

RM_STATUS LRM_GetVMFromVPort(HBA_NAME vport, void* machine)
{
    return GetVMFromVPort(vport, machine);
}

RM_STATUS LRM_GetVPortFromVM(const void* machine, HBA_NAME* vport)
{
    return GetVPortFromVM(machine, vport);
}
