// The discovery block of a port, and the server block of the host.
#include "frame/board_map.h"
#include "frame/host_config.h"
#include "frame/operating_system.h"
#include "frame/version.h"
#include "queries/attributes/adapter_reading.h"
#include "queries/attributes/builders.h"
#include "queries/attributes/rows.h"

#include <rized/model.h>

namespace rized {
namespace {

constexpr std::array kFcoeFunction{
    cnaText(RM_ATTR_SERIAL_NUMBER),        cnaText(RM_ATTR_MODEL),
    cnaInt32(RM_ATTR_PHYSICAL_PORT),       cnaInt32(RM_ATTR_PORT_STATE),
    cnaInt32(RM_ATTR_PHYSICAL_PORT_STATE),
};

constexpr std::array kPciLocation{
    fcInt32(RM_ATTR_PCI_FUNCTION),
    fcInt32(RM_ATTR_PCI_BUS),
};

constexpr std::array kEthernetFunction{
    cnaText(RM_ATTR_MANUFACTURER),
    cnaText(RM_ATTR_SERIAL_NUMBER),
    cnaText(RM_ATTR_MODEL),
    asked<readMacAddress>(RM_ATTR_MAC_ADDRESS),
    cnaInt32(RM_ATTR_ADAPTER_FAMILY),
    cnaInt32(RM_ATTR_SUBSYSTEM_VENDOR_ID),
    cnaInt32(RM_ATTR_SUBSYSTEM_ID),
    cnaInt32(RM_ATTR_PROTOCOL),
    cnaInt32(RM_ATTR_PCI_BUS),
    cnaInt32(RM_ATTR_PCI_FUNCTION),
    cnaInt32(RM_ATTR_PHYSICAL_PORT),
    cnaInt32(RM_ATTR_PORT_STATE),
    cnaInt32(RM_ATTR_PHYSICAL_PORT_STATE),
};

void appendFibreChannelPort(AttrBlockWriter& block, HBA_NAME port, const AdapterReading& reading)
{
    const auto protocol = appendIfRead(block, RM_ATTR_PROTOCOL, readFcInt32(port, RM_ATTR_PROTOCOL));
    block.appendInt32Attribute(RM_ATTR_PROTOCOL, protocol.value_or(RM_PROTOCOL_FC));
    appendIfRead(block, RM_ATTR_SERIAL_NUMBER, readFcText(port, RM_ATTR_SERIAL_NUMBER));
    appendValue(block, RM_ATTR_MODEL, reading.adapter.Model);
    appendValue(block, RM_ATTR_MODEL_DESCRIPTION, reading.adapter.ModelDescription);
    appendValue(block, RM_ATTR_PHYSICAL_PORT_STATE, reading.port.PortState);
    appendValue(block, RM_ATTR_PORT_STATE, reading.port.PortState);
    appendIfRead(block, RM_ATTR_PORT_LIST, readFcText(port, RM_ATTR_PORT_LIST));
}

void appendReading(AttrBlockWriter& block, HBA_NAME port, PortKind kind, const AdapterReading& reading)
{
    const PciIds ids = reading.pciIds.value_or(PciIds{});
    appendValue(block, RM_ATTR_NODE_WWN, reading.adapter.NodeWWN);
    appendValue(block, RM_ATTR_MANUFACTURER, reading.adapter.Manufacturer);
    appendValue(block, RM_ATTR_FABRIC_NAME, reading.port.FabricName);
    appendValue(block, RM_ATTR_DISCOVERED_PORTS, reading.port.NumberofDiscoveredPorts);
    appendValue(block, RM_ATTR_SUBSYSTEM_VENDOR_ID, ids.subsystemVendorId);
    appendValue(block, RM_ATTR_SUBSYSTEM_ID, ids.subsystemId);
    if (kind == PortKind::Fcoe) {
        block.appendInt32Attribute(RM_ATTR_PROTOCOL, RM_PROTOCOL_FCOE);
        appendRows(block, port, kFcoeFunction);
    } else {
        appendFibreChannelPort(block, port, reading);
    }
    appendValue(block, RM_ATTR_ADAPTER_FAMILY, reading.family);
    appendRows(block, port, kPciLocation);
    appendValue(block, RM_ATTR_TARGET_MODE, reading.targetMode);
    appendRows(block, port, kVpd);
}

} // namespace

RM_STATUS buildDiscoveryAttributes(HBA_NAME port, AttrBlockWriter& block)
{
    const PortKind kind = identifyAndRefresh(port, RM_REFRESH_DISCOVERY).kind;
    AdapterReading reading;
    if (speaksFibreChannel(kind)) {
        const RM_STATUS status = readAdapter(port, kind, __func__, PortStateWanted::WithLinkDownSetting, reading);
        if (status != RM_STATUS_OK)
            return status;
    }

    block.appendStringAttribute(RM_ATTR_HOST_NAME, hostName());
    if (speaksFibreChannel(kind))
        appendReading(block, port, kind, reading);
    else
        appendRows(block, port, kEthernetFunction);
    if (kind == PortKind::Nic)
        appendIfRead(block, RM_ATTR_SRIOV_STATE, readCnaInt32(port, RM_ATTR_SRIOV_STATE));

    block.appendInt32Attribute(RM_ATTR_PHY_TYPE, phyType(port));
    if (isConverged(kind))
        appendIfRead(block, RM_ATTR_PORT_LIST, readCnaText(port, RM_ATTR_PORT_LIST));
    if (TvnIsRunningInVM())
        block.appendInt32Attribute(RM_ATTR_RUNNING_IN_VM, 1);

    return reading.stopped && !block.overflowed() ? RM_STATUS_ERROR_ADAPTER_STOPPED : block.status();
}

RM_STATUS buildServerAttributes(AttrBlockWriter& block)
{
    std::string repository;
    getRepository(repository);

    block.appendStringAttribute(RM_ATTR_SERVER_HOST_NAME, hostName());
    block.appendStringAttribute(RM_ATTR_SERVER_FIRMWARE_DIR, repository);
    block.appendStringAttribute(RM_ATTR_SERVER_REPOSITORY_DIR, repository);
    block.appendStringAttribute(RM_ATTR_SERVER_LIBRARY_VERSION, kLibraryVersion.text());
    block.appendInt32Attribute(RM_ATTR_SERVER_OS_CODE, kOsCodeLinux);
    block.appendStringAttribute(RM_ATTR_SERVER_OS_VERSION, CRM_GetOsVersionStr());
    block.appendInt32Attribute(RM_ATTR_SERVER_PORT_COUNT, GetLocalTavrinPortCount());
    return block.status();
}

} // namespace rized
