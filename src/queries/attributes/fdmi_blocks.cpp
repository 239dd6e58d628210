// The FDMI-numbered blocks of a Fibre Channel port. They ask neither the capability list nor the model.
#include "frame/board_map.h"
#include "frame/board_vpd.h"
#include "frame/guarded.h"
#include "queries/attributes/adapter_details.h"
#include "queries/attributes/adapter_reading.h"
#include "queries/attributes/builders.h"
#include "queries/attributes/rows.h"
#include "queries/port_exchange.h"
#include "queries/upcalls.h"

#include <rized/attributes.h>

namespace rized {
namespace {

using Adapter = HBA_ADAPTERATTRIBUTES;
using Port = HBA_PORTATTRIBUTES;

constexpr std::array kAdapter{
    field<&Adapter::NodeWWN>(RM_FDMI_HBA_NODE_WWN),
    field<&Adapter::Manufacturer>(RM_FDMI_HBA_MANUFACTURER),
    field<&Adapter::SerialNumber>(RM_FDMI_HBA_SERIAL_NUMBER),
    field<&Adapter::Model>(RM_FDMI_HBA_MODEL),
    field<&Adapter::ModelDescription>(RM_FDMI_HBA_MODEL_DESCRIPTION),
    field<&Adapter::NodeSymbolicName>(RM_FDMI_HBA_NODE_SYMBOLIC_NAME),
    field<&Adapter::HardwareVersion>(RM_FDMI_HBA_HARDWARE_VERSION),
    field<&Adapter::DriverVersion>(RM_FDMI_HBA_DRIVER_VERSION),
    field<&Adapter::OptionROMVersion>(RM_FDMI_HBA_OPTION_ROM_VERSION),
    field<&Adapter::FirmwareVersion>(RM_FDMI_HBA_FIRMWARE_VERSION),
    field<&Adapter::DriverName>(RM_FDMI_HBA_DRIVER_NAME),
};

constexpr std::array kOverlays{
    field<&AddlHbaAttributes::firmwareKind>(RM_FDMI_HBA_FIRMWARE_KIND),
    field<&AddlHbaAttributes::jxi1Firmware>(RM_FDMI_HBA_JXI1_FIRMWARE_VERSION),
    field<&AddlHbaAttributes::jxi2Firmware>(RM_FDMI_HBA_JXI2_FIRMWARE_VERSION),
    field<&AddlHbaAttributes::jxi3Firmware>(RM_ATTR_JXI3_FIRMWARE_VERSION),
    field<&AddlHbaAttributes::ieeeAddress>(RM_FDMI_HBA_IEEE_ADDRESS),
    field<&AddlHbaAttributes::tableValue>(RM_FDMI_HBA_TABLE_VALUE),
    field<&AddlHbaAttributes::bootBiosState>(RM_FDMI_HBA_BOOT_STATE),
    field<&AddlHbaAttributes::bootBiosVersion>(RM_FDMI_HBA_BOOT_BIOS_VERSION),
};

constexpr std::array kPort{
    field<&Port::NodeWWN>(RM_FDMI_PORT_NODE_WWN),
    field<&Port::PortWWN>(RM_FDMI_PORT_PORT_WWN),
    field<&Port::FabricName>(RM_FDMI_PORT_FABRIC_NAME),
    field<&Port::PortSupportedFc4Types>(RM_FDMI_PORT_SUPPORTED_FC4_TYPES),
    field<&Port::PortActiveFc4Types>(RM_FDMI_PORT_ACTIVE_FC4_TYPES),
    field<&Port::PortSymbolicName>(RM_FDMI_PORT_SYMBOLIC_NAME),
    field<&Port::OSDeviceName>(RM_FDMI_PORT_OS_DEVICE_NAME),
    field<&Port::PortFcId>(RM_FDMI_PORT_FC_ID),
    field<&Port::PortType>(RM_FDMI_PORT_TYPE),
    field<&Port::PortState>(RM_FDMI_PORT_STATE),
    field<&Port::PortSupportedClassofService>(RM_FDMI_PORT_CLASSES_OF_SERVICE),
    field<&Port::PortSupportedSpeed>(RM_FDMI_PORT_SUPPORTED_SPEED),
    field<&Port::PortSpeed>(RM_FDMI_PORT_SPEED),
    field<&Port::PortMaxFrameSize>(RM_FDMI_PORT_MAX_FRAME_SIZE),
    field<&Port::NumberofDiscoveredPorts>(RM_FDMI_PORT_DISCOVERED_PORTS),
};

void appendVpd(AttrBlockWriter& block, int board)
{
    NqdVpdInfo vpd{};
    if (TVNNQDGetVPD(board, vpd) != NQD_OK || vpd.modelName[0] == '\0')
        return;
    std::span{vpd.modelName}.back() = '\0';
    std::span{vpd.programTypes}.back() = '\0';
    appendValue(block, RM_FDMI_HBA_VPD_MODEL, vpd.modelName);
    if (vpd.programTypes[0] != '\0')
        appendValue(block, RM_FDMI_HBA_VPD_PROGRAM_TYPES, vpd.programTypes);
}

RM_STATUS buildAdapter(HBA_NAME port, AttrBlockWriter& block)
{
    Adapter adapter{};
    Port attributes{};
    HBA_HANDLE handle = 0;
    {
        PortExchange exchange{port, "buildHbaAttributes2"};
        if (const RM_STATUS status = exchange.read(adapter, attributes); status != RM_STATUS_OK)
            return status;
        handle = exchange.handle();
    }
    block.appendStringAttribute(RM_FDMI_HBA_HOST_NAME, hostName());
    appendRows(block, adapter, kAdapter);
    appendValue(block, RM_FDMI_HBA_VENDOR_SPECIFIC_ID, static_cast<uint16_t>(byteSwap(adapter.VendorSpecificID)));
    appendValue(block, RM_FDMI_HBA_NUMBER_OF_PORTS, adapter.NumberOfPorts);

    AddlHbaAttributes details;
    if (block.overflowed() || getAddlHbaAttributes(port, handle, details) != RM_STATUS_OK)
        return block.status();
    appendRows(block, details, kOverlays);
    appendValue(block, RM_FDMI_HBA_FABRIC_NAME, attributes.FabricName);
    appendValue(block, RM_FDMI_HBA_OPERATIONAL_FIRMWARE_VERSION, details.operationalFirmware);
    appendValue(block, RM_FDMI_HBA_KERNEL_VERSION, details.kernel);

    const int board = TvnGetBoardNumber(port);
    appendVpd(block, board);
    appendValue(block, RM_FDMI_HBA_ADAPTER_FAMILY, AdapterFamily(board));
    if (uint32_t version = 0; _IntDiagAvailable(port, version) == RM_STATUS_OK)
        appendValue(block, RM_FDMI_HBA_DIAG_VERSION, version);
    return block.status();
}

RM_STATUS buildPort(HBA_NAME port, AttrBlockWriter& block)
{
    Port attributes{};
    if (const RM_STATUS status = PortExchange{port, "buildPortAttributes2"}.read(attributes); status != RM_STATUS_OK)
        return status;
    appendRows(block, attributes, kPort);
    return block.status();
}

template <typename Build>
RM_STATUS buildInto(AttrBlockWriter block, uint32_t& count, uint16_t& total, Build build)
{
    const RM_STATUS status = guarded([&] { return build(block); });
    count = block.count();
    total = block.total();
    return status;
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS buildHbaAttributes2(const HBA_NAME* port, uint8_t* records, uint32_t* count, uint16_t* total, uint16_t size)
{
    if (anyNull({port, records, count, total}))
        return RM_STATUS_ERROR_ARG;
    return buildInto({records, size}, *count, *total, [&](auto& block) { return buildAdapter(*port, block); });
}

RM_STATUS buildPortAttributes2(const HBA_NAME* port, uint8_t* records, uint32_t* count, uint16_t* total, uint16_t size)
{
    if (anyNull({port, records, count, total}))
        return RM_STATUS_ERROR_ARG;
    return buildInto({records, size}, *count, *total, [&](auto& block) { return buildPort(*port, block); });
}

RM_STATUS buildPortStatistics2(const HBA_NAME* port, uint8_t* records, uint32_t* count, uint16_t* total, uint16_t size,
                               uint32_t extended)
{
    if (anyNull({port, records, count, total}))
        return RM_STATUS_ERROR_ARG;
    return buildInto({records, size}, *count, *total,
                     [&](auto& block) { return buildFdmiStatistics(*port, block, extended == 1); });
}
