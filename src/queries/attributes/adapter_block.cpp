// The adapter block. Callers rely on the order of its records, and on those that appear twice.
#include "frame/capability.h"
#include "queries/attributes/adapter_details.h"
#include "queries/attributes/adapter_reading.h"
#include "queries/attributes/builders.h"
#include "queries/attributes/rows.h"
#include "queries/upcalls.h"

#include <rized/model.h>

namespace rized {
namespace {

using Adapter = HBA_ADAPTERATTRIBUTES;

constexpr uint32_t kBlockMark = 3;

constexpr std::array kDriverIdentity{
    field<&Adapter::NodeWWN>(RM_ATTR_NODE_WWN),
    field<&Adapter::Manufacturer>(RM_ATTR_MANUFACTURER),
    field<&Adapter::NodeSymbolicName>(RM_ATTR_NODE_SYMBOLIC_NAME),
    field<&Adapter::DriverVersion>(RM_ATTR_DRIVER_VERSION),
    field<&Adapter::DriverName>(RM_ATTR_DRIVER_NAME),
};

constexpr std::array kFibreChannelProduct{
    field<&Adapter::Model>(RM_ATTR_MODEL),
    field<&Adapter::ModelDescription>(RM_ATTR_MODEL_DESCRIPTION),
    field<&Adapter::HardwareVersion>(RM_ATTR_HARDWARE_VERSION),
    field<&Adapter::OptionROMVersion>(RM_ATTR_OPTION_ROM_VERSION),
};

constexpr std::array kConvergedProduct{
    cnaText(RM_ATTR_SERIAL_NUMBER),      cnaText(RM_ATTR_MODEL),
    cnaText(RM_ATTR_MODEL_DESCRIPTION),  cnaText(RM_ATTR_ACTIVE_FIRMWARE),
    cnaText(RM_ATTR_FIRMWARE_VERSION),   cnaText(RM_ATTR_FLASH_FIRMWARE_VERSION),
    cnaText(RM_ATTR_OPTION_ROM_VERSION), cnaText(RM_ATTR_BOOT_BIOS_VERSION),
};

constexpr std::array kFcoeFunction{
    asked<readCnaName>(RM_ATTR_IEEE_ADDRESS),
    cnaInt32(RM_ATTR_FIRMWARE_STATUS),
    cnaInt32(RM_ATTR_PHYSICAL_PORT),
    cnaText(RM_ATTR_HARDWARE_VERSION),
};

constexpr std::array kEthernetDriver{
    cnaText(RM_ATTR_DRIVER_NAME),
    cnaText(RM_ATTR_DRIVER_VERSION),
    cnaText(RM_ATTR_HARDWARE_VERSION),
};

constexpr std::array kNetworkBoot{
    cnaText(RM_ATTR_NETWORK_BOOT_METHODS),
    cnaText(RM_ATTR_NETWORK_BOOT_METHOD),
    cnaInt32(RM_ATTR_BOOT_STATE),
};

constexpr std::array kConvergedAdapter{
    cnaText(RM_ATTR_IPL_FILE_NAME),
    cnaText(RM_ATTR_NCSI_VERSION),
    cnaText(RM_ATTR_FCOE_UNIVERSAL_BOOT_VERSION),
    cnaText(RM_ATTR_FCOE_X86_BIOS_VERSION),
    cnaText(RM_ATTR_FCOE_EFI_VERSION),
    cnaText(RM_ATTR_FCOE_FCODE_VERSION),
    cnaText(RM_ATTR_UEFI_BIOS_VERSION),
    cnaText(RM_ATTR_UEFI_NIC_VERSION),
    cnaText(RM_ATTR_UEFI_FCODE_VERSION),
    cnaText(RM_ATTR_UEFI_ISCSI_VERSION),
    cnaInt32(RM_ATTR_VNTAG_STATE),
    cnaText(RM_ATTR_PCIE_LINK_SPEED),
    cnaText(RM_ATTR_PCIE_BUS_WIDTH),
    cnaInt32(RM_ATTR_TEMPERATURE),
    cnaText(RM_ATTR_PORT_LIST),
};

constexpr std::array kPciIds{
    field<&PciIds::subsystemId>(RM_ATTR_SUBSYSTEM_ID),
    field<&PciIds::subsystemVendorId>(RM_ATTR_SUBSYSTEM_VENDOR_ID),
    field<&PciIds::vendorId>(RM_ATTR_VENDOR_ID),
    field<&PciIds::deviceId>(RM_ATTR_DEVICE_ID),
};

constexpr std::array kJxi3Firmware{
    field<&AddlHbaAttributes::firmwareKind>(RM_ATTR_ACTIVE_FIRMWARE),
    field<&AddlHbaAttributes::jxi1Firmware>(RM_ATTR_JXI1_FIRMWARE_VERSION),
    field<&AddlHbaAttributes::jxi2Firmware>(RM_ATTR_JXI2_FIRMWARE_VERSION),
    field<&AddlHbaAttributes::jxi3Firmware>(RM_ATTR_JXI3_FIRMWARE_VERSION),
    field<&AddlHbaAttributes::ieeeAddress>(RM_ATTR_IEEE_ADDRESS),
    field<&AddlHbaAttributes::bootBiosState>(RM_ATTR_BOOT_STATE),
    field<&AddlHbaAttributes::bootBiosVersion>(RM_ATTR_BOOT_BIOS_VERSION),
    field<&AddlHbaAttributes::operationalFirmware>(RM_ATTR_OPERATIONAL_FIRMWARE_VERSION),
    field<&AddlHbaAttributes::kernel>(RM_ATTR_KERNEL_VERSION),
};

constexpr std::array kJxi4Revision{
    field<&AddlHbaAttributesJXI4::serviceProcessorVersion>(RM_ATTR_SP_FIRMWARE_VERSION),
    field<&AddlHbaAttributesJXI4::serviceProcessorName>(RM_ATTR_SP_FIRMWARE_NAME),
    field<&AddlHbaAttributesJXI4::ulpVersion>(RM_ATTR_ULP_FIRMWARE_VERSION),
    field<&AddlHbaAttributesJXI4::ulpName>(RM_ATTR_ULP_FIRMWARE_NAME),
};

constexpr std::array kJxi4Flash{
    field<&AddlHbaAttributesJXI4::ieeeAddress>(RM_ATTR_IEEE_ADDRESS),
    field<&AddlHbaAttributesJXI4::runningFirmware>(RM_ATTR_FIRMWARE_VERSION),
    field<&AddlHbaAttributesJXI4::runningFirmware>(RM_ATTR_ACTIVE_FIRMWARE),
    field<&AddlHbaAttributesJXI4::flashFirmware>(RM_ATTR_FLASH_FIRMWARE_VERSION),
};

constexpr std::array kJxi4BootCode{
    field<&CntlAddlAttributes::universalBootVersion>(RM_ATTR_BOOT_BIOS_VERSION),
    field<&CntlAddlAttributes::universalBootVersion>(RM_ATTR_UNIVERSAL_BOOT_VERSION),
    field<&CntlAddlAttributes::x86BiosVersion>(RM_ATTR_X86_BOOT_VERSION),
    field<&CntlAddlAttributes::efiBiosVersion>(RM_ATTR_EFI_BOOT_VERSION),
    field<&CntlAddlAttributes::fcodeVersion>(RM_ATTR_FCODE_BOOT_VERSION),
};

constexpr std::array kFibreChannelLocation{
    fcInt64(RM_ATTR_DRIVER_FEATURES),
    fcInt32(RM_ATTR_PCI_FUNCTION),
    fcInt32(RM_ATTR_PCI_BUS),
    fcInt32(RM_ATTR_PCI_REVISION),
};

constexpr std::array kEthernetDevice{
    cnaInt32(RM_ATTR_VENDOR_ID),
    cnaInt32(RM_ATTR_NUMBER_OF_PORTS),
    cnaInt32(RM_ATTR_DEVICE_ID),
};

constexpr std::array kEthernetLocation{
    asked<readMacAddress>(RM_ATTR_MAC_ADDRESS),
    cnaInt32(RM_ATTR_ADAPTER_FAMILY),
    cnaInt32(RM_ATTR_PROTOCOL),
    cnaInt32(RM_ATTR_INSTANCE),
    cnaInt32(RM_ATTR_PCI_BUS),
    cnaInt32(RM_ATTR_PCI_FUNCTION),
    cnaInt32(RM_ATTR_PHYSICAL_PORT),
    cnaInt32(RM_ATTR_SUBSYSTEM_ID),
    cnaInt32(RM_ATTR_SUBSYSTEM_VENDOR_ID),
    cnaInt32(RM_ATTR_PCI_REVISION),
    cnaInt32(RM_ATTR_FIRMWARE_STATUS),
};

constexpr std::array kNicController{
    cnaText(RM_ATTR_PORT_CONTROLLER_NAME),
    cnaText(RM_ATTR_CONTROLLER_TYPE),
    cnaText(RM_ATTR_PROTOCOL_SUPPORTED),
    cnaInt32(RM_ATTR_MAX_SUPPORTED_CONTROLLER),
};

void appendDiagnosticsVersion(AttrBlockWriter& block, HBA_NAME port)
{
    uint32_t version = 0;
    if (_IntDiagAvailable(port, version) == RM_STATUS_OK)
        block.appendInt32Attribute(RM_ATTR_DIAG_VERSION, version);
}

void appendIdentity(AttrBlockWriter& block, HBA_NAME port, PortKind kind, const Adapter& adapter)
{
    block.appendStringAttribute(RM_ATTR_HOST_NAME, hostName());
    appendRows(block, adapter, kDriverIdentity);
    if (kind == PortKind::Fcoe) {
        appendRows(block, port, kConvergedProduct);
        appendRows(block, port, kFcoeFunction);
        appendRows(block, port, kConvergedAdapter);
    } else {
        appendIfRead(block, RM_ATTR_SERIAL_NUMBER, readFcText(port, RM_ATTR_SERIAL_NUMBER));
        appendRows(block, adapter, kFibreChannelProduct);
        appendIfRead(block, RM_ATTR_PORT_LIST, readFcText(port, RM_ATTR_PORT_LIST));
    }
}

/// False when the adapter could not be asked.
bool appendJxi3Firmware(AttrBlockWriter& block, HBA_NAME port, const AdapterReading& reading)
{
    appendValue(block, RM_ATTR_FIRMWARE_VERSION, reading.adapter.FirmwareVersion);
    AddlHbaAttributes details;
    if (block.overflowed() || getAddlHbaAttributes(port, reading.handle, details) != RM_STATUS_OK)
        return false;
    appendRows(block, details, kJxi3Firmware);
    return true;
}

/// An FCoE function has its versions from the model already, and only a Brisko adapter can switch its boot code off.
void appendJxi4Firmware(AttrBlockWriter& block, HBA_NAME port, HBA_HANDLE handle, uint32_t protocol)
{
    const bool briskoFc = protocol == RM_PROTOCOL_BRISKO_FC;
    const bool brisko = briskoFc || hasCapability(port, RM_FEATURE_BRISKO_CNA);

    AddlHbaAttributesJXI4 details;
    const Jxi4Details wanted = briskoFc ? Jxi4Details::WithFlash : Jxi4Details::RevisionOnly;
    if (block.overflowed() || getAddlHbaAttributesJXI4(port, handle, wanted, details) != RM_STATUS_OK)
        return;
    appendRows(block, details, kJxi4Revision);
    if (!brisko) {
        block.appendInt32Attribute(RM_ATTR_BOOT_STATE, 1);
        return;
    }
    if (briskoFc)
        appendRows(block, details, kJxi4Flash);

    BootAttributesJXI4 boot;
    if (block.overflowed() || getBootAttributesJXI4(port, handle, boot) != RM_STATUS_OK)
        return;
    if (briskoFc)
        appendRows(block, boot.versions, kJxi4BootCode);
    block.appendInt32Attribute(RM_ATTR_BOOT_STATE, boot.bootFlag);
}

RM_STATUS buildForFibreChannel(AttrBlockWriter& block, HBA_NAME port, PortKind kind)
{
    AdapterReading reading;
    const RM_STATUS status = readAdapter(port, kind, "buildHbaAttributes", PortStateWanted::AsReported, reading);
    if (status != RM_STATUS_OK)
        return status;

    appendIdentity(block, port, kind, reading.adapter);
    const uint32_t protocol =
        appendIfRead(block, RM_ATTR_PROTOCOL, readFcInt32(port, RM_ATTR_PROTOCOL)).value_or(RM_PROTOCOL_FC);
    block.appendInt32Attribute(RM_ATTR_NUMBER_OF_PORTS, reading.adapter.NumberOfPorts);
    appendValue(block, RM_ATTR_FABRIC_NAME, reading.port.FabricName);
    if (reading.stopped) {
        block.appendInt32Attribute(RM_ATTR_TEMPERATURE, RM_TEMPERATURE_STOPPED);
        return block.overflowed() ? block.status() : RM_STATUS_ERROR_ADAPTER_STOPPED;
    }
    if (reading.pciIds)
        appendRows(block, *reading.pciIds, kPciIds);

    appendIfRead(block, RM_ATTR_JXI_LEVEL, readFcInt32(port, RM_ATTR_JXI_LEVEL));
    if (protocol != RM_PROTOCOL_FC)
        appendJxi4Firmware(block, port, reading.handle, protocol);
    else if (!appendJxi3Firmware(block, port, reading))
        return block.status();

    appendRows(block, port, kVpd);
    appendDiagnosticsVersion(block, port);
    block.appendInt32Attribute(RM_ATTR_ADAPTER_FAMILY, reading.family);
    appendRows(block, port, kFibreChannelLocation);
    block.appendInt32Attribute(RM_ATTR_TEMPERATURE, reading.temperature);
    block.appendInt32Attribute(RM_ATTR_ADAPTER_BLOCK_MARK, kBlockMark);
    block.appendInt32Attribute(RM_ATTR_TARGET_MODE, reading.targetMode);
    block.appendInt32Attribute(RM_ATTR_PHY_TYPE, phyType(port));
    return block.status();
}

RM_STATUS buildForEthernet(AttrBlockWriter& block, HBA_NAME port, PortKind kind)
{
    block.appendStringAttribute(RM_ATTR_HOST_NAME, hostName());
    appendIfRead(block, RM_ATTR_MANUFACTURER, readCnaText(port, RM_ATTR_MANUFACTURER));
    appendRows(block, port, kConvergedProduct);
    appendRows(block, port, kEthernetDriver);
    if (kind == PortKind::Nic)
        appendRows(block, port, kNetworkBoot);
    appendRows(block, port, kConvergedAdapter);
    appendRows(block, port, kEthernetDevice);
    appendDiagnosticsVersion(block, port);
    appendRows(block, port, kEthernetLocation);
    block.appendInt32Attribute(RM_ATTR_ADAPTER_BLOCK_MARK, kBlockMark);
    if (kind == PortKind::Nic)
        appendRows(block, port, kNicController);
    block.appendInt32Attribute(RM_ATTR_PHY_TYPE, phyType(port));
    return block.status();
}

} // namespace

RM_STATUS buildHbaAttributes(HBA_NAME port, AttrBlockWriter& block)
{
    const PortKind kind = identifyAndRefresh(port, RM_REFRESH_ALL).kind;
    return speaksFibreChannel(kind) ? buildForFibreChannel(block, port, kind) : buildForEthernet(block, port, kind);
}

} // namespace rized
