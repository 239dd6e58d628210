// The actions of an iSCSI initiator: CHAP, discovery, targets and sessions, on the SAN of surroundings.json.
#include "core/encoding.h"
#include "model/tree/actions.h"

#include <algorithm>
#include <strings.h>

namespace sim::tree {
namespace {

constexpr const char* kIscsiPort = "3260";
constexpr const char* kChapProperties[] = {"AuthenticationMethod", "InitiatorCHAPName", "InitiatorSecret",
                                           "TargetCHAPName", "TargetSecret"};

bool sameWords(const std::string& left, const std::string& right)
{
    return ::strcasecmp(left.c_str(), right.c_str()) == 0;
}

// Null for a target that the SAN does not have.
Json onSan(const Group& target)
{
    for (const Json& candidate : document("surroundings").at("targets")) {
        if (sameWords(candidate.at("name"), target.get("TargetISCSIName")))
            return candidate;
    }
    return nullptr;
}

bool listensOn(const Json& sanTarget, const std::string& address, const std::string& port)
{
    return !sanTarget.is_null() && port == kIscsiPort && std::ranges::count(sanTarget.at("portals"), Json(address)) > 0;
}

void removeAll(const Group& parent, std::string_view base)
{
    for (const auto& [number, instance] : parent.instances(base))
        parent.remove(instance.name());
}

bool hasOpenSession(const Group& target)
{
    return findInstance(target, "Session", {{"SessionStatus", "Open"}}).has_value();
}

Outcome configureChap(const Group& authentication, const Arguments& arguments)
{
    for (size_t slot = 0; const char* property : kChapProperties)
        authentication.set(property, arguments[slot++]);
    return {};
}

Outcome deleteChap(const Group& authentication, const Arguments&)
{
    return configureChap(authentication, {"None"});
}

Outcome addSendTargetPortal(const Group& discovery, const Arguments& arguments)
{
    const std::string address = canonicalAddress(arguments[0]);
    const Json portal{{"IpAddress", address}, {"PortNumber", arguments[1]}};
    if (address.empty() || !numberUpTo(arguments[1], UINT16_MAX))
        return invalid("portal");
    if (findInstance(discovery, "SendTargetPortal", portal))
        return refuse(QUNA_CODE_SEND_TARGET_PORTAL_EXISTS, "The portal exists");
    discovery.add("SendTargetPortal", portal);
    return {};
}

Outcome deleteSendTargetPortal(const Group& discovery, const Arguments& arguments)
{
    return removeInstance(discovery, "SendTargetPortal", arguments[0]);
}

Outcome addTargetPortal(const Group& target, const Arguments& arguments)
{
    const std::string address = canonicalAddress(arguments[0]);
    const Json portal{{"TargetIPAddress", address}, {"TargetPortNumber", arguments[1]}};
    if (address.empty() || !numberUpTo(arguments[1], UINT16_MAX))
        return invalid("portal");
    if (findInstance(target, "TargetPortal", portal))
        return refuse(QUNA_CODE_TARGET_PORTAL_EXISTS, "The portal exists");
    target.add("TargetPortal", portal);
    return {};
}

std::optional<Group> findTarget(const Group& initiator, const std::string& name)
{
    for (const auto& [number, target] : initiator.instances("Target")) {
        if (sameWords(target.get("TargetISCSIName"), name))
            return target;
    }
    return std::nullopt;
}

Outcome addTarget(const Group& initiator, const Arguments& arguments)
{
    if (findTarget(initiator, arguments[0]))
        return refuse(QUNA_CODE_TARGET_EXISTS, "The target exists");
    const Group target = initiator.add("Target", {{"TargetISCSIName", arguments[0]}, {"BootTarget", arguments[3]}});
    Outcome outcome = addTargetPortal(target, {arguments[1], arguments[2]});
    if (outcome.status == kSuccess)
        outcome.resultWord = target.tag();
    else
        initiator.remove(target.name());
    return outcome;
}

Outcome deleteTarget(const Group& initiator, const Arguments& arguments)
{
    if (const auto target = initiator.child("Target" + arguments[0]); target && hasOpenSession(target->group))
        return refuse(QUNA_CODE_SESSIONS_EXIST, "The target has a session");
    return removeInstance(initiator, "Target", arguments[0]);
}

// Adds the targets behind the portal; false if nothing answers there.
bool discoverThrough(const Group& portal)
{
    const Group initiator = portal.enclosing("LogicalHBA");
    bool answered = false;
    for (const Json& found : document("surroundings").at("targets")) {
        if (!listensOn(found, portal.get("IpAddress"), portal.get("PortNumber")))
            continue;
        answered = true;
        if (findTarget(initiator, found.at("name")))
            continue;
        const Group target =
            initiator.add("Target", {{"TargetISCSIName", found.at("name")}, {"TargetAlias", found.at("alias")}});
        for (const std::string address : found.at("portals"))
            addTargetPortal(target, {address, kIscsiPort});
    }
    return answered;
}

// `group` is one portal, or a group whose initiator asks all of its portals.
Outcome discoverTargets(const Group& group, const Arguments&)
{
    if (group.baseName() == "SendTargetPortal")
        return discoverThrough(group) ? Outcome{} : refuse(kGeneralFailure, "The portal does not answer");
    for (const auto& [number, portal] : (group.enclosing("LogicalHBA") / "Discovery").instances("SendTargetPortal"))
        discoverThrough(portal);
    return {};
}

void scanLuns(const Group& target)
{
    const Json found = onSan(target);
    if (found.is_null() || !hasOpenSession(target))
        return;
    for (const unsigned lun : found.at("luns")) {
        // The first two bytes of the LUN come last, in reverse order.
        const Json number{{"LUNNumber", format("000000000000%02X%02X", lun & 0xFF, lun >> 8)}};
        if (!findInstance(target, "LUN", number))
            target.add("LUN", number).set("LUNSerialNumber", format("EX%04u", lun));
    }
}

// `group` is one target, or an initiator.
Outcome rescanLuns(const Group& group, const Arguments&)
{
    if (group.baseName() == "Target")
        scanLuns(group);
    for (const auto& [number, target] : group.instances("Target"))
        scanLuns(target);
    return {};
}

Outcome authenticate(const Group& offered, const Json& sanTarget)
{
    if (!sanTarget.contains("chap"))
        return {};
    const auto matches = [&](const char* property) {
        return sanTarget.at("chap").at(property) == offered.get(property);
    };
    const std::string method = offered.get("AuthenticationMethod");
    if (method == "None" || !matches("TargetCHAPName") || !matches("TargetSecret"))
        return refuse(QUNA_CODE_INITIATOR_NOT_AUTHENTICATED, "The target refused the initiator");
    if (sameWords(method, "Mutual CHAP") && !matches("InitiatorSecret"))
        return refuse(QUNA_CODE_TARGET_NOT_AUTHENTICATED, "The target gave a wrong answer");
    return {};
}

// The portal that the login names, or else the target's first.
Json destinationOf(const Group& target, const Arguments& arguments)
{
    const auto portals = target.instances("TargetPortal");
    const auto orFirst = [&](const std::string& given, const char* property) {
        return given.empty() && !portals.empty() ? portals.begin()->second.get(property) : given;
    };
    return {{"DestinationIPAddress", canonicalAddress(orFirst(arguments[0], "TargetIPAddress"))},
            {"DestinationPortNumber", orFirst(arguments[1], "TargetPortNumber")}};
}

void describeConnection(const Group& connection, const Group& options)
{
    const Group tcpIp = connection.enclosing("iSCSIPhysicalHBA") / "Network" / "TCPIPConfiguration";
    const bool isIPv6 = connection.get("DestinationIPAddress").find(':') != std::string::npos;
    connection.fill({
        {"SourceIPAddress",
         isIPv6 ? (tcpIp / "IPv6Configuration").get("InitiatorRoutableAddress1") : tcpIp.get("InitiatorIPAddress")},
        {"RedirectedDestinationIPAddress", isIPv6 ? "::" : "0.0.0.0"},
    });
    (connection / "ConnectionNegotiatedLoginOptions")
        .fill({
            {"AuthenticationMethod", (options / "Authentication").get("AuthenticationMethod")},
            {"HeaderDigest", options.get("HeaderDigest")},
            {"DataDigest", options.get("DataDigest")},
        });
}

void openSession(const Group& target, const Json& destination, const Arguments& arguments)
{
    const Group options = target / "TargetLoginOptions";
    const Group session = target.add("Session", {{"Connection0", destination}});
    const auto number = static_cast<unsigned>(std::stoul(session.name().substr(session.baseName().size())));
    const unsigned qualifier = numberUpTo(arguments[3], UINT16_MAX).value_or(number);
    const std::string ownName = (target.parent() / "InitiatoriSCSIName").get("InitiatoriSCSIName");
    session.fill({
        {"SessionTSIH", number + 1},
        {"ISID", format("0x40000137%04x", qualifier)},
        {"ISIDQualifier", format("0x%x", qualifier)},
        {"SessionInitiatorName", arguments[2].empty() ? ownName : arguments[2]},
        {"iSCSIBoot", target.get("BootTarget")},
        {"SessionNegotiatedLoginOptions",
         {{"InitialR2T", options.get("InitialR2T")}, {"ImmediateData", options.get("ImmediateData")}}},
        {"iSCSISessionStatistics", {{"SessionTargetAlias", target.get("TargetAlias")}}},
    });
    describeConnection(session / "Connection0", options);
}

// A target takes one session through each of its portals.
Outcome login(const Group& target, const Arguments& arguments)
{
    const Json found = onSan(target);
    const Json destination = destinationOf(target, arguments);
    if (!listensOn(found, destination.at("DestinationIPAddress"), destination.at("DestinationPortNumber")))
        return refuse(kGeneralFailure, "The target does not answer");
    for (const auto& [number, session] : target.instances("Session")) {
        if (findInstance(session, "Connection", destination))
            return refuse(QUNA_CODE_SESSION_EXISTS, "The session exists");
    }
    if (Outcome verdict = authenticate(target / "TargetLoginOptions" / "Authentication", found);
        verdict.status != kSuccess)
        return verdict;

    target.set("TargetAlias", found.at("alias"));
    openSession(target, destination, arguments);
    scanLuns(target);
    return {};
}

Outcome logout(const Group& target, const Arguments& arguments)
{
    const auto session = target.child("Session" + arguments[0]);
    if (session && sameWords(session->group.get("iSCSIBoot"), "true"))
        return refuse(QUNA_CODE_SESSION_IN_USE, "The host boots through this session");
    Outcome outcome = removeInstance(target, "Session", arguments[0]);
    if (!hasOpenSession(target))
        removeAll(target, "LUN");
    return outcome;
}

// `group` is a function or one of its initiators; all of the function's initiators are erased.
Outcome eraseConfiguration(const Group& group, const Arguments&)
{
    const auto initiators = group.enclosing("iSCSIPhysicalHBA").instances("LogicalHBA");
    for (const auto& [initiatorNumber, initiator] : initiators) {
        for (const auto& [number, target] : initiator.instances("Target")) {
            if (hasOpenSession(target))
                return refuse(QUNA_CODE_SESSIONS_EXIST, "A target has a session");
        }
    }
    for (const auto& [number, initiator] : initiators) {
        removeAll(initiator, "Target");
        removeAll(initiator / "Discovery", "SendTargetPortal");
    }
    return {};
}

constexpr Action kActions[] = {
    {"ConfigureCHAP", "AuthenticationMethod InitiatorCHAPName? InitiatorSecret? TargetCHAPName? TargetSecret?",
     configureChap},
    {"DeleteCHAP", "Scope?", deleteChap},
    {"AddSendTargetPortal", "IPAddress PortNumber", addSendTargetPortal},
    {"DeleteSendTargetPortal", "Instance", deleteSendTargetPortal},
    {"RefreshAvailableTargets", "", noEffect},
    {"DiscoverTargets", "", discoverTargets},
    {"AddTarget", "Name IPAddress PortNumber BootTarget", addTarget},
    {"DeleteTarget", "Instance", deleteTarget},
    {"AddTargetPortal", "IPAddress PortNumber", addTargetPortal},
    {"Login", "IPAddress? PortNumber? InitiatorName? ISIDQualifier? Redirect?", login},
    {"Logout", "Instance", logout},
    {"RescanLUNs", "", rescanLuns},
    {"EraseConfiguration", "Scope?", eraseConfiguration},
};

} // namespace

std::span<const Action> iscsiActions()
{
    return kActions;
}

} // namespace sim::tree
