// Adapter and port attributes and statistics, from the fields of the board's document.
#include "hbaapi/plug_in.h"

#include "model/fabric.h"

#include <bit>
#include <numeric>

namespace sim::hba {
namespace {

// Answers the HBA API's queries for adapter attributes, port attributes and port statistics out of
// the JSON documents of the boards. Each entry point passes onAdapter its API name, the handle and
// a lambda that receives the board's number and fills the caller's record. The board's own port
// and the ports it discovers both go through portAttributes, and localPortAttributes then adds
// what holds only for the own port. addAttributeCalls puts the entry points into the table of
// handlers.
constexpr HBA_COS kClasses2And3 = 0x0C;
constexpr HBA_UINT32 kMaxFrameSize = 2048;
constexpr HBA_UINT32 kUsualGigabits = 8;
// FCP is FC-4 type 8. The map consists of big-endian words, so type 8 is the lowest bit of the
// third byte. The bytes not listed are zero.
constexpr HBA_FC4TYPES kFcpOnly{{0x00, 0x00, 0x01}};

// Goes through numberOf, so the field may be a JSON number or a text such as "0x1f00". `usual`
// applies only when the key is missing.
HBA_UINT32 numberIn(const Json& fields, const char* key, HBA_UINT32 usual)
{
    return fields.contains(key) ? static_cast<HBA_UINT32>(numberOf(fields.at(key))) : usual;
}

// The speed bits of FC-GS, which are not in the order of the speeds.
HBA_PORTSPEED speedBit(HBA_UINT32 gigabits)
{
    constexpr std::array<HBA_UINT32, 6> kGigabitsByBit{1, 2, 10, 4, 8, 16};
    const auto found = std::ranges::find(kGigabitsByBit, gigabits);
    // The position in the list is the bit number: 8 gigabits stand at index 4 and give 1 << 4 =
    // 16, while 10 stand at index 2 and give 4. A speed that is not listed, such as 3, is reported
    // as unknown.
    return found == kGigabitsByBit.end() ? HBA_PORTSPEED_UNKNOWN : 1U << (found - kGigabitsByBit.begin());
}

// `port` may be a board's document or a discovered port, as both use the same field names.
// `seenFrom` is the number of the board that looks, and it selects the fabric. "wwnn" and "wwpn"
// are required, since at() throws without them; the other fields of the port have defaults.
HBA_PORTATTRIBUTES portAttributes(const Json& port, uint32_t seenFrom)
{
    HBA_PORTATTRIBUTES attributes{};
    attributes.NodeWWN = wwnOf(port.at("wwnn"));
    attributes.PortWWN = wwnOf(port.at("wwpn"));
    attributes.PortFcId = numberIn(port, "fcId", fcIdOf(seenFrom));
    attributes.PortType = numberIn(port, "portType", HBA_PORTTYPE_NPORT);
    attributes.PortState = numberIn(port, "portState", HBA_PORTSTATE_ONLINE);
    attributes.PortSupportedClassofService = kClasses2And3;
    attributes.PortSupportedFc4Types = kFcpOnly;
    attributes.PortActiveFc4Types = kFcpOnly;
    putText(attributes.PortSymbolicName, port.value("symbolicName", ""));
    // A port without "link", or with a link that names no speed, counts as 8 gigabits.
    attributes.PortSpeed = speedBit(numberIn(port.value("link", Json::object()), "gigabits", kUsualGigabits));
    // Must follow the line above, because the current speed is the default for the supported ones.
    attributes.PortSupportedSpeed = numberIn(port, "supportedSpeeds", attributes.PortSpeed);
    attributes.PortMaxFrameSize = kMaxFrameSize;
    // Without a fabric the name stays all zeros from the initialization.
    if (const Json* fabric = fabricOf(seenFrom))
        attributes.FabricName = wwnOf(fabric->at("name"));
    return attributes;
}

HBA_PORTATTRIBUTES localPortAttributes(uint32_t number)
{
    HBA_PORTATTRIBUTES attributes = portAttributes(board(number), number);
    putText(attributes.OSDeviceName,
            format("/sys/class/scsi_host/host%u", numberIn(board(number), "scsiHost", number)));
    attributes.NumberofDiscoveredPorts = static_cast<HBA_UINT32>(discoveredPorts(number).size());
    // Overrides what portAttributes filled in for a working link. PortSupportedSpeed is already
    // set by then and keeps its value, so a port that is down still tells what it can do. A
    // "portState" in the board's document wins over the link-down state.
    if (!linkIsUp(number)) {
        attributes.PortType = HBA_PORTTYPE_UNKNOWN;
        attributes.PortState = numberIn(board(number), "portState", HBA_PORTSTATE_LINKDOWN);
        attributes.PortSpeed = HBA_PORTSPEED_UNKNOWN;
    }
    return attributes;
}

HBA_STATUS getAdapterAttributes(HBA_HANDLE handle, HBA_ADAPTERATTRIBUTES* attributes)
{
    return onAdapter("HBA_GetAdapterAttributes", handle, {}, [&](uint32_t number) -> HBA_STATUS {
        const Json& fields = board(number);
        *attributes = {};
        putText(attributes->Manufacturer, fields.value("manufacturer", ""));
        putText(attributes->SerialNumber, fields.value("serialNumber", ""));
        putText(attributes->Model, fields.value("model", ""));
        putText(attributes->ModelDescription, fields.value("description", ""));
        putText(attributes->HardwareVersion, fields.value("hardwareVersion", ""));
        putText(attributes->DriverVersion, fields.at("driver").value("version", ""));
        putText(attributes->OptionROMVersion, fields.value("optionRomVersion", ""));
        putText(attributes->FirmwareVersion, fields.value("firmwareVersion", ""));
        putText(attributes->DriverName, fields.at("driver").value("name", ""));
        // Has to follow the lines that fill these three fields, because it reads them back from
        // the record. putText has ended each with a zero, as %s needs, and a text that was cut
        // there appears cut here too.
        putText(attributes->NodeSymbolicName, format("Tavrin %s FV%s DV%s", attributes->Model,
                                                     attributes->FirmwareVersion, attributes->DriverVersion));
        attributes->NodeWWN = wwnOf(fields.at("wwnn"));
        // The device id takes the upper 16 bits and the vendor id the lower: 0x1234 and 0xabcd
        // give 0x1234abcd.
        attributes->VendorSpecificID =
            numberIn(fields.at("pci"), "device", 0) << 16 | numberIn(fields.at("pci"), "vendor", 0);
        attributes->NumberOfPorts = 1;
        return HBA_STATUS_OK;
    });
}

HBA_STATUS getAdapterPortAttributes(HBA_HANDLE handle, HBA_UINT32 port, HBA_PORTATTRIBUTES* attributes)
{
    return onAdapter("HBA_GetAdapterPortAttributes", handle, {}, [&](uint32_t number) -> HBA_STATUS {
        // An adapter reports NumberOfPorts as 1, so 0 is the only valid port index.
        if (port != 0)
            return HBA_STATUS_ERROR_ILLEGAL_INDEX;
        *attributes = localPortAttributes(number);
        return HBA_STATUS_OK;
    });
}

HBA_STATUS getDiscoveredPortAttributes(HBA_HANDLE handle, HBA_UINT32 port, HBA_UINT32 index,
                                       HBA_PORTATTRIBUTES* attributes)
{
    return onAdapter("HBA_GetDiscoveredPortAttributes", handle, {{"index", index}}, [&](uint32_t number) -> HBA_STATUS {
        const std::vector<Json> ports = discoveredPorts(number);
        // Indexes count from 0 up to the NumberofDiscoveredPorts of the local port, which comes
        // from the same list: with three ports, 2 is the last valid one.
        if (port != 0 || index >= ports.size())
            return HBA_STATUS_ERROR_ILLEGAL_INDEX;
        *attributes = portAttributes(ports[index], number);
        return HBA_STATUS_OK;
    });
}

HBA_STATUS getPortAttributesByWwn(HBA_HANDLE handle, HBA_WWN name, HBA_PORTATTRIBUTES* attributes)
{
    const std::string wwpn = toHex(name.wwn);
    return onAdapter("HBA_GetPortAttributesByWWN", handle, {{"wwpn", wwpn}}, [&](uint32_t number) -> HBA_STATUS {
        // The board's own port is tried first, then the discovered ones; if neither matches, the
        // caller's record is left untouched. This compares texts, and toHex writes lower-case
        // digits without separators, so the document's "wwpn" must have that form to match.
        if (board(number).at("wwpn") == wwpn)
            *attributes = localPortAttributes(number);
        else if (const auto port = findDiscoveredPort(number, "wwpn", name.wwn))
            *attributes = portAttributes(*port, number);
        else
            return HBA_STATUS_ERROR_ILLEGAL_WWN;
        return HBA_STATUS_OK;
    });
}

// The board's "statistics" are the record's 15 counters in order. Without them the n-th counts 1000 * (board + 1) + n.
HBA_STATUS getPortStatistics(HBA_HANDLE handle, HBA_UINT32 port, HBA_PORTSTATISTICS* statistics)
{
    return onAdapter("HBA_GetPortStatistics", handle, {}, [&](uint32_t number) -> HBA_STATUS {
        if (port != 0)
            return HBA_STATUS_ERROR_ILLEGAL_INDEX;
        std::array<HBA_INT64, sizeof(HBA_PORTSTATISTICS) / sizeof(HBA_INT64)> counters{};
        // Counting starts at n = 0: board 0 gets 1000 to 1014, and board 1 gets 2000 to 2014. The
        // different ranges show which board an answer came from.
        std::iota(counters.begin(), counters.end(), HBA_INT64{1000} * (number + 1));
        *statistics = std::bit_cast<HBA_PORTSTATISTICS>(board(number).value("statistics", counters));
        return HBA_STATUS_OK;
    });
}

} // namespace

void addAttributeCalls(HBA_ENTRYPOINTSV2& calls)
{
    // Sets only these five handlers and leaves the other entries of the table as they are.
    calls.GetAdapterAttributesHandler = getAdapterAttributes;
    calls.GetAdapterPortAttributesHandler = getAdapterPortAttributes;
    calls.GetDiscoveredPortAttributesHandler = getDiscoveredPortAttributes;
    calls.GetPortAttributesByWWNHandler = getPortAttributesByWwn;
    calls.GetPortStatisticsHandler = getPortStatistics;
}

} // namespace sim::hba
