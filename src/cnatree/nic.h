// A NIC function (a "NICPhysicalHBA" group) and its SR-IOV virtual functions.
#pragma once

#include "cnatree/pci_function.h"

#include <optional>

namespace rized {

struct MalCim {
    MalIPv4Bytes IPv4Address{};
    MalIPv4Bytes SubnetMask{};
    MalIPv4Bytes GateWay{};
    MalIPv6Address IPv6Address;
    MalIPv6Address IPV6Gateway;
    std::string AddressOrigin;
    std::string IPProtocolEndPointName;
    std::string IPProtocolIfType;
    std::string Capabilities;
    std::string EnabledCapabilities;
    std::string LinkTechnology;
    std::string ProtocolIfType;
};

struct MalNetworkBootConfiguration {
    std::string AvailableNetworkBootMethods;
    std::string NetworkBootMethod;
    MalBool NetworkBootState = kMalFalse; ///< kMalUnknown: this function may not boot
};

struct MalNicPhysicalProperties {
    MalPCI PCI;
    MalMacBytes MACAddress{};
    MalMacBytes PermanentMACAddress{};
    MalDriver Driver;
    MalCim CIM;
    MalvNIC vNIC;
    MalNetworkBootConfiguration NetworkBootConfiguration;
    uint32_t PortNumber = 0;
    uint32_t MinBitsPerSecond = 0;
    uint32_t MaxBitsPerSecond = 0;
    uint32_t MaxMTUSize = 0;
    uint32_t MTUSize = 0;
    std::string IfName;
    std::string LogicalLinkStatus;
    MalPciConfigRegion PciConfigRegion{};
    std::string PortSpeed;
    MalBool SRIOVState = kMalFalse;
    MalBool VEPAState = kMalFalse;
    MalBool IsVF = kMalFalse;
    MalBool IsRoCEEnabled = kMalFalse;
};

/// As constructed, it changes nothing.
struct MalNicPhysicalSettings {
    uint32_t MaxBitsPerSecond = kMalKeep;
    MalMacBytes MacAddress{};
    MalBool SRIOVState = kMalKeep;
    MalBool VEPAState = kMalKeep;
};

struct MalNicSriovVfProps {
    uint32_t VLANID = 0;
    std::string LinkStatus;
    uint32_t TxRate = 0;
};

/// The function's own properties, without its subgroups. Never fails.
RM_STATUS MAL_GetGroup_NicPhysicalHBA(QunaTag nic, MalNicPhysicalProperties& properties);
RM_STATUS MAL_GetGroup_Cim(QunaTag nic, MalCim& cim);
RM_STATUS MAL_GetGroup_NetworkBootConfiguration(QunaTag nic, MalNetworkBootConfiguration& boot);

/// Never fails: what cannot be read is left at its fallback.
RM_STATUS MAL_GetNicPhysicalProperties(QunaTag nic, MalNicPhysicalProperties& properties);
/// The function's own properties and its PCI identity.
RM_STATUS MAL_GetNicPhysicalPropertiesForDiscovery(QunaTag nic, MalNicPhysicalProperties& properties);
RM_STATUS MAL_GetLogicalLinkStatus(QunaTag nic, std::string& linkStatus);

RM_STATUS MAL_SetNicPhysicalProperties(QunaTag nic, const MalNicPhysicalSettings& settings);
RM_STATUS MAL_SetNetbootParams(QunaTag nic, std::optional<std::string_view> bootMethod, bool enable);

/// The addresses of the virtual functions; none after a failure.
RM_STATUS MAL_EnumNIC_SRIOV_VFs(QunaTag nic, std::vector<MalMacBytes>& addresses);
RM_STATUS MAL_GetNICLogicalHbaTag(QunaTag nic, const MalMacBytes& address, QunaTag& virtualFunction);
RM_STATUS MAL_GetNIC_SRIOV_VFProps(QunaTag nic, const MalMacBytes& address, MalNicSriovVfProps& properties);

} // namespace rized
