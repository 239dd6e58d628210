// The properties that can be written, and the values that each accepts. All others are read-only.
#include "model/tree/actions.h"
#include "model/tree/profiles.h"

namespace sim::tree {
namespace {

constexpr uint32_t kAnyNumber = UINT32_MAX;

struct Choice {
    const char* properties;
    const char* values;
};

constexpr Choice kChoices[] = {
    {"PortState,VNTagState,SRIOVState,VEPAState,LogicalLinkState", "Enabled,Disabled"},
    {"TxState,RxState,PortDescriptionTLV,SystemDescriptionTLV,SystemNameTLV,SystemCapabilitiesTLV,DCBXState",
     "enabled,disabled"},
    {"Willing,Advertise,Enabled,iSCSIBIOSEnable,iSNSEnabled", "yes,no"},
    {"InitialR2T,ImmediateData", "Yes,No"},
    {"HeaderDigest,DataDigest", "CRC32C,None"},
    {"DCBXMode", "CEE,CIN"},
    {"iSCSIBoot", "true,false"},
    {"Type", "NIC,iSCSI,FCoE"},
};

struct Limit {
    const char* properties;
    uint32_t largest;
};

constexpr Limit kNumbers[] = {
    {"QUNADebugLevel,TxThrottle", kAnyNumber},
    {"PriorityBitMap,PG15PriorityMembership,PCIFunctionMask,TraceLevel", 0xFF},
    {"PortMask", 0xF},
    {"MaxBitsPerSecond", 10000},
    {"LPVID", 4094},
    {"ETO", 3600},
    {"NVPValue", 100},
};

constexpr Limit kTextLengths[] = {
    {"InitiatorAlias", 255},
    {"InitiatoriSCSIName", 223},
    {"FFVName", 35},
    {"InitiatorSecret,TargetSecret", 16},
};

Outcome store(const Node& property, const std::string& value, bool isValid)
{
    if (!isValid)
        return invalid("value for " + property.name);
    property.group.set(property.name, value);
    return {};
}

// It need not lie in the port's subnet, since callers set it before the address.
Outcome writeGateway(const Node& property, const std::string& value)
{
    const std::string address = canonicalAddress(value);
    const bool isIPv6 = property.name == "DefaultIPv6Gateway";
    const bool isUnicast = isIPv6 ? !address.starts_with("ff") : std::strtoul(address.c_str(), nullptr, 10) < 224;
    if (address.empty() || !isUnicast || isIPv6 != (address.find(':') != std::string::npos))
        return refuse(QUNA_CODE_BAD_GATEWAY, "Invalid gateway");
    return store(property, address, true);
}

} // namespace

Outcome writeProperty(const Node& property, const std::string& value)
{
    const std::string& name = property.name;
    if (property.group.enclosing("ConfiguredProfile") != Group::root())
        return writeProfileProperty(property, value);
    if (name == "DefaultGateway" || name == "DefaultIPv6Gateway")
        return writeGateway(property, value);
    if (name == "MACAddress")
        return store(property, value, isMacAddress(value));

    for (const Choice& choice : kChoices) {
        if (isListed(name, choice.properties))
            return store(property, value, isListed(value, choice.values));
    }
    for (const Limit& limit : kNumbers) {
        if (isListed(name, limit.properties))
            return store(property, value, numberUpTo(value, limit.largest).has_value());
    }
    for (const Limit& limit : kTextLengths) {
        if (isListed(name, limit.properties))
            return store(property, value, value.size() <= limit.largest);
    }
    return {kReadOnly, kGeneralFailure, name + " is read-only"};
}

} // namespace sim::tree
