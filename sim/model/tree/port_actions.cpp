// The actions of a physical port: its beacon, speed, PHY, channels and DCB settings.
#include "core/encoding.h"
#include "core/files.h"
#include "model/product_data.h"
#include "model/tree/actions.h"
#include "model/tree/controllers.h"

namespace sim::tree {
namespace {

constexpr uint32_t kWholeBandwidth = 100;
constexpr size_t kMaxApplicationTlvs = 15;

Outcome beacon(const Group& port, const Arguments& arguments)
{
    const std::string& state = arguments[2];
    const auto lit = findInstance(port.parent(), port.baseName(), {{"BeaconState", "Enabled"}});
    if (state == "Enabled" && lit && *lit != port)
        return refuse(QUNA_CODE_OTHER_BEACON_ON, "Another port's beacon is on");
    port.set("BeaconState", state);
    return {};
}

// Each number holds four bytes of the page, the first as its least significant.
Outcome dumpTransceiver(const Group& port, const Arguments& arguments)
{
    if (!isListed(arguments[0], "A0,A2"))
        return invalid("page");
    const auto page = transceiverPage(hardwareOf(port), arguments[0] == "A0" ? kSerialIdPage : kDiagnosticsPage);
    if (!page)
        return refuse(kGeneralFailure, "No transceiver");

    Outcome outcome;
    for (size_t offset = 0; offset < 128; offset += 4)
        outcome.text += format("%s%08x", offset == 0 ? "" : " ", static_cast<unsigned>(getLittle(*page, offset, 4)));
    return outcome;
}

Outcome setPortSpeed(const Group& port, const Arguments& arguments)
{
    const std::string& mode = arguments[1];
    const std::string speed = mode == "Default" ? "10Gb" : arguments[0];
    if (!isListed(mode, "Default,Auto-Negotiate,Force") || !numberUpTo(arguments[2], 10))
        return refuse(QUNA_CODE_BAD_SPEED_SETTING, "Invalid mode or cable length");
    if (speed.empty())
        return refuse(QUNA_CODE_SPEED_REQUIRED, "This mode needs a speed");
    if (!isListed(speed, port.get(mode == "Force" ? "ForceSpeedsSupported" : "ANSpeedsSupported")))
        return refuse(QUNA_CODE_SPEED_NOT_SUPPORTED, "Speed not supported");
    port.fill({{"ConfiguredSpeed", speed}, {"Mode", mode}, {"DACCableLength", arguments[2]}});
    return {};
}

Outcome selfTest(const Group& phy, const Arguments&)
{
    phy.fill({{"SelfTestResult", document("surroundings").at("phySelfTest")}});
    return {};
}

Outcome runCableTest(const Group& phy, const Arguments&)
{
    const Json& cable = document("surroundings").at("cable");
    for (size_t index = 0; const std::string pair : {"PairA", "PairB", "PairC", "PairD"}) {
        phy.fill({{pair + "Result", cable.at("results").at(index)},
                  {pair + "LengthEstimation", cable.at("lengths").at(index)}});
        ++index;
    }
    phy.set("NVPUsed", phy.get("NVPValue"));
    return {};
}

// Over the other instances of the same repeated group.
uint64_t sumOfOthers(const Group& group, std::string_view property)
{
    uint64_t sum = 0;
    for (const auto& [number, other] : group.parent().instances(group.baseName()))
        sum += other == group ? 0 : other.number(property);
    return sum;
}

Outcome configureQos(const Group& channel, const Arguments& arguments)
{
    const auto minimum = numberUpTo(arguments[0], kWholeBandwidth);
    if (!minimum || !numberUpTo(arguments[1], kWholeBandwidth))
        return invalid("bandwidth");
    if (*minimum + sumOfOthers(channel, "MinBandwidth") > kWholeBandwidth)
        return refuse(QUNA_CODE_PARAMETER_OUT_OF_RANGE, "The minimum bandwidths add up to more than 100");
    channel.fill({{"MinBandwidth", arguments[0]}, {"MaxBandwidth", arguments[1]}});
    return {};
}

// At no time may a priority be in two groups, or the bandwidths add up to more than the link has.
Outcome configurePriorityGroup(const Group& group, const Arguments& arguments)
{
    const auto membership = numberUpTo(arguments[0], 0xFF);
    const auto bandwidth = numberUpTo(arguments[1], kWholeBandwidth);
    if (!membership || !bandwidth)
        return invalid("priority group");
    if ((*membership & sumOfOthers(group, "PriorityMembership")) != 0)
        return refuse(QUNA_CODE_PARAMETER_OUT_OF_RANGE, "The priority is in another group");
    if (*bandwidth + sumOfOthers(group, "Bandwidth") > kWholeBandwidth)
        return refuse(QUNA_CODE_PARAMETER_OUT_OF_RANGE, "The bandwidths add up to more than 100");
    group.fill({{"PriorityMembership", format("0x%x", *membership)}, {"Bandwidth", *bandwidth}});
    return {};
}

Outcome addApplicationTlv(const Group& tlvs, const Arguments& arguments)
{
    Json values;
    for (size_t slot = 0; const char* property : {"ProtocolSelector", "ProtocolID", "PriorityBitMap"}) {
        const auto number = numberUpTo(arguments[slot++], 0xFFFF);
        if (!number)
            return invalid(property);
        values[property] = format("0x%x", *number);
    }
    if (tlvs.instances("ApplicationTLV").size() == kMaxApplicationTlvs)
        return refuse(kGeneralFailure, "The table is full");
    tlvs.add("ApplicationTLV", values);
    return {};
}

// The entries above it move down.
Outcome deleteApplicationTlv(const Group& tlvs, const Arguments& arguments)
{
    const auto entries = tlvs.instances("ApplicationTLV");
    const auto first = numberUpTo(arguments[0], kMaxApplicationTlvs);
    if (!first || !entries.contains(*first))
        return invalid("instance");

    uint32_t number = *first;
    for (; entries.contains(number + 1); ++number) {
        for (const Node& property : entries.at(number + 1).children())
            entries.at(number).set(property.name, property.group.get(property.name));
    }
    return removeInstance(tlvs, "ApplicationTLV", std::to_string(number));
}

// The library reads the file when it is asked to, and the profile keeps how much it read.
Outcome configureProvisionInfo(const Group& profile, const Arguments& arguments)
{
    const auto file = readFile(arguments[0]);
    if (!file)
        return refuse(QUNA_CODE_CANNOT_OPEN_FILE, "Cannot open the provisioning file");
    profile.set("ProvisionInfoLength", std::to_string(file->size()));
    return {};
}

constexpr Action kActions[] = {
    {"Beacon", "Duration Period State", beacon},
    {"DumpTransceiverData", "Page", dumpTransceiver},
    {"SetPortSpeed", "Speed? Mode CableLength", setPortSpeed},
    {"ErasePortAndDiscoveryConfiguration", "", noEffect},
    {"ConfigureProvisionInfo", "FileName", configureProvisionInfo},
    {"SelfTest", "", selfTest},
    {"RunTDR", "", runCableTest},
    {"ConfigureQoS", "MinBandwidth MaxBandwidth", configureQos},
    {"ConfigurePGSettings", "PriorityMembership Bandwidth", configurePriorityGroup},
    {"AddApplicationTLV", "ProtocolSelector ProtocolID PriorityBitMap OUI?", addApplicationTlv},
    {"DeleteApplicationTLV", "Instance", deleteApplicationTlv},
};

} // namespace

std::span<const Action> portActions()
{
    return kActions;
}

} // namespace sim::tree
