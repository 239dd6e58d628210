// The port block and the port-state block.
#include "frame/capability.h"
#include "queries/attributes/builders.h"
#include "queries/attributes/port_kind.h"
#include "queries/attributes/rows.h"
#include "queries/link_settings.h"
#include "queries/port_exchange.h"
#include "queries/upcalls.h"

#include <rized/model.h>

namespace rized {
namespace {

using Port = HBA_PORTATTRIBUTES;

constexpr uint32_t kFecUnknown = 0xFFFFFFFF;

constexpr std::array kNames{
    field<&Port::NodeWWN>(RM_ATTR_PORT_NODE_WWN),
    field<&Port::PortWWN>(RM_ATTR_PORT_NAME),
    field<&Port::FabricName>(RM_ATTR_PORT_FABRIC_NAME),
    field<&Port::PortSupportedFc4Types>(RM_ATTR_SUPPORTED_FC4_TYPES),
    field<&Port::PortActiveFc4Types>(RM_ATTR_ACTIVE_FC4_TYPES),
    field<&Port::PortSymbolicName>(RM_ATTR_PORT_SYMBOLIC_NAME),
    field<&Port::OSDeviceName>(RM_ATTR_OS_DEVICE_NAME),
};

constexpr std::array kLogin{
    field<&Port::PortFcId>(RM_ATTR_PORT_FC_ID),
    field<&Port::PortType>(RM_ATTR_PORT_TYPE),
    field<&Port::PortSupportedClassofService>(RM_ATTR_CLASSES_OF_SERVICE),
    field<&Port::PortSupportedSpeed>(RM_ATTR_SUPPORTED_SPEED),
    field<&Port::PortMaxFrameSize>(RM_ATTR_MAX_FRAME_SIZE),
    field<&Port::NumberofDiscoveredPorts>(RM_ATTR_DISCOVERED_PORTS),
};

constexpr std::array kFibreChannelLink{
    field<&Port::PortState>(RM_ATTR_PHYSICAL_PORT_STATE),
    field<&Port::PortState>(RM_ATTR_PORT_STATE),
    field<&Port::PortSpeed>(RM_ATTR_PORT_SPEED),
};

constexpr std::array kEthernetFunction{
    asked<readCnaName>(RM_ATTR_PORT_NAME), cnaInt32(RM_ATTR_MAX_MTU),
    cnaInt32(RM_ATTR_LINK_DOWN_TIMEOUT),   cnaInt32(RM_ATTR_DEFAULT_EXTENDED_TIMEOUT),
    cnaInt32(RM_ATTR_PORT_PROTOCOL),       cnaInt32(RM_ATTR_SUPPORTED_SPEED),
    cnaInt32(RM_ATTR_MAX_CDB_LENGTH),      cnaText(RM_ATTR_PERMANENT_MAC_TEXT),
    cnaText(RM_ATTR_CURRENT_MAC_TEXT),
};

constexpr std::array kVnic{
    cnaText(RM_ATTR_VNIC_NAME),
    cnaInt32(RM_ATTR_VNIC_OUTER_VLAN),
    cnaText(RM_ATTR_VNIC_MIN_BANDWIDTH),
    cnaText(RM_ATTR_VNIC_MAX_BANDWIDTH),
};

constexpr std::array kNetworkInterface{
    cnaText(RM_ATTR_INTERFACE_NAME),
    cnaInt32(RM_ATTR_MTU),
    cnaText(RM_ATTR_PROTOCOL_IF_TYPE),
    cnaText(RM_ATTR_LINK_TECHNOLOGY),
    cnaText(RM_ATTR_CAPABILITIES),
    cnaText(RM_ATTR_ENABLED_CAPABILITIES),
    cnaInt32(RM_ATTR_SRIOV_STATE),
    cnaText(RM_ATTR_IP_ENDPOINT_NAME),
    cnaText(RM_ATTR_IP_PROTOCOL_IF_TYPE),
    cnaText(RM_ATTR_IPV4_ADDRESS),
    cnaText(RM_ATTR_SUBNET_MASK),
    cnaText(RM_ATTR_ADDRESS_ORIGIN),
    cnaText(RM_ATTR_IPV6_ADDRESS),
    cnaText(RM_ATTR_IPV6_GATEWAY),
    cnaText(RM_ATTR_GATEWAY),
};

constexpr std::array kConvergedState{
    cnaInt32(RM_ATTR_PORT_STATE),
    cnaInt32(RM_ATTR_PHYSICAL_PORT_STATE),
};

constexpr std::array kConvergedPort{
    cnaText(RM_ATTR_PORT_STATUS_TEXT),
    cnaInt32(RM_ATTR_INTERFACE_TYPE),
};

constexpr std::array kSpeedSettings{
    cnaInt32(RM_ATTR_SPEED_MODE),
    cnaInt32(RM_ATTR_DAC_CABLE_LENGTH),
    cnaText(RM_ATTR_AUTONEG_SPEEDS),
    cnaText(RM_ATTR_FORCED_SPEEDS),
};

constexpr std::array kBaseT{
    cnaInt32(RM_ATTR_AUTONEG_ABILITY),      cnaInt32(RM_ATTR_PARTNER_AUTONEG_ABILITY),
    cnaInt32(RM_ATTR_ADVERTISED_SPEEDS),    cnaInt32(RM_ATTR_AUTONEG_STATUS),
    cnaInt64(RM_ATTR_TIME_SINCE_LINK),      cnaInt32(RM_ATTR_ESTIMATED_CABLE_LENGTH),
    cnaInt32(RM_ATTR_PHY_TEMPERATURE),      cnaInt32(RM_ATTR_PAIR_A_SNR),
    cnaInt32(RM_ATTR_PAIR_B_SNR),           cnaInt32(RM_ATTR_PAIR_C_SNR),
    cnaInt32(RM_ATTR_PAIR_D_SNR),           cnaInt32(RM_ATTR_PAIR_A_MSE),
    cnaInt32(RM_ATTR_PAIR_B_MSE),           cnaInt32(RM_ATTR_PAIR_C_MSE),
    cnaInt32(RM_ATTR_PAIR_D_MSE),           cnaInt32(RM_ATTR_NVP),
    cnaInt32(RM_ATTR_PHY_LINK_DOWN_REASON), cnaInt64(RM_ATTR_LDPC_FRAMES),
    cnaInt64(RM_ATTR_PHY_CRC8_ERRORS),      cnaText(RM_ATTR_PHY_CONFIGURATION_ID),
    cnaText(RM_ATTR_PHY_FIRMWARE_VERSION),
};

RM_STATUS readPort(HBA_NAME port, PortKind kind, Port& attributes, HBA_HANDLE& handle)
{
    PortExchange exchange{port, "buildPortAttributes"};
    const RM_STATUS status = exchange.read(attributes);
    if (status == RM_STATUS_OK && kind == PortKind::FibreChannel)
        updateFCPortState(port, attributes.PortState);
    handle = exchange.handle();
    return status;
}

/// The state of forward error correction; nothing when the port is busy.
std::optional<uint32_t> getAddlPortAttributesJXI4(HBA_NAME port, HBA_HANDLE handle)
{
    const TracedPortLock lock{port, __func__, handle};
    if (!lock)
        return std::nullopt;
    uint8_t enabled = 0;
    return CRM_GetFecEnable(port, enabled) == RM_STATUS_OK ? enabled : kFecUnknown;
}

void appendFibreChannel(AttrBlockWriter& block, HBA_NAME port, PortKind kind, const Port& attributes, HBA_HANDLE handle)
{
    const auto protocol = appendIfRead(block, RM_ATTR_PROTOCOL, readFcInt32(port, RM_ATTR_PROTOCOL));
    appendRows(block, attributes, kNames);
    block.appendInt32Attribute(RM_ATTR_PORT_PROTOCOL,
                               kind == PortKind::Fcoe ? uint32_t{RM_PROTOCOL_FCOE} : protocol.value_or(RM_PROTOCOL_FC));
    appendRows(block, attributes, kLogin);
    if (kind == PortKind::Fcoe)
        return;

    appendRows(block, attributes, kFibreChannelLink);
    appendIfRead(block, RM_ATTR_PROTOCOL, protocol);
    if (protocol == RM_PROTOCOL_BRISKO_FC && !block.overflowed())
        appendIfRead(block, RM_ATTR_FEC_STATE, getAddlPortAttributesJXI4(port, handle));
}

void appendEthernet(AttrBlockWriter& block, HBA_NAME port, PortKind kind)
{
    appendRows(block, port, kEthernetFunction);
    if (appendIfRead(block, RM_ATTR_VNIC_ENABLED, readCnaInt32(port, RM_ATTR_VNIC_ENABLED)).value_or(0) != 0)
        appendRows(block, port, kVnic);
    if (kind == PortKind::Nic)
        appendRows(block, port, kNetworkInterface);
    else
        appendIfRead(block, RM_ATTR_ISCSI_BOOT_BIOS, readCnaInt32(port, RM_ATTR_ISCSI_BOOT_BIOS));
}

void appendPhysicalPort(AttrBlockWriter& block, HBA_NAME port)
{
    appendRows(block, port, kConvergedState);
    appendRows(block, port, kConvergedPort);
    const std::string configured = readCnaText(port, RM_ATTR_CONFIGURED_SPEED).value_or("");
    if (!configured.empty()) {
        block.appendStringAttribute(RM_ATTR_CONFIGURED_SPEED, configured);
        appendRows(block, port, kSpeedSettings);
    }
}

std::optional<std::string> readSpeedText(HBA_NAME port, AttrId id, const uint32_t* fcSpeed = nullptr)
{
    std::array<char, RM_PORT_SPEED_TEXT_SIZE> text{};
    if (TvnCNAGetPortSpeed(port, text.data(), id, fcSpeed) != RM_STATUS_OK)
        return std::nullopt;
    return std::string{fieldText(text)};
}

/// The limits of an iSCSI function count in units of 100 Mbit/s.
std::string iscsiRateText(uint16_t limit)
{
    const double megabits = limit * 100.0;
    return megabits >= 1000.0 ? formatText("%.2g GBit/sec", megabits / 1000.0) : formatText("%g MBit/sec", megabits);
}

void appendIscsiBandwidth(AttrBlockWriter& block, HBA_NAME port)
{
    RM_QOS_INFO qos{};
    if (CRM_iSCSI_GetQoS(port, qos) != RM_STATUS_OK)
        return;
    block.appendStringAttribute(RM_ATTR_MIN_BANDWIDTH, iscsiRateText(qos.iscsi.MinBitsPerSecond));
    if (qos.iscsi.MaxBitsPerSecond != 0)
        block.appendStringAttribute(RM_ATTR_MAX_BANDWIDTH, iscsiRateText(qos.iscsi.MaxBitsPerSecond));
    else // no limit but the port's own
        appendIfRead(block, RM_ATTR_MAX_BANDWIDTH, readSpeedText(port, RM_ATTR_SPEED_TEXT));
}

void appendSpeeds(AttrBlockWriter& block, HBA_NAME port, PortKind kind, uint32_t fcSpeed)
{
    const bool fcoe = kind == PortKind::Fcoe;
    appendIfRead(block, RM_ATTR_SPEED_TEXT, readSpeedText(port, RM_ATTR_SPEED_TEXT, fcoe ? &fcSpeed : nullptr));
    if (uint32_t throttle = 0; fcoe && TvnCNAGetPfcThrottle(port, &throttle) == RM_STATUS_OK)
        block.appendInt32Attribute(RM_ATTR_PFC_THROTTLE, throttle);

    if (kind == PortKind::Iscsi) {
        appendIscsiBandwidth(block, port);
    } else {
        appendIfRead(block, RM_ATTR_MIN_BANDWIDTH, readSpeedText(port, RM_ATTR_MIN_BANDWIDTH));
        appendIfRead(block, RM_ATTR_MAX_BANDWIDTH, readSpeedText(port, RM_ATTR_MAX_BANDWIDTH));
    }
}

} // namespace

RM_STATUS buildPortAttributes(HBA_NAME port, AttrBlockWriter& block)
{
    const PortKind kind = identifyAndRefresh(port, RM_REFRESH_ALL).kind;
    Port attributes{};
    if (speaksFibreChannel(kind)) {
        HBA_HANDLE handle = 0;
        if (const RM_STATUS status = readPort(port, kind, attributes, handle); status != RM_STATUS_OK)
            return status;
        appendFibreChannel(block, port, kind, attributes, handle);
    } else {
        appendEthernet(block, port, kind);
    }

    if (isConverged(kind) && !block.overflowed()) {
        appendPhysicalPort(block, port);
        appendSpeeds(block, port, kind, attributes.PortSpeed);
    }
    if (hasCapability(port, RM_FEATURE_IZ_10GBASE_T))
        appendRows(block, port, kBaseT);
    if (kind == PortKind::Nic)
        appendIfRead(block, RM_ATTR_VEPA_STATE, readCnaInt32(port, RM_ATTR_VEPA_STATE));
    return block.status();
}

RM_STATUS TvnCNAGetPortState(HBA_NAME port, AttrBlockWriter& block)
{
    const PortKind kind = identifyAndRefresh(port, RM_REFRESH_LINK).kind;
    Port attributes{};
    if (speaksFibreChannel(kind)) {
        HBA_HANDLE handle = 0;
        if (const RM_STATUS status = readPort(port, kind, attributes, handle); status != RM_STATUS_OK)
            return status;
    }

    if (isConverged(kind))
        appendRows(block, port, kConvergedState);
    else
        block.appendInt32Attribute(RM_ATTR_PORT_STATE, attributes.PortState);
    return block.status();
}

} // namespace rized
