// Reading the PCI, driver and vNIC groups, the MAC addresses and logical link, and dumping PCI configuration space.
#include "cnatree/pci_function.h"

#include "cnatree/properties.h"

#include <algorithm>

namespace rized {

RM_STATUS MAL_GetGroup_PCI(QunaTag function, MalPCI& pci)
{
    return TableReader{TreeGroup{function}.group("PCI")}
        .hex({
            {"BusNumber", pci.BusNumber},
            {"DeviceID", pci.DeviceID},
            {"DeviceNumber", pci.DeviceNumber},
            {"FunctionNumber", pci.FunctionNumber},
            {"SubsysDeviceID", pci.SubsysDeviceID},
            {"SubsysVendorID", pci.SubsysVendorID},
            {"VendorID", pci.VendorID},
        })
        .status();
}

RM_STATUS MAL_GetGroup_Driver(QunaTag function, MalDriver& driver)
{
    return TableReader{TreeGroup{function}.group("Driver")}
        .texts({{"DriverName", driver.DriverName, 32}, {"DriverVersion", driver.DriverVersion, 32}})
        .status();
}

RM_STATUS MAL_GetGroup_vNIC(QunaTag parent, MalvNIC& vNIC)
{
    vNIC = {};
    TableReader reader{TreeGroup{parent}.group("vNIC")};
    reader.switches({{"vNICEnabled", vNIC.vNICEnabled}});
    if (vNIC.vNICEnabled != kMalFalse) {
        reader.texts({{"vNICName", vNIC.vNICName, 32}});
        reader.decimals({
            {"OuterVLANID", vNIC.OuterVLANID},
            {"MinBandwidth", vNIC.MinBandwidth},
            {"MaxBandwidth", vNIC.MaxBandwidth},
        });
    }
    return reader.status();
}

RM_STATUS MAL_Dump_PciConfigRegion(QunaTag function, std::string_view action, MalPciConfigRegion& region)
{
    // The bytes come back in the last-status text, which has no room for the whole region.
    constexpr uint32_t kBlockSize = 64;
    const TreeAction dump = TreeGroup{function}.group("PCI").action(action);
    for (uint32_t offset = 0; offset < region.size(); offset += kBlockSize) {
        std::vector<uint32_t> bytes;
        if (const RM_STATUS status = runDump(dump, {treeDecimal(offset), treeDecimal(kBlockSize)}, bytes);
            status != RM_STATUS_OK)
            return status;
        for (size_t index = 0; index < std::min<size_t>(bytes.size(), kBlockSize); ++index)
            region[offset + index] = static_cast<uint8_t>(bytes[index]);
    }
    return RM_STATUS_OK;
}

RM_STATUS readMacAddresses(const TreeGroup& group, MalMacBytes& current, MalMacBytes& permanent)
{
    const RM_STATUS currentStatus = MAL_GetMacAddrProperties(group, {{"MACAddress", current}});
    const RM_STATUS permanentStatus = MAL_GetMacAddrProperties(group, {{"PermanentMACAddress", permanent}});
    if (permanentStatus == RM_STATUS_OK || currentStatus != RM_STATUS_OK)
        return permanentStatus;
    permanent = current;
    return RM_STATUS_OK;
}

RM_STATUS readLogicalLinkStatus(const TreeGroup& group, std::string& linkStatus)
{
    QunaTag property = 0;
    if (const RM_STATUS status = group.findProperty("LogicalLinkStatus", property); status != RM_STATUS_OK)
        return status;
    const RM_STATUS status = MAL_get_property_val(group.tag(), property, linkStatus);
    if (status != RM_STATUS_OK)
        linkStatus = "n/a";
    return status;
}

} // namespace rized
