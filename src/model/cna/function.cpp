// Reading each kind of function's properties and link state, dumping its PCI registers, and erasing its configuration.
#include "model/cna/function.h"

#include "cnatree/controller.h"
#include "cnatree/iscsi/function.h"
#include "model/cna/fcoe_port_attributes.h"
#include "model/cna/link_texts.h"
#include "model/cna/port.h"
#include "model/convert.h"
#include "model/feature_list.h"

#include <rized/status.h>

namespace rized {
namespace {

constexpr size_t kPciRevisionOffset = 8;

void storePciIdentity(CnaFunctionProperties& cached, const MalPCI& pci)
{
    cached.ids.deviceId = static_cast<uint16_t>(pci.DeviceID);
    cached.ids.vendorId = static_cast<uint16_t>(pci.VendorID);
    cached.ids.subsystemId = static_cast<uint16_t>(pci.SubsysDeviceID);
    cached.ids.subsystemVendorId = static_cast<uint16_t>(pci.SubsysVendorID);
    cached.BusNumber = pci.BusNumber;
    cached.DeviceNumber = static_cast<uint16_t>(pci.DeviceNumber);
    cached.FunctionNumber = static_cast<uint16_t>(pci.FunctionNumber);
}

/// A function goes by its permanent address, except a virtual one, which has none of its own.
void storeMacAddresses(CnaFunctionProperties& cached, const MalMacBytes& current, const MalMacBytes& permanent,
                       bool isVirtual)
{
    cached.identityMac = Convert::isValidMACAddress(permanent) && !isVirtual ? permanent : current;
    cached.permanentMacText = Convert::MACtoString(cached.identityMac);
    cached.currentMacText = Convert::MACtoString(Convert::isValidMACAddress(current) ? current : permanent);
}

void storeNicIdentity(CnaFunctionProperties& cached, const MalNicPhysicalProperties& read)
{
    storePciIdentity(cached, read.PCI);
    storeMacAddresses(cached, read.MACAddress, read.PermanentMACAddress, read.IsVF == kMalTrue);
    cached.PortNumber = read.PortNumber;
    cached.MaxMTUSize = read.MaxMTUSize;
    cached.logicalLinkStatus = logicalLinkCode(read.LogicalLinkStatus);
    cached.nic.IfName = read.IfName;
    cached.nic.MinBitsPerSecond = read.MinBitsPerSecond;
    cached.nic.MaxBitsPerSecond = read.MaxBitsPerSecond;
    cached.nic.MTUSize = read.MTUSize;
    cached.nic.SRIOVState = read.SRIOVState;
    cached.nic.VEPAState = read.VEPAState;
    cached.nic.isRoCE = read.IsRoCEEnabled == kMalTrue;
    if (!cached.nic.fullyRead)
        cached.nic.boot = {};
}

void storeNicDetails(CnaFunctionProperties& cached, const MalNicPhysicalProperties& read)
{
    cached.ids.revisionId = read.PciConfigRegion[kPciRevisionOffset];
    cached.Driver = read.Driver;
    cached.vNIC = read.vNIC;
    cached.portSpeedText = speedText(read.PortSpeed).value_or(kMalNotAvailable);
    cached.nic.CIM = read.CIM;
    cached.nic.boot = read.NetworkBootConfiguration;
    cached.nic.fullyRead = true;
}

void storeIscsiProperties(CnaFunctionProperties& cached, const MaliSCSIPhysicalProperties& read)
{
    storePciIdentity(cached, read.PCI);
    cached.ids.revisionId = read.PciConfigRegion[kPciRevisionOffset];
    cached.PortNumber = read.PortNumber;
    cached.Driver = read.Driver;
    cached.vNIC = read.vNIC;
    cached.iscsi.LDTO = read.LDTO;
    cached.iscsi.DefaultETO = read.DefaultETO;
    cached.iscsi.MaxCDBLength = read.MaxCDBLength;
    cached.iscsi.iSCSIBIOSEnable = read.iSCSIBIOSEnable;
}

void storeIscsiNetwork(CnaFunctionProperties& cached, const MalNicConfiguration& read)
{
    storeMacAddresses(cached, read.MACAddress, read.PermanentMACAddress, false);
    cached.MaxMTUSize = read.MaxMTUSize;
    cached.logicalLinkStatus = logicalLinkCode(read.LogicalLinkStatus);
    cached.portSpeedText = speedText(read.PortSpeed).value_or(kMalNotAvailable);
    cached.iscsi.portSpeedCode = speedCode(read.PortSpeed);
    cached.iscsi.maxSpeedCode = speedCode(read.PortMaxSpeed);
    cached.iscsi.maxSpeedText = speedText(read.PortMaxSpeed).value_or(cached.iscsi.maxSpeedText);
    cached.iscsi.ActivePort = read.ActivePort;
}

} // namespace

bool CnaFunction::isLinkUp()
{
    GetProps(PropertyRead::Full);
    return properties()->logicalLinkStatus == HBA_PORTSTATE_ONLINE;
}

RM_STATUS CnaFunction::dumpPciConfig(std::string_view className, std::string_view action, ByteSpan room) const
{
    constexpr size_t kLongestRequest = 316;
    if (room.size() > kLongestRequest || room.size() % sizeof(uint32_t) != 0)
        return RM_STATUS_ERROR_ARG;

    MalPciConfigRegion region{};
    if (const RM_STATUS status = MAL_Dump_PciConfigRegion(tag_, action, region); status != RM_STATUS_OK) {
        log_.entry("[", className, "::ReadPCIRegisters] ", action, " failed. rmStatus=", status, "\n");
        return status;
    }
    if (kHostIsBigEndian)
        reverseGroups(region);
    copyBytes(room, region);
    return RM_STATUS_OK;
}

RM_STATUS CnaFunction::storeLinkStatus(RM_STATUS (*read)(QunaTag, std::string&))
{
    std::string text;
    const RM_STATUS status = read(tag_, text);
    if (status == RM_STATUS_OK)
        properties_.update([&](CnaFunctionProperties& cached) { cached.logicalLinkStatus = logicalLinkCode(text); });
    return status;
}

RM_STATUS NIC::GetProps(PropertyRead read)
{
    MalNicPhysicalProperties fresh;
    const RM_STATUS status = read == PropertyRead::Full ? MAL_GetNicPhysicalProperties(tag_, fresh)
                                                        : MAL_GetNicPhysicalPropertiesForDiscovery(tag_, fresh);
    if (status != RM_STATUS_OK) {
        log_.entry("[GetNICProps]MAL_GetNicPhysicalProperties returned status= ", status, "\n .phys tag= ", tag_, "\n");
        return status;
    }

    if (fresh.IsVF == kMalTrue)
        gMainFeatureList.SetRunningInVM();
    properties_.update([&](CnaFunctionProperties& cached) {
        storeNicIdentity(cached, fresh);
        if (read == PropertyRead::Full)
            storeNicDetails(cached, fresh);
    });
    return RM_STATUS_OK;
}

RM_STATUS NIC::UpdateLogicalLinkStatus()
{
    return storeLinkStatus(MAL_GetLogicalLinkStatus);
}

RM_STATUS NIC::ReadPCIRegisters(ByteSpan room) const
{
    return dumpPciConfig("NIC", kDumpNicPciConfig, room);
}

RM_STATUS NIC::EraseConfig() const
{
    return eraseForRestart(tag_, "EraseNICConfiguration");
}

RM_STATUS iSCSI::GetProps(PropertyRead /*read*/)
{
    const auto succeeded = [this](RM_STATUS status) {
        if (status != RM_STATUS_OK)
            log_.entry("[GetiSCSIProps]MAL_GetiSCSIPhysicalProperties returned status= ", status,
                       "\n .phys tag= ", tag_, "\n");
        return status == RM_STATUS_OK;
    };

    // The network properties name the function, so they are worth reading even when the others fail.
    if (MaliSCSIPhysicalProperties fresh; succeeded(MAL_GetiSCSIPhysicalProperties(tag_, fresh)))
        properties_.update([&](CnaFunctionProperties& cached) { storeIscsiProperties(cached, fresh); });

    MalNicConfiguration network;
    const RM_STATUS status = MAL_GetiSCSINicConfigProperties(tag_, network);
    if (succeeded(status))
        properties_.update([&](CnaFunctionProperties& cached) { storeIscsiNetwork(cached, network); });
    return status;
}

RM_STATUS iSCSI::UpdateLogicalLinkStatus()
{
    return storeLinkStatus(MAL_GetiSCSILogicalLinkStatus);
}

RM_STATUS iSCSI::ReadPCIRegisters(ByteSpan room) const
{
    return dumpPciConfig("iSCSI", kDumpIscsiPciConfig, room);
}

RM_STATUS iSCSI::EraseConfig() const
{
    const RM_STATUS status = MAL_EraseConfig(tag_, "EraseConfiguration", kOmitted[0]);
    if (status != RM_STATUS_OK && MAL_get_last_status().code == QUNA_CODE_SESSIONS_EXIST)
        return RM_STATUS_ERROR_TARGET_HAS_SESSIONS;
    return status;
}

FCoE::FCoE(const HbaPort& board, QunaTag portTag, const HBAFeatureLogFile& log) : CnaFunction{portTag, log}
{
    place.name = board.m_HbaName;
    place.board = board.m_BoardNum;
    place.SerialNumber = board.m_VpdSerialNum;
    properties_.update([&](CnaFunctionProperties& cached) {
        cached.PortNumber = board.m_VpdPortNum;
        cached.ids = board.m_Ids;
        cached.BusNumber = board.m_PciBus;
        cached.FunctionNumber = board.m_PciFunc;
    });
}

RM_STATUS FCoE::GetProps(PropertyRead /*read*/)
{
    HBA_PORTATTRIBUTES attributes;
    if (const RM_STATUS status = TVN_CNA_FCOE_GetPortAttributes(place.name, attributes); status != RM_STATUS_OK) {
        log_.entry("GetFCoEProps failed. Error= ", status, "\n .WWPN= 0x", place.name, "\n");
        return status;
    }
    place.port->setFcoePortState(attributes.PortState);
    return RM_STATUS_OK;
}

bool FCoE::isLinkUp()
{
    HBA_PORTATTRIBUTES attributes;
    return TVN_CNA_FCOE_GetPortAttributes(place.name, attributes) == RM_STATUS_OK &&
           attributes.PortState == HBA_PORTSTATE_ONLINE;
}

RM_STATUS FCoE::ReadPCIRegisters(ByteSpan /*room*/) const
{
    return RM_STATUS_ERROR_NOT_SUPPORTED;
}

RM_STATUS FCoE::EraseConfig() const
{
    return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
}

} // namespace rized
