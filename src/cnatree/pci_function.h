// The groups that NIC and iSCSI functions have in common.
#pragma once

#include "cnatree/tree_group.h"
#include "cnatree/values.h"

namespace rized {

struct MalPCI {
    uint32_t VendorID = 0;
    uint32_t DeviceID = 0;
    uint32_t SubsysDeviceID = 0;
    uint32_t SubsysVendorID = 0;
    uint32_t BusNumber = 0;
    uint32_t DeviceNumber = 0;
    uint32_t FunctionNumber = 0;
};

struct MalDriver {
    std::string DriverName;
    std::string DriverVersion;
};

struct MalvNIC {
    MalBool vNICEnabled = kMalFalse;
    std::string vNICName;
    uint32_t OuterVLANID = 0;
    uint32_t MinBandwidth = 0;
    uint32_t MaxBandwidth = 0;
};

using MalPciConfigRegion = std::array<uint8_t, 256>;

inline constexpr std::string_view kDumpNicPciConfig = "DumpNICPCIConfigRegion";
inline constexpr std::string_view kDumpIscsiPciConfig = "DumpiSCSIPCIConfigRegion";

RM_STATUS MAL_GetGroup_PCI(QunaTag function, MalPCI& pci);
RM_STATUS MAL_GetGroup_Driver(QunaTag function, MalDriver& driver);
/// `parent` is a NIC function or the "NICConfiguration" group of an iSCSI function.
RM_STATUS MAL_GetGroup_vNIC(QunaTag parent, MalvNIC& vNIC);

/// `action` is one of the two names above. Bytes that the library does not give are untouched.
RM_STATUS MAL_Dump_PciConfigRegion(QunaTag function, std::string_view action, MalPciConfigRegion& region);

/// Reads both addresses; a permanent one that cannot be read is taken to be the current one.
RM_STATUS readMacAddresses(const TreeGroup& group, MalMacBytes& current, MalMacBytes& permanent);

/// Reads "LogicalLinkStatus", which becomes "n/a" if it exists but cannot be read.
RM_STATUS readLogicalLinkStatus(const TreeGroup& group, std::string& linkStatus);

} // namespace rized
