// Reading and setting a NIC function's properties and network boot, and finding its virtual functions by MAC address.
#include "cnatree/nic.h"

#include "cnatree/properties.h"

namespace rized {
namespace {

constexpr std::string_view kVirtualFunction = "NICLogicalHBA";

} // namespace

RM_STATUS MAL_GetGroup_NicPhysicalHBA(QunaTag nic, MalNicPhysicalProperties& properties)
{
    const MalPropertyRows<std::string> texts = {
        {"IfName", properties.IfName, 32},
        {"LogicalLinkStatus", properties.LogicalLinkStatus, 32},
        {"PortSpeed", properties.PortSpeed, 32},
    };
    const MalPropertyRows<uint32_t> numbers = {
        {"MinBitsPerSecond", properties.MinBitsPerSecond},
        {"MaxBitsPerSecond", properties.MaxBitsPerSecond},
        {"MTUSize", properties.MTUSize},
        {"PortNumber", properties.PortNumber},
        {"MaxMTUSize", properties.MaxMTUSize},
    };
    const MalPropertyRows<MalBool> switches = {
        {"VEPAState", properties.VEPAState},
        {"SRIOVState", properties.SRIOVState},
        {"IsVF", properties.IsVF},
        {"IsRoCEEnabled", properties.IsRoCEEnabled},
    };

    const TreeGroup group{nic};
    if (MAL_GetStringProperties(group, texts) != RM_STATUS_OK && properties.LogicalLinkStatus.empty())
        properties.LogicalLinkStatus = "n/a";
    MAL_GetIntProperties(group, numbers);
    readMacAddresses(group, properties.MACAddress, properties.PermanentMACAddress);
    MAL_GetBoolProperties(group, switches);
    return RM_STATUS_OK;
}

RM_STATUS MAL_GetGroup_Cim(QunaTag nic, MalCim& cim)
{
    const TreeGroup group = TreeGroup{nic}.group("CIM");
    // The texts are optional, so their reader's status is dropped.
    TableReader{group}.texts({
        {"Capabilities", cim.Capabilities},
        {"EnabledCapabilities", cim.EnabledCapabilities},
        {"LinkTechnology", cim.LinkTechnology},
        {"ProtocolIfType", cim.ProtocolIfType},
        {"AddressOrigin", cim.AddressOrigin},
        {"IPProtocolEndPointName", cim.IPProtocolEndPointName},
        {"IPProtocolIfType", cim.IPProtocolIfType},
    });
    return TableReader{group}
        .ipv4({{"IPv4Address", cim.IPv4Address}, {"SubnetMask", cim.SubnetMask}, {"GateWay", cim.GateWay}})
        .ipv6({{"IPv6Address", cim.IPv6Address}, {"IPV6Gateway", cim.IPV6Gateway}})
        .status();
}

RM_STATUS MAL_GetGroup_NetworkBootConfiguration(QunaTag nic, MalNetworkBootConfiguration& boot)
{
    // The rows are read even without the group: callers rely on the state being unknown then.
    const TreeGroup group = TreeGroup{nic}.group("NetworkBootConfiguration");
    const MalPropertyRows<std::string> texts = {
        {"AvailableNetworkBootMethods", boot.AvailableNetworkBootMethods, 128},
        {"NetworkBootMethod", boot.NetworkBootMethod, 16},
    };
    MAL_GetBoolProperties(group, {{"NetworkBootState", boot.NetworkBootState}});
    return MAL_GetStringProperties(group, texts);
}

RM_STATUS MAL_GetNicPhysicalProperties(QunaTag nic, MalNicPhysicalProperties& properties)
{
    MAL_GetGroup_NicPhysicalHBA(nic, properties);
    MAL_GetGroup_Cim(nic, properties.CIM);
    MAL_GetGroup_Driver(nic, properties.Driver);
    MAL_GetGroup_PCI(nic, properties.PCI);
    if (MAL_GetGroup_vNIC(nic, properties.vNIC) != RM_STATUS_OK)
        properties.vNIC.vNICEnabled = kMalFalse;
    MAL_GetGroup_NetworkBootConfiguration(nic, properties.NetworkBootConfiguration);
    MAL_Dump_PciConfigRegion(nic, kDumpNicPciConfig, properties.PciConfigRegion);
    return RM_STATUS_OK;
}

RM_STATUS MAL_GetNicPhysicalPropertiesForDiscovery(QunaTag nic, MalNicPhysicalProperties& properties)
{
    MAL_GetGroup_NicPhysicalHBA(nic, properties);
    return MAL_GetGroup_PCI(nic, properties.PCI);
}

RM_STATUS MAL_GetLogicalLinkStatus(QunaTag nic, std::string& linkStatus)
{
    return readLogicalLinkStatus(TreeGroup{nic}, linkStatus);
}

RM_STATUS MAL_SetNicPhysicalProperties(QunaTag nic, const MalNicPhysicalSettings& settings)
{
    const TreeGroup group{nic};
    RM_STATUS status = RM_STATUS_OK;
    if (settings.MaxBitsPerSecond != kMalKeep)
        status = group.write("MaxBitsPerSecond", treeDecimal(settings.MaxBitsPerSecond));
    if (status == RM_STATUS_OK)
        status = writeSwitches(group, {{"SRIOVState", settings.SRIOVState, kEnabledDisabled},
                                       {"VEPAState", settings.VEPAState, kEnabledDisabled}});
    if (status == RM_STATUS_OK && isNewMacAddress(settings.MacAddress))
        status = group.write("MacAddress", treeText(settings.MacAddress));
    return status;
}

RM_STATUS MAL_SetNetbootParams(QunaTag nic, std::optional<std::string_view> bootMethod, bool enable)
{
    const TreeAction action = TreeGroup{nic}.group("NetworkBootConfiguration").action("SetNetworkBoot");
    return action.run({enable ? "Enabled" : "Disabled", std::string{bootMethod.value_or(kOmitted)}},
                      {{QUNA_CODE_OK, RM_STATUS_OK}});
}

RM_STATUS MAL_EnumNIC_SRIOV_VFs(QunaTag nic, std::vector<MalMacBytes>& addresses)
{
    const RM_STATUS status =
        readInstances(TreeGroup{nic}, kVirtualFunction, addresses, [](QunaTag tag, MalMacBytes& address) {
            return MAL_GetMacAddrProperties(TreeGroup{tag}, {{"MACAddress", address}});
        });
    if (status != RM_STATUS_OK)
        addresses.clear();
    return status;
}

RM_STATUS MAL_GetNICLogicalHbaTag(QunaTag nic, const MalMacBytes& address, QunaTag& virtualFunction)
{
    virtualFunction = 0;
    const TreeGroup group{nic};
    std::vector<uint32_t> instances;
    if (const RM_STATUS status = group.instanceNumbers(kVirtualFunction, instances); status != RM_STATUS_OK)
        return status;

    for (const uint32_t instance : instances) {
        const TreeGroup candidate = group.group(kVirtualFunction, instance);
        MalMacBytes found{};
        if (TableReader{candidate}.macs({{"MACAddress", found}}).status() == RM_STATUS_OK && found == address) {
            virtualFunction = candidate.tag();
            return RM_STATUS_OK;
        }
    }
    return RM_STATUS_ERROR_VF_NOT_FOUND;
}

RM_STATUS MAL_GetNIC_SRIOV_VFProps(QunaTag nic, const MalMacBytes& address, MalNicSriovVfProps& properties)
{
    QunaTag tag = 0;
    if (const RM_STATUS status = MAL_GetNICLogicalHbaTag(nic, address, tag); status != RM_STATUS_OK)
        return status;

    const TreeGroup group{tag};
    if (MAL_GetStringProperties(group, {{"LinkStatus", properties.LinkStatus, 32}}) != RM_STATUS_OK)
        properties.LinkStatus = "Unknown";
    const RM_STATUS status =
        MAL_GetIntProperties(group, {{"VLANID", properties.VLANID}, {"TxRate", properties.TxRate}});
    if (status != RM_STATUS_OK) {
        properties.VLANID = UINT32_MAX;
        properties.TxRate = 0;
    }
    return status;
}

} // namespace rized
