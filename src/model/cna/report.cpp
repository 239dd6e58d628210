// The report of the converged adapters that discovery leaves in cnaboardmgmt.log.

#include "base/text.h"
#include "model/cna/adapter.h"
#include "model/cna/manager.h"
#include "model/fc/hba_port.h"

namespace rized {
namespace {

// Builds blocks of labelled lines and writes them to a log. CTvnCNAMgmt::WriteDebug drives the
// whole dump: totals first, then each adapter through CnaAdapter::WriteDebug, then the HBA boards,
// and last the two maps of the registry. The describe overloads only build text and leave the
// logging to their callers.
std::string pciIdLines(const PciIds& ids)
{
    return reportLines({
        {"  Device ID      : 0x", InHex{ids.deviceId}},
        {"  Sub Device ID  : 0x", InHex{ids.subsystemId}},
        {"  Vendor ID      : 0x", InHex{ids.vendorId}},
        {"  Sub Vendor ID  : 0x", InHex{ids.subsystemVendorId}},
    });
}

// The lines are built in two halves because the PCI IDs, which the NIC report shares, go between
// them. No board number appears here: it is the logical HBAs that carry one, and they are written
// separately.
std::string describe(const iSCSI& function)
{
    // Read once for the whole block. Calling properties() again for each line could mix values
    // from before and after a refresh.
    const auto own = function.properties();
    const std::string beforeIds = reportLines({
        {"  Phys. HBA Tag  : 0x", InHex{function.GetHandle()}},
        {"  MAC Address    : ", own->currentMacText},
        {"  HBA Name(Base) : ", function.place.name},
        {"  InstanceNumber : ", function.place.InstanceNumber},
        {"  Port Number    : ", own->PortNumber},
        {"  Port Name (*)  : ", function.place.PortName},
        {"  PortSpeed      : ", own->iscsi.portSpeedCode},
        {"  PortMaxSpeed   : ", own->iscsi.maxSpeedCode},
        {"  MaxMTUSize     : ", own->MaxMTUSize},
        {"  LogicalLinkStatus : ", own->logicalLinkStatus},
        {"  LDTO           : ", own->iscsi.LDTO},
        {"  DefaultETO     : ", own->iscsi.DefaultETO},
        {"  MaxCDBLength   : ", own->iscsi.MaxCDBLength},
        {"  Driver Name    : ", own->Driver.DriverName},
        {"  Driver Version : ", own->Driver.DriverVersion},
    });
    // The speeds appear twice in the block: as codes in the first half and as texts here.
    const std::string afterIds = reportLines({
        {"  Bus            : ", own->BusNumber, " ,Device: ", own->DeviceNumber, " ,Function: ", own->FunctionNumber},
        {"  SerialNumber   : ", function.place.SerialNumber},
        {"  ActivePort      : ", own->iscsi.ActivePort},
        {"  iSCSIBIOSEnable : ", own->iscsi.iSCSIBIOSEnable},
        {"  PortSpeed(string)   : ", own->portSpeedText},
        {"  PortMaxSpeed(string): ", own->iscsi.maxSpeedText},
        {"  PermanentMACAddress : ", own->permanentMacText},
    });
    return beforeIds + pciIdLines(own->ids) + afterIds;
}

// Indented two columns deeper than the function's own lines, since WriteDebug writes these blocks
// right after the iSCSI function that holds them.
std::string describe(const iSCSILogicalHBA& logical)
{
    return reportLines({
        {"    Log.  HBA Tag  : 0x", InHex{logical.tag}},
        {"    InstanceNumber : ", logical.InstanceNumber},
        {"    Virtual Board #: 0x", InHex{logical.board}},
        {"    HBA Name(Log)  : ", logical.name},
    });
}

// Unlike an iSCSI function, a NIC has a single board number, which comes from its place and is
// written with its own lines. The maximum MTU is a property common to the function kinds, while
// the current one is kept in the NIC part.
std::string describe(const NIC& function)
{
    const auto own = function.properties();
    const std::string beforeIds = reportLines({
        {"  Phys. HBA Tag  : 0x", InHex{function.GetHandle()}},
        {"  MAC Address    : ", own->currentMacText},
        {"  HBA Name       : ", function.place.name},
        {"  InstanceNumber : ", function.place.InstanceNumber},
        {"  Port Number    : ", own->PortNumber},
        {"  Port Name (*)  : ", function.place.PortName},
        {"  MaxMTUSize     : ", own->MaxMTUSize},
        {"  Current MTUSize: ", own->nic.MTUSize},
        {"  Driver Name    : ", own->Driver.DriverName},
        {"  Driver Version : ", own->Driver.DriverVersion},
        {"  IfName         : ", own->nic.IfName},
        {"  MinBitsPerSec. : ", own->nic.MinBitsPerSecond},
        {"  MaxBitsPerSec. : ", own->nic.MaxBitsPerSecond},
        {"  Virtual Board #: 0x", InHex{function.place.board}},
    });
    const std::string afterIds = reportLines({
        {"  Bus            : ", own->BusNumber, "  Device         : ", own->DeviceNumber,
         "  Function       : ", own->FunctionNumber},
        {"  SerialNumber   : ", function.place.SerialNumber},
        {"  AvailNetBootTypes : ", own->nic.boot.AvailableNetworkBootMethods},
        {"  NetworkBootType : ", own->nic.boot.NetworkBootMethod},
        {"  NetworkBootState : ", own->nic.boot.NetworkBootState},
        {"  SRIOVEnable    : ", own->nic.SRIOVState},
        {"  VEPAState      : ", own->nic.VEPAState},
        {"  PermanentMACAddress: ", own->permanentMacText},
        {"  LogicalLinkStatus  : ", own->logicalLinkStatus},
        {"  vNIC_Enabled   : ", own->vNIC.vNICEnabled},
        {"  m_vNIC_Name    : ", own->vNIC.vNICName},
    });
    return beforeIds + pciIdLines(own->ids) + afterIds;
}

// What identifies the port, such as its tag, instance and board, comes from the handle and the
// place. The states and names come from the properties, which a refresh may replace.
std::string describe(const CnaPort& port)
{
    const auto own = port.properties();
    return reportLines({
        {"  Port Tag       : 0x", InHex{port.GetHandle()}},
        {"  FCoEWWPN  : ", own->FCoEWWPN},
        {"  InstanceNumber : ", port.place.InstanceNumber},
        {"  (Tvn) Board #  : ", port.place.board},
        {"  SerialNumber   : ", port.place.SerialNumber},
        {"  PortNumber     : ", own->PortNumber},
        {"  PortName       : ", own->PortName},
        {"  InterfaceType  : ", own->interfaceName},
        {"  PortState      : ", own->PortState},
        {"  BeaconState    : ", own->BeaconState},
        {"  PhysicalLinkStatus : ", own->physicalLinkStatus},
    });
}

// Takes either map of the registry, since the key type follows from the map: uint64_t for names,
// uint32_t for boards. No null test is needed, because CnaRegistry::add stores only the addresses
// of functions passed by reference.
template <typename Key>
void writeMap(const HBAFeatureLogFile& log, std::string_view title, const std::map<Key, CnaFunction*>& map)
{
    log.comment(title);
    // The name written is the function's own, not one made from the key. An iSCSI function is
    // registered once for each logical HBA, so several keys can show the same name.
    for (const auto& [key, function] : map)
        log.entry("first:", key, " .second: ", function->place.name, "\n");
}

} // namespace

// The adapter's own lines come first, then its iSCSI functions, NICs and ports. The log is not
// tested here; CTvnCNAMgmt::WriteDebug tests its own before it calls this.
void CnaAdapter::WriteDebug() const
{
    const auto own = properties();
    // This refers into the object that own points to, so own has to stay in scope for as long as
    // controller is used.
    const MalWQProperties& controller = own->controller;
    log_.entry("Wave Breaker tag    : 0x", InHex{m_WavebreakerTag}, "\n");
    // The base MAC line stays blank for an adapter without NIC functions.
    log_.entry(reportLines({
        {"Manufacturer    : ", controller.Manufacturer},
        {"ModelNumber     : ", controller.ModelNumber},
        {"Description     : ", controller.Description},
        {"SerialNumber    : ", controller.SerialNumber},
        // Always the twelve digits: a byte field read as text would turn an address that does not begin with two
        // zero bytes into raw bytes.
        {"BaseMACAddr     : ", m_NICList.empty() ? "" : toHex(m_BaseMAC, LetterCase::Lower)},
        {"ActiveFWVersion : ", controller.ActiveFirmwareVersion},
        {"FWVersionOnFlash: ", controller.FirmwareVersionOnFlash},
        {"BIOSVersion     : ", controller.BIOSVersion},
        {"BootCodeVersion : ", controller.BootCodeVersion},
        {"FirmwareStatus  : ", own->FirmwareStatus()},
        {"Capabilities    : ", controller.Capabilities},
        {"TvnSerialNumber : ", controller.TavrinSerialNumber},
        {"OEMSerialNumber : ", controller.OEMSerialNumber},
        {"PersonalityManagementWord : ", controller.PersonalityManagementWord},
    }));

    for (const auto& function : m_iSCSIList) {
        log_.entry("Port type: iSCSI \n");
        log_.entry(describe(*function));
        for (const iSCSILogicalHBA& logical : function->logicalHbas)
            log_.entry(describe(logical));
    }
    for (const auto& function : m_NICList) {
        log_.entry("Port type: NIC\n");
        log_.entry(describe(*function));
    }
    for (const auto& port : m_PortList) {
        log_.entry("Port type: PortDiscoveryAndConfiguration\n");
        log_.entry(describe(*port));
    }
}

// The boards come from the caller because this class reaches only the adapters and the registry
// here. Each pointer is dereferenced, so none may be null.
void CTvnCNAMgmt::WriteDebug(std::span<HbaPort* const> boards) const
{
    // Tested first because the arguments of entry() are built in full before the call, whether or
    // not there is a log to take them.
    if (!m_LogFile.isLogValid())
        return;
    // numberedBoards() counts the board numbers handed out, not the entries of a map: after three
    // calls of takeBoardNumber() it is 3.
    m_LogFile.entry(reportLines({
        {"Is CNA Board map initialized : ", m_bCnaInit},
        {"CNA port count (iSCSI+NIC)   : ", registry_.numberedBoards()},
        {"FCoE port count              : ", m_FCoECount},
        {"iSCSI count                  : ", m_iSCSICount},
        {"NIC count                    : ", m_NICCount},
        {"CNA Count                    : ", GetCnaCount()},
    }));

    // The port summary follows the adapter's whole block, so the NIC counts of one adapter's ports
    // stand together.
    for (const auto& adapter : m_CnaAdapters) {
        adapter->WriteDebug();
        for (const auto& port : adapter->GetPortList())
            m_LogFile.entry("Physical Port: ", port->properties()->PortNumber, "\n   NIC count: ", port->place.nicCount,
                            "\n");
    }

    // The opening and closing comments frame the boards, so an empty span still leaves both marks
    // in the log.
    m_LogFile.comment("FC/FCoE devices dump...");
    for (const HbaPort* board : boards)
        m_LogFile.entry(*board);
    m_LogFile.comment("Done FC/FCoE devices.");

    // A function that is missing here under its name or number lost that key to an earlier one,
    // since the first claim is kept.
    writeMap(m_LogFile, "CnaHbaNameMap dump...", registry_.byName());
    writeMap(m_LogFile, "CnaBoardNumMap dump...", registry_.byBoard());
}

} // namespace rized
