// The console's reports on NIC and iSCSI functions, and on their tables of addresses.
#include "base/text.h"
#include "cnatree/console/handlers.h"
#include "cnatree/console/layout.h"
#include "cnatree/iscsi/discovery.h"
#include "cnatree/iscsi/function.h"
#include "cnatree/iscsi/network_tables.h"
#include "cnatree/iscsi/tcp_ip.h"
#include "cnatree/nic.h"
#include "frame/hex_dump.h"

#include <algorithm>

namespace rized {
namespace {

// No report shows more entries than these.
constexpr size_t kShownPortals = 128;
constexpr size_t kShownArpEntries = 64;
constexpr size_t kShownRoutes = 16;
constexpr size_t kShownIsnsServers = 4;

void printDriverAndPci(const MalDriver& driver, const MalPCI& pci, const MalPciConfigRegion& region)
{
    const ReportFields identity{
        {"BusNumber", treeHex(pci.BusNumber)},
        {"DeviceID", treeHex(pci.DeviceID)},
        {"DeviceNumber", treeHex(pci.DeviceNumber)},
        {"FunctionNumber", treeHex(pci.FunctionNumber)},
        {"SubsysDeviceID", treeHex(pci.SubsysDeviceID)},
        {"SubsysVendorID", treeHex(pci.SubsysVendorID)},
        {"VendorID", treeHex(pci.VendorID)},
    };
    printSection("Driver Properties", {{"DriverName", driver.DriverName}, {"DriverVersion", driver.DriverVersion}});
    printSection("PCI Properties", identity);
    printDump("PCI Config Region", region, DumpBytes);
}

std::string entryTitle(size_t index, QunaTag tag)
{
    return formatText("Entry=%zu (Tag=%d)", index, tag);
}

void printEntry(size_t index, const MalSendTargetPortal& portal)
{
    const ReportFields fields{
        {"IpAddress", portal.IpAddress},
        {"Persistent", portal.Persistent},
        {"PortMacAddress", portal.PortMacAddress},
        {"PortNumber", portal.PortNumber},
    };
    printSection(formatText("Entry = %zu", index), fields);
}

void printEntry(size_t index, const MalArpTableEntry& entry)
{
    printSection(entryTitle(index, entry.tag), {{"IpAddress", entry.IPAddress}, {"MacAddress", entry.MACAddress}});
}

void printEntry(size_t index, const MalRouteTableEntry& route)
{
    const ReportFields fields{
        {"Destination", route.Destination},
        {"Subnet Mask", route.SubnetMask},
        {"Gateway", route.Gateway},
    };
    printSection(entryTitle(index, route.tag), fields);
}

template <typename Entry>
RM_STATUS printTable(const ConsoleArguments& arguments, std::string_view heading,
                     RM_STATUS (*read)(QunaTag, std::vector<Entry>&), size_t room)
{
    std::vector<Entry> table;
    if (const RM_STATUS status = read(arguments.tag(), table); status != RM_STATUS_OK)
        return status;
    table.resize(std::min(table.size(), room));
    if (!arguments.selectsAll() && arguments.number(2) >= table.size())
        return RM_STATUS_ERROR_ILLEGAL_INDEX;

    printHeading(heading);
    for (size_t index = 0; index < table.size(); ++index) {
        if (arguments.selects(index))
            printEntry(index, table[index]);
    }
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS MALTST_GetNicPhyProp(const ConsoleArguments& arguments)
{
    MalNicPhysicalProperties nic;
    if (const RM_STATUS status = MAL_GetNicPhysicalProperties(arguments.tag(), nic); status != RM_STATUS_OK)
        return status;

    const ReportFields base{
        {"IfName", nic.IfName},
        {"MACAddress*", nic.MACAddress},
        {"PermanentMACAddress", nic.PermanentMACAddress},
        {"LogicalLinkStatus", nic.LogicalLinkStatus},
        {"MinBitsPerSecond*", nic.MinBitsPerSecond},
        {"MaxBitsPerSecond*", nic.MaxBitsPerSecond},
        {"MaxMTUSize", nic.MaxMTUSize},
        {"MTUSize", nic.MTUSize},
        {"PortNumber", nic.PortNumber},
        {"PortSpeed", nic.PortSpeed},
    };
    const ReportFields cim{
        {"Capabilities", nic.CIM.Capabilities},
        {"EnabledCapabilities", nic.CIM.EnabledCapabilities},
        {"AddressOrigin", nic.CIM.AddressOrigin},
        {"IPProtocolEndPointName", nic.CIM.IPProtocolEndPointName},
        {"IPProtocolIfType", nic.CIM.IPProtocolIfType},
        {"IPv4Address", nic.CIM.IPv4Address},
        {"SubnetMask", nic.CIM.SubnetMask},
        {"LinkTechnology", nic.CIM.LinkTechnology},
        {"ProtocolIfType", nic.CIM.ProtocolIfType},
    };
    printHeading("NIC Physical HBA Properties");
    printSection("Base Properties", base);
    printSection("CIM Properties", cim);
    printDriverAndPci(nic.Driver, nic.PCI, nic.PciConfigRegion);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetiSCSIPhyProp(const ConsoleArguments& arguments)
{
    MaliSCSIPhysicalProperties function;
    if (const RM_STATUS status = MAL_GetiSCSIPhysicalProperties(arguments.tag(), function); status != RM_STATUS_OK)
        return status;

    const ReportFields base{
        {"DefaultETO", function.DefaultETO},
        {"iSCSIBIOSEnable*", function.iSCSIBIOSEnable},
        {"LDTO", function.LDTO},
        {"MaxCDBLength", function.MaxCDBLength},
        {"PortNumber", function.PortNumber},
    };
    printHeading("iSCSI Physical HBA Properties");
    printSection("Base Properties", base);
    printDriverAndPci(function.Driver, function.PCI, function.PciConfigRegion);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetiSCSINicConfig(const ConsoleArguments& arguments)
{
    MalNicConfiguration nic;
    if (const RM_STATUS status = MAL_GetiSCSINicConfigProperties(arguments.tag(), nic); status != RM_STATUS_OK)
        return status;

    const ReportFields fields{
        {"ActivePort", nic.ActivePort},
        {"LogicalLinkStatus", nic.LogicalLinkStatus},
        {"MaxMTUSize", nic.MaxMTUSize},
        {"PortMaxSpeed", nic.PortMaxSpeed},
        {"PortSpeed", nic.PortSpeed},
        {"MACAddress", nic.MACAddress},
        {"PermanentMACAddress", nic.PermanentMACAddress},
    };
    printHeading("iSCSI NIC Configuration", fields);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetTcpIpConfig(const ConsoleArguments& arguments)
{
    MalTcpIpConfig config;
    if (const RM_STATUS status = MAL_GetTcpIpConfig(arguments.tag(), config); status != RM_STATUS_OK)
        return status;

    const ReportFields fields{
        {"DefaultGateway*", config.DefaultGateway},
        {"DHCPEnabled*", config.DHCPEnabled},
        {"InitiatorIPAddress*", config.InitiatorIPAddress},
        {"InitiatorSubnetMask*", config.InitiatorSubnetMask},
        {"Priority*", config.Priority},
        {"VLANEnabled*", config.VLANEnabled},
        {"VLANId*", config.VLANId},
    };
    printHeading("Tcp/Ip Configuration", fields);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetiSNSProperties(const ConsoleArguments& arguments)
{
    MaliSNSProperties isns;
    if (const RM_STATUS status = MAL_GetiSNSProperties(arguments.tag(), isns); status != RM_STATUS_OK)
        return status;

    printHeading("iSNS Properties", {{"iSNSEnabled", isns.iSNSEnabled}});
    for (size_t index = 0; index < std::min(isns.servers.size(), kShownIsnsServers); ++index) {
        const MaliSNSServer& server = isns.servers[index];
        printSection(entryTitle(index, server.tag),
                     {{"IpAddress", server.IPAddress}, {"PortNumber", server.PortNumber}});
    }
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetArpTable(const ConsoleArguments& arguments)
{
    return printTable(arguments, "Arp Table", MAL_GetArpTable, kShownArpEntries);
}

RM_STATUS MALTST_GetRouteTable(const ConsoleArguments& arguments)
{
    return printTable(arguments, "Route Table", MAL_GetRouteTable, kShownRoutes);
}

RM_STATUS MALTST_GetSTP(const ConsoleArguments& arguments)
{
    return printTable(arguments, "SendTarget Portals", MAL_GetSendTargetPortals, kShownPortals);
}

} // namespace rized
