// Reading the function's properties, its NIC configuration and link, and setting its BIOS switch or erasing it.
#include "cnatree/iscsi/function.h"

#include "cnatree/properties.h"

namespace rized {
namespace {

TreeGroup nicConfigurationOf(QunaTag function)
{
    return TreeGroup{function}.group("Network").group("NICConfiguration");
}

RM_STATUS MAL_GetGroup_iSCSIPhysicalHBA(QunaTag function, MaliSCSIPhysicalProperties& properties)
{
    return TableReader{TreeGroup{function}}
        .switches({{"iSCSIBIOSEnable", properties.iSCSIBIOSEnable}})
        .decimals({
            {"DefaultETO", properties.DefaultETO},
            {"LDTO", properties.LDTO},
            {"MaxCDBLength", properties.MaxCDBLength},
            {"PortNumber", properties.PortNumber},
        })
        .status();
}

} // namespace

RM_STATUS MAL_GetiSCSIPhysicalProperties(QunaTag function, MaliSCSIPhysicalProperties& properties)
{
    RM_STATUS status = MAL_GetGroup_iSCSIPhysicalHBA(function, properties);
    if (status == RM_STATUS_OK)
        status = MAL_GetGroup_Driver(function, properties.Driver);
    if (status == RM_STATUS_OK)
        status = MAL_GetGroup_PCI(function, properties.PCI);
    if (status != RM_STATUS_OK)
        return status;

    properties.vNIC.vNICEnabled = kMalFalse;
    if (const TreeGroup nic = nicConfigurationOf(function))
        MAL_GetGroup_vNIC(nic.tag(), properties.vNIC);
    return MAL_Dump_PciConfigRegion(function, kDumpIscsiPciConfig, properties.PciConfigRegion);
}

RM_STATUS MAL_GetiSCSINicConfigProperties(QunaTag function, MalNicConfiguration& configuration)
{
    const TreeGroup group = nicConfigurationOf(function);
    if (!group)
        return group.status();

    const MalPropertyRows<std::string> texts = {
        {"LogicalLinkStatus", configuration.LogicalLinkStatus, 32},
        {"PortMaxSpeed", configuration.PortMaxSpeed, 36},
        {"PortSpeed", configuration.PortSpeed, 32},
    };
    MAL_GetStringProperties(group, texts); // each of them has a fallback
    const RM_STATUS numbers = MAL_GetIntProperties(
        group, {{"ActivePort", configuration.ActivePort}, {"MaxMTUSize", configuration.MaxMTUSize}});
    const RM_STATUS addresses = readMacAddresses(group, configuration.MACAddress, configuration.PermanentMACAddress);
    return numbers != RM_STATUS_OK ? numbers : addresses;
}

RM_STATUS MAL_GetiSCSILogicalLinkStatus(QunaTag function, std::string& linkStatus)
{
    return readLogicalLinkStatus(nicConfigurationOf(function), linkStatus);
}

RM_STATUS MAL_SetiSCSIPhysicalProperties(QunaTag function, MalBool iSCSIBIOSEnable)
{
    return writeSwitch(TreeGroup{function}, {"iSCSIBIOSEnable", iSCSIBIOSEnable, kYesNo});
}

RM_STATUS MAL_EraseConfiguration(QunaTag function)
{
    return TreeGroup{function}.action("EraseConfiguration").run({kOmitted});
}

} // namespace rized
