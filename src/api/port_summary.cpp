// The summary record of a local port in its four versions. Each version begins with the one before it, so the newest
// is filled and the caller is given as much of it as was asked for.
#include "api/frames.h"
#include "base/text.h"
#include "frame/board_vpd.h"
#include "frame/hba_name.h"
#include "frame/wwn_checks.h"
#include "platform/chips.h"
#include "queries/attributes/builders.h"

#include <rized/local_adapters.h>

#include <sys/utsname.h>

#include <array>

using namespace rized;

namespace {

constexpr std::string_view kUnknownHost = "UNKNOWN HOST";

// Versions 1 and 2 are older than the converged adapters.
enum class Ports { ByHbaApiIndex, ByBoardNumber };

struct ProtocolFlags {
    uint32_t protocol;
    uint32_t flags;
};

constexpr auto kProtocolFlags = std::to_array<ProtocolFlags>({
    {RM_PROTOCOL_ISCSI, RM_HBA_FLAG_CONVERGED | RM_HBA_FLAG_ISCSI},
    {RM_PROTOCOL_FCOE, RM_HBA_FLAG_CONVERGED | RM_HBA_FLAG_FCOE},
    {RM_PROTOCOL_NIC, RM_HBA_FLAG_CONVERGED | RM_HBA_FLAG_NIC},
    {RM_PROTOCOL_BRISKO_FC, RM_HBA_FLAG_BRISKO_FC},
    {RM_PROTOCOL_NIC_ROCE, RM_HBA_FLAG_CONVERGED | RM_HBA_FLAG_NIC | RM_HBA_FLAG_ROCE},
});

// The field is still zero, and a text that fills it gets no terminator.
void fillField(std::span<char> field, const std::optional<std::string>& text)
{
    if (text)
        text->copy(field.data(), field.size());
}

HBA_NAME nameIn(const AttrRecords& block, AttrId id)
{
    return toName(block.bytes(id).value_or(ByteView{}));
}

std::string familyModel(uint32_t family)
{
    return std::string{GetAdapterType(family).value_or("")};
}

uint32_t kindFlags(const AttrRecords& block, uint32_t family)
{
    uint32_t flags = 0;
    if (kCeeFamilies.contains(family & RM_FAMILY_ID_MASK))
        flags |= RM_HBA_FLAG_CEE;
    if (block.int32(RM_ATTR_SUBSYSTEM_VENDOR_ID) == kHpVendorId &&
        kFlaggedHpSubsystems.contains(block.int32(RM_ATTR_SUBSYSTEM_ID).value_or(0)))
        flags |= RM_HBA_FLAG_HP_BLADE;
    if (block.int32(RM_ATTR_PHY_TYPE) == uint32_t{RM_PHY_TYPE_10GBASE_T})
        flags |= RM_HBA_FLAG_10GBASE_T;
    for (const ProtocolFlags& row : kProtocolFlags) {
        if (block.int32(RM_ATTR_PROTOCOL) == row.protocol)
            flags |= row.flags;
    }
    return flags;
}

void describeEthernetFunction(const AttrRecords& block, RM_LOCAL_HBA_INFO& info)
{
    fillField(info.model, block.text(RM_ATTR_MODEL));
    info.nodeName = nameIn(block, RM_ATTR_MAC_ADDRESS);
}

void describeFibrePort(const AttrRecords& block, RM_LOCAL_HBA_INFO_V2& info)
{
    info.v1.fabricName = nameIn(block, RM_ATTR_FABRIC_NAME);
    info.v1.nodeName = nameIn(block, RM_ATTR_NODE_WWN);
    const std::string fallback = block.text(RM_ATTR_MODEL).value_or(familyModel(info.v1.family));
    fillField(info.v1.model, block.text(RM_ATTR_VPD_MODEL).value_or(fallback));
    fillField(info.portNumber, block.text(RM_ATTR_VPD_PORT_NUMBER));
    if (block.int32(RM_ATTR_TARGET_MODE).value_or(0) != 0)
        info.v1.family |= RM_FAMILY_TARGET_MODE;
}

bool isEthernetFunction(uint32_t flags)
{
    return (flags & (RM_HBA_FLAG_NIC | RM_HBA_FLAG_ISCSI)) != 0;
}

RM_STATUS describePort(const AttrRecords& block, Ports ports, RM_LOCAL_HBA_INFO_V4& info)
{
    RM_LOCAL_HBA_INFO& basics = info.v3.v2.v1;
    const std::string host = block.text(RM_ATTR_HOST_NAME).value_or("");
    copyText(basics.hostName, host.empty() ? kUnknownHost : host);
    copyText(basics.manufacturer, block.text(RM_ATTR_MANUFACTURER).value_or(""));

    const auto family = block.int32(RM_ATTR_ADAPTER_FAMILY);
    if (!family)
        return RM_STATUS_ERROR;
    basics.family = (*family & RM_FAMILY_ID_MASK) | RM_FAMILY_VALID;
    fillField(info.v3.v2.serialNumber, block.text(RM_ATTR_SERIAL_NUMBER));

    if (ports == Ports::ByBoardNumber)
        info.v3.flags = kindFlags(block, *family);
    if (isEthernetFunction(info.v3.flags))
        describeEthernetFunction(block, basics);
    else
        describeFibrePort(block, info.v3.v2);
    info.v3.physicalPort = static_cast<uint16_t>(block.int32(RM_ATTR_PHYSICAL_PORT).value_or(0));
    info.v3.pciFunction = static_cast<uint16_t>(block.int32(RM_ATTR_PCI_FUNCTION).value_or(RM_PCI_NUMBER_UNKNOWN));
    info.pciBus = static_cast<uint16_t>(block.int32(RM_ATTR_PCI_BUS).value_or(RM_PCI_NUMBER_UNKNOWN));
    if (const auto portList = block.text(RM_ATTR_PORT_LIST)) {
        fillField(info.portList, portList);
        info.v3.flags |= RM_HBA_FLAG_PORT_LIST;
    }
    return RM_STATUS_OK;
}

void reportState(const AttrRecords& block, uint32_t flags, RM_LOCAL_HBA_HANDLE& handle)
{
    if (const auto state = block.int32(RM_ATTR_PORT_STATE))
        handle.portState = static_cast<uint8_t>(*state);
    if (const auto state = block.int32(RM_ATTR_PHYSICAL_PORT_STATE); state && (flags & RM_HBA_FLAG_CONVERGED) != 0)
        handle.physicalPortState = static_cast<uint8_t>(*state);
    if (!isEthernetFunction(flags))
        handle.discoveredPorts = block.int32(RM_ATTR_DISCOVERED_PORTS).value_or(0);
}

RM_STATUS rm_intGetLocalHBAInfo(RM_LOCAL_HBA_HANDLE& handle, Ports ports, RM_LOCAL_HBA_INFO_V4& info)
{
    handle.reserved0 = 0;
    handle.discoveredPorts = 0;

    const auto number = static_cast<int>(handle.adapterIndex);
    HBA_NAME port{};
    if (TvnGetWwpn(ports == Ports::ByBoardNumber ? number : TvnHbaApiBrdNumToBrdNum(number), port) != RM_STATUS_OK)
        return RM_STATUS_ERROR_NO_LOCAL_HBA;

    AttrBlockBuffer block;
    const RM_STATUS built = buildDiscoveryAttributes(port, block.writer());
    if (built == RM_STATUS_ERROR_ADAPTER_STOPPED) {
        handle.adapterState = RM_ADAPTER_STATE_STOPPED;
        handle.reserved2 = handle.physicalPortState = handle.portState = 0;
    } else if (built != RM_STATUS_OK) {
        return built;
    }

    info.v3.v2.v1.portName = port;
    const RM_STATUS status = describePort(block.records(), ports, info);
    reportState(block.records(), info.v3.flags, handle);
    return status;
}

template <typename Record, typename Part>
RM_STATUS readSummary(RM_LOCAL_HBA_HANDLE* handle, Record* record, Ports ports, Part partOf)
{
    if (anyNull({handle, record}))
        return RM_STATUS_ERROR_ARG;
    RM_LOCAL_HBA_INFO_V4 info{.v3 = {.pciFunction = RM_PCI_NUMBER_UNKNOWN}, .pciBus = RM_PCI_NUMBER_UNKNOWN};
    const RM_STATUS status = guarded([&] { return rm_intGetLocalHBAInfo(*handle, ports, info); });
    *record = partOf(info);
    return status;
}

RM_STATUS summariseFromHbaApi(RM_LOCAL_HBA_HANDLE& handle, RM_LOCAL_HBA_INFO& info)
{
    if (handle.present == 0)
        return RM_STATUS_ERROR_NO_LOCAL_HBA;
    const OpenAdapter adapter = OpenLocalAdapter(static_cast<int>(handle.adapterIndex));
    if (!adapter)
        return adapter.status();

    HBA_ADAPTERATTRIBUTES attributes;
    if (const HBA_STATUS status = readAdapterAttributes(adapter, attributes); status != HBA_STATUS_OK)
        return status;
    HBA_PORTATTRIBUTES port;
    if (const HBA_STATUS status = readPortAttributes(adapter, port); status != HBA_STATUS_OK)
        return status;
    if (!IsTavrinPort(toName(port.PortWWN)))
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;

    handle.reserved1 = 0;
    handle.discoveredPorts = port.NumberofDiscoveredPorts;
    info = {.portName = toName(port.PortWWN), .nodeName = toName(port.NodeWWN), .fabricName = toName(port.FabricName)};

    const int board = TvnGetBoardNumber(info.portName);
    utsname system{};
    const bool hostKnown = ::uname(&system) == 0;
    info.family = (AdapterFamily(board) & RM_FAMILY_ID_MASK) | (hostKnown ? RM_FAMILY_VALID : 0);
    copyText(info.hostName, hostKnown ? system.nodename : kUnknownHost);
    copyText(info.manufacturer, fieldText(attributes.Manufacturer));
    if (board == kNoBoard)
        return RM_STATUS_ERROR_INVALID_HANDLE;

    const std::string model = vpdModelName(board);
    copyText(info.model, model.empty() ? familyModel(info.family) : model);
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS RM_GetLocalHBAInfo(RM_LOCAL_HBA_HANDLE* handle, RM_LOCAL_HBA_INFO* info)
{
    return readSummary(handle, info, Ports::ByHbaApiIndex, [](const auto& all) { return all.v3.v2.v1; });
}

RM_STATUS RM_GetLocalHBAInfoV2(RM_LOCAL_HBA_HANDLE* handle, RM_LOCAL_HBA_INFO_V2* info)
{
    return readSummary(handle, info, Ports::ByHbaApiIndex, [](const auto& all) { return all.v3.v2; });
}

RM_STATUS RM_GetLocalHBAInfoV3(RM_LOCAL_HBA_HANDLE* handle, RM_LOCAL_HBA_INFO_V3* info)
{
    return readSummary(handle, info, Ports::ByBoardNumber, [](RM_LOCAL_HBA_INFO_V4 all) {
        all.v3.flags &= ~uint32_t{RM_HBA_FLAG_PORT_LIST};
        return all.v3;
    });
}

RM_STATUS RM_GetLocalHBAInfoV4(RM_LOCAL_HBA_HANDLE* handle, RM_LOCAL_HBA_INFO_V4* info)
{
    return readSummary(handle, info, Ports::ByBoardNumber, [](const auto& all) { return all; });
}

RM_STATUS RM_GetLocalAdapterInfo(RM_LOCAL_HBA_HANDLE* handle, RM_LOCAL_HBA_INFO* info)
{
    if (anyNull({handle, info}))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] { return summariseFromHbaApi(*handle, *info); });
}
