// The attributes of converged functions that are texts or bytes.

#include "base/text.h"
#include "model/cna/attribute_table.h"
#include "model/cna/attributes.h"
#include "model/feature_list.h"

namespace rized {
namespace {

using namespace attribute_table;

/// The bytes to hand out, as far as the caller has room.
using Text = Answer<std::string>;

// The limit on the caller's room, tested before any lookup. It also bounds the text that
// zeroFilled builds.
constexpr size_t kLargestRoom = 256;

// The closing zero is part of the answer: a text of 4 characters goes out as 5 bytes, and an empty
// one as a single zero byte.
Text terminated(std::string text)
{
    text.push_back('\0');
    return text;
}

// Field is a pointer to member fixed at compile time. Each row of the table thus gets a plain
// function of its own, and the pointer's type tells which struct the member belongs to.
template <auto Field>
Text text(const Source& source)
{
    return terminated(source[Field]);
}

// The answer takes up the whole room, so nothing the caller had in the buffer remains behind the
// text. With a room of 8, a text of 5 characters is followed by three zero bytes; one longer than
// the room is cut to it.
template <auto Field>
Text zeroFilled(const Source& source)
{
    std::string filled = source[Field];
    filled.resize(source.room);
    return filled;
}

// Until the NIC's properties have been read in full, the answer is an empty text and not an
// address made from fields that may not have been filled.
template <auto Field>
Text ipv4(const Source& source)
{
    return terminated(source.own.nic.fullyRead ? treeText(source[Field]) : "");
}

template <auto Field>
Text ipv6(const Source& source)
{
    return terminated(source[Field].text);
}

// Outside Brisko the high four bits of the revision choose a letter counted from A and the low
// four follow as a hex digit: 0x21 ends in "C1", behind the generation character.
Text getHWRevFromPCIRegs(const Source& source)
{
    const unsigned revision = source.own.ids.revisionId;
    if (!source.function.place.adapter->isBrisko())
        return terminated(formatText("E%c %c%x", static_cast<char>(source.adapter.m_Generation), 'A' + (revision >> 4U),
                                     revision & 0xFU));

    using Stepping = std::pair<unsigned, const char*>;
    // On Brisko only exact matches have a name: 0x10 gives "B0", while 0x11 falls through and is
    // written as the number "0x11".
    for (const auto& [id, name] : {Stepping{0x00, "A0"}, Stepping{0x10, "B0"}, Stepping{0x30, "P3"}}) {
        if (revision == id)
            return terminated(name);
    }
    return terminated(formatText("0x%x", revision));
}

// The name goes out as raw bytes, not as text, so no closing zero is added.
Text nameBytes(HBA_NAME name)
{
    return std::string{charsOf(name.bytes)};
}

Text functionName(const Source& source)
{
    return nameBytes(source.function.place.name);
}

/// The factory name of an FCoE function ends in its MAC address.
Text factoryAddress(const Source& source)
{
    const HbaPort* board = gMainFeatureList.GetHbaPortObject(source.function.place.name);
    // No value, yet a good status: the caller's room is left as it was, and the status alone does
    // not show it.
    if (board == nullptr)
        return Text::none(RM_STATUS_OK);
    // Skipping the first two of the name's eight bytes leaves the six of the MAC address. They are
    // made into a name again so that the answer has the same form as the other names.
    return nameBytes(toName(ByteView{board->m_DefaultWWPN.bytes}.subspan(2)));
}

// An empty list is answered as an unsupported command, so the caller can tell it from a list that
// is there.
Text portList(const Source& source)
{
    const std::string& ports = source.function.place.adapter->portList();
    return ports.empty() ? Text::none(RM_STATUS_ERROR_COMMAND_UNSUPPORTED) : terminated(ports);
}

Text notAvailable(const Source& /*source*/)
{
    return terminated(kMalNotAvailable);
}

// A NIC always reports its bandwidth. For iSCSI the size of the caller's room decides: 20 bytes
// give "N/A", 21 give the figure.
bool reportsBandwidth(const Source& source)
{
    constexpr size_t kTooSmallForIscsi = 20;
    return source.is(kNic) || (source.is(kIscsi) && source.room > kTooSmallForIscsi);
}

// The value counts tens of megabits, so 100 is the step to gigabits: 50 gives "500 MBit/sec", 100
// gives "1.00 GBit/sec" and 250 gives "2.50 GBit/sec".
Text bandwidth(const Source& source, uint32_t tensOfMegabits)
{
    if (!reportsBandwidth(source))
        return terminated("N/A");
    if (tensOfMegabits < 100)
        return terminated(formatText("%u MBit/sec", tensOfMegabits * 10));
    return terminated(formatText("%.2f GBit/sec", static_cast<float>(tensOfMegabits) * 10.0F / 1000.0F));
}

Text minimumBandwidth(const Source& source)
{
    return bandwidth(source, source.own.vNIC.MinBandwidth);
}

Text maximumBandwidth(const Source& source)
{
    const uint32_t limit = source.own.vNIC.MaxBandwidth;
    // Zero and the largest 16-bit and 32-bit values all stand for no limit. Functions that do not
    // report bandwidth have to be kept out of this test, or they would answer "No Limit" and not
    // "N/A".
    if (reportsBandwidth(source) && (limit == 0 || limit == UINT16_MAX || limit == UINT32_MAX))
        return terminated("No Limit");
    return bandwidth(source, limit);
}

using Controller = MalWQProperties;

// Each row holds an attribute, the kinds of function that have it and the reader that makes the
// answer. The two vNIC bandwidth rows are open to all kinds because their readers sort out the
// kinds themselves and answer "N/A" for the rest.
constexpr auto kTexts = std::to_array<Row<std::string>>({
    {RM_ATTR_MANUFACTURER, kAll, text<&Controller::Manufacturer>},
    {RM_ATTR_SERIAL_NUMBER, kAll, text<&Controller::SerialNumber>},
    {RM_ATTR_MODEL, kAll, text<&Controller::ModelNumber>},
    {RM_ATTR_MODEL_DESCRIPTION, kAll, text<&Controller::Description>},
    {RM_ATTR_HARDWARE_VERSION, kAll, getHWRevFromPCIRegs},
    {RM_ATTR_OPTION_ROM_VERSION, kAll, text<&Controller::BootCodeVersion>},
    {RM_ATTR_FIRMWARE_VERSION, kAll, text<&Controller::ActiveFirmwareVersion>},
    {RM_ATTR_DRIVER_NAME, kEthernet, text<&MalDriver::DriverName>},
    {RM_ATTR_ACTIVE_FIRMWARE, kAll, text<&Controller::ActiveFirmwareVersion>},
    {RM_ATTR_IEEE_ADDRESS, kFcoe, factoryAddress},
    {RM_ATTR_DRIVER_VERSION, kEthernet, text<&MalDriver::DriverVersion>},
    {RM_ATTR_BOOT_BIOS_VERSION, kAll, text<&Controller::BIOSVersion>},
    {RM_ATTR_PORT_CONTROLLER_NAME, kNic, text<&Controller::PortControllerName>},
    {RM_ATTR_CONTROLLER_TYPE, kNic, text<&Controller::ControllerType>},
    {RM_ATTR_PROTOCOL_SUPPORTED, kNic, text<&Controller::ProtocolSupported>},
    {RM_ATTR_IPL_FILE_NAME, kAll, text<&Controller::IPLFileName>},
    {RM_ATTR_NCSI_VERSION, kAll, text<&Controller::NCSIVersion>},
    {RM_ATTR_FCOE_UNIVERSAL_BOOT_VERSION, kAll, text<&Controller::FCoEUniversalVersion>},
    {RM_ATTR_FCOE_X86_BIOS_VERSION, kAll, text<&Controller::FCoEx86BIOSVersion>},
    {RM_ATTR_FCOE_EFI_VERSION, kAll, text<&Controller::FCoEEFIVersion>},
    {RM_ATTR_FCOE_FCODE_VERSION, kAll, text<&Controller::FCoEFCODEVersion>},
    {RM_ATTR_UEFI_BIOS_VERSION, kAll, text<&Controller::UEFIBIOSVersion>},
    {RM_ATTR_UEFI_NIC_VERSION, kAll, text<&Controller::UEFINICVersion>},
    {RM_ATTR_UEFI_FCODE_VERSION, kAll, text<&Controller::UEFIFCODEVersion>},
    {RM_ATTR_UEFI_ISCSI_VERSION, kAll, text<&Controller::UEFISCSIVersion>},
    {RM_ATTR_PCIE_LINK_SPEED, kAll, text<&Controller::PCIExpressLinkSpeed>},
    {RM_ATTR_PCIE_BUS_WIDTH, kAll, text<&Controller::PCIExpressBusWidth>},
    {RM_ATTR_PORT_LIST, kAll, portList},
    {RM_ATTR_FLASH_FIRMWARE_VERSION, kAll, text<&Controller::FirmwareVersionOnFlash>},
    {RM_ATTR_NETWORK_BOOT_METHODS, kNic, text<&MalNetworkBootConfiguration::AvailableNetworkBootMethods>},
    {RM_ATTR_NETWORK_BOOT_METHOD, kNic, text<&MalNetworkBootConfiguration::NetworkBootMethod>},
    {RM_ATTR_PORT_NAME, kEthernet, functionName},
    {RM_ATTR_INTERFACE_NAME, kNic, text<&CnaNicProperties::IfName>},
    {RM_ATTR_PERMANENT_MAC_TEXT, kEthernet, text<&CnaFunctionProperties::permanentMacText>},
    {RM_ATTR_PROTOCOL_IF_TYPE, kNic, text<&MalCim::ProtocolIfType>},
    {RM_ATTR_LINK_TECHNOLOGY, kNic, text<&MalCim::LinkTechnology>},
    {RM_ATTR_CAPABILITIES, kNic, text<&MalCim::Capabilities>},
    {RM_ATTR_ENABLED_CAPABILITIES, kNic, text<&MalCim::EnabledCapabilities>},
    {RM_ATTR_IP_ENDPOINT_NAME, kNic, text<&MalCim::IPProtocolEndPointName>},
    {RM_ATTR_IP_PROTOCOL_IF_TYPE, kNic, text<&MalCim::IPProtocolIfType>},
    {RM_ATTR_IPV4_ADDRESS, kNic, ipv4<&MalCim::IPv4Address>},
    {RM_ATTR_SUBNET_MASK, kNic, ipv4<&MalCim::SubnetMask>},
    {RM_ATTR_ADDRESS_ORIGIN, kNic, text<&MalCim::AddressOrigin>},
    {RM_ATTR_CURRENT_MAC_TEXT, kEthernet, text<&CnaFunctionProperties::currentMacText>},
    {RM_ATTR_VNIC_NAME, kEthernet, text<&MalvNIC::vNICName>},
    {RM_ATTR_VNIC_MIN_BANDWIDTH, kAll, minimumBandwidth},
    {RM_ATTR_VNIC_MAX_BANDWIDTH, kAll, maximumBandwidth},
    {RM_ATTR_PORT_STATUS_TEXT, kAll, notAvailable},
    {RM_ATTR_GATEWAY, kNic, ipv4<&MalCim::GateWay>},
    {RM_ATTR_IPV6_ADDRESS, kNic, ipv6<&MalCim::IPv6Address>},
    {RM_ATTR_PHY_CONFIGURATION_ID, kAll, text<&Controller::PHYConfigurationId>},
    {RM_ATTR_PHY_FIRMWARE_VERSION, kAll, text<&Controller::PHYFirmwareVersion>},
    {RM_ATTR_AUTONEG_SPEEDS, kAll, zeroFilled<&MalPhyPortSpeedSettings::ANSpeedsSupported>},
    {RM_ATTR_FORCED_SPEEDS, kAll, zeroFilled<&MalPhyPortSpeedSettings::ForceSpeedsSupported>},
    {RM_ATTR_CONFIGURED_SPEED, kAll, zeroFilled<&MalPhyPortSpeedSettings::ConfiguredSpeed>},
    {RM_ATTR_IPV6_GATEWAY, kNic, ipv6<&MalCim::IPV6Gateway>},
});

} // namespace

RM_STATUS GetCNAAttrString(const CTvnCNAMgmt& manager, HBA_NAME name, uint32_t id, ByteSpan room)
{
    if (room.size() > kLargestRoom)
        return RM_STATUS_ERROR;
    // The size of the room goes along because some readers depend on it: zeroFilled pads to it,
    // and reportsBandwidth decides by it.
    const Text answer = lookUp(kTexts, manager, name, id, room.size());
    // A value may be missing even when the status is good, as with an FCoE function whose board is
    // not found, so the value is tested here and not the status.
    if (answer.value)
        copyBytes(room, bytesOf(std::string_view{*answer.value}));
    return answer.status;
}

} // namespace rized
