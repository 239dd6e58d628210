// An iSCSI function (an "iSCSIPhysicalHBA" group): the port that its initiators share.
#pragma once

#include "cnatree/pci_function.h"

namespace rized {

struct MaliSCSIPhysicalProperties {
    MalPCI PCI;
    MalDriver Driver;
    MalvNIC vNIC;
    uint32_t DefaultETO = 0;
    uint32_t LDTO = 0;
    uint32_t MaxCDBLength = 0;
    uint32_t PortNumber = 0;
    MalBool iSCSIBIOSEnable = kMalFalse;
    MalPciConfigRegion PciConfigRegion{};
};

struct MalNicConfiguration {
    MalMacBytes MACAddress{};
    MalMacBytes PermanentMACAddress{};
    uint32_t ActivePort = 0;
    uint32_t MaxMTUSize = 0;
    std::string LogicalLinkStatus;
    std::string PortSpeed;
    std::string PortMaxSpeed;
};

RM_STATUS MAL_GetiSCSIPhysicalProperties(QunaTag function, MaliSCSIPhysicalProperties& properties);
RM_STATUS MAL_GetiSCSINicConfigProperties(QunaTag function, MalNicConfiguration& configuration);
RM_STATUS MAL_GetiSCSILogicalLinkStatus(QunaTag function, std::string& linkStatus);

RM_STATUS MAL_SetiSCSIPhysicalProperties(QunaTag function, MalBool iSCSIBIOSEnable);
RM_STATUS MAL_EraseConfiguration(QunaTag function);

} // namespace rized
