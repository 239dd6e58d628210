// Reading a session with its connection, negotiated options and statistics, and logging in to and out of targets.
#include "cnatree/iscsi/sessions.h"

#include "cnatree/properties.h"

namespace rized {
namespace {

RM_STATUS MAL_GetGroup_SessionNegotiatedLoginOptions(const TreeGroup& session,
                                                     MalSessionNegotiatedLoginOptions& options)
{
    const TreeGroup group = session.group("SessionNegotiatedLoginOptions");
    const RM_STATUS status =
        TableReader{group}
            .texts({{"ImmediateData", options.ImmediateData, 16}, {"InitialR2T", options.InitialR2T, 16}})
            .status();
    return status != RM_STATUS_OK ? status : readSessionLimits(group.tag(), options);
}

// Only the group has to exist.
RM_STATUS MAL_GetGroup_iSCSISessionStatistics(const TreeGroup& session, MaliSCSISessionStatistics& statistics)
{
    const TreeGroup group = session.group("iSCSISessionStatistics");
    TableReader{group}.texts({
        {"SessionDirection", statistics.SessionDirection},
        {"SessionTargetAlias", statistics.SessionTargetAlias},
    });
    TableReader{group}.decimals({
        {"CmdPdus", statistics.CmdPdus},
        {"CxnTimeoutErrors", statistics.CxnTimeoutErrors},
        {"DigestErrors", statistics.DigestErrors},
        {"RspPdus", statistics.RspPdus},
        {"RxDataOctetsHigh", statistics.RxDataOctetsHigh},
        {"TxDataOctetsHigh", statistics.TxDataOctetsHigh},
    });
    return group.status();
}

// The first gives the family of all three.
constexpr RecordFields<MalConnection, MalIpAddress, 3> kConnectionAddresses{{
    {"DestinationIPAddress", &MalConnection::DestinationIPAddress},
    {"RedirectedDestinationIPAddress", &MalConnection::RedirectedDestinationIPAddress},
    {"SourceIPAddress", &MalConnection::SourceIPAddress},
}};

// A destination whose text cannot be read counts as IPv6. IPv4 addresses are stored only when all three could be read;
// IPv6 ones in any case, each flagged, with zeros for one that could not be read.
RM_STATUS readConnectionAddresses(const TreeGroup& group, MalConnection& connection)
{
    std::string destination;
    if (group.read(kConnectionAddresses[0].name, destination) != RM_STATUS_OK)
        destination.clear();

    RM_STATUS status = RM_STATUS_OK;
    if (IsIpv4(destination)) {
        std::array<MalIPv4Bytes, kConnectionAddresses.size()> read{};
        for (size_t index = 0; index < read.size(); ++index) {
            if (const RM_STATUS each =
                    MAL_GetIpAddrProperties(group, {{kConnectionAddresses[index].name, read[index]}}))
                status = each;
        }
        for (size_t index = 0; index < read.size() && status == RM_STATUS_OK; ++index) {
            MalIpAddress& address = connection.*kConnectionAddresses[index].member;
            address.IPv4 = read[index];
            address.isIPv6 = false;
        }
        return status;
    }

    for (const auto& [name, member] : kConnectionAddresses) {
        MalIPv6Address read;
        if (const RM_STATUS each = MAL_GetIpV6AddrProperties(group, {{name, read}}))
            status = each;
        MalIpAddress& address = connection.*member;
        address.IPv6 = {read.address, Ipv6AddressToString(read.address)};
        address.isIPv6 = true;
    }
    return status;
}

RM_STATUS MAL_GetGroup_Connection(const TreeGroup& session, MalConnection& connection)
{
    const TreeGroup group = session.group("Connection0");
    const RM_STATUS status = TableReader{group}
                                 .texts({{"Status", connection.Status, 32}})
                                 .decimals({
                                     {"DestinationPortNumber", connection.DestinationPortNumber},
                                     {"iSCSIConnectionID", connection.iSCSIConnectionID},
                                     {"RedirectedDestinationPort", connection.RedirectedDestinationPort},
                                     {"SourcePortNumber", connection.SourcePortNumber},
                                 })
                                 .status();
    return status != RM_STATUS_OK ? status : readConnectionAddresses(group, connection);
}

RM_STATUS MAL_GetGroup_ConnectionNegotiatedLoginOptions(const TreeGroup& session, MalConnection& connection)
{
    return TableReader{session.group("Connection0").group("ConnectionNegotiatedLoginOptions")}
        .texts({
            {"AuthenticationMethod", connection.AuthenticationMethod, 32},
            {"DataDigest", connection.DataDigest, 32},
            {"HeaderDigest", connection.HeaderDigest, 32},
        })
        .decimals({{"MaxSendDataSegmentLength", connection.MaxSendDataSegmentLength}, {"TCPMSS", connection.TCPMSS}})
        .status();
}

std::string numberIfGiven(uint32_t number)
{
    return number == kMalKeep ? kOmitted : treeDecimal(number);
}

} // namespace

RM_STATUS MAL_GetGroup_Session(QunaTag session, MalSessionProperties& properties)
{
    return TableReader{TreeGroup{session}}
        .texts({
            {"iSCSIBoot", properties.iSCSIBoot, 16},
            {"SessionInitiatorName", properties.SessionInitiatorName, kMalIscsiNameSize},
            {"SessionStatus", properties.SessionStatus, 32},
        })
        .decimals({{"SessionTSIH", properties.SessionTSIH}})
        .hex({{"ISIDQualifier", properties.ISIDQualifier}})
        .hex64({{"ISID", properties.ISID}})
        .switches({{"Persistent", properties.Persistent}})
        .status();
}

RM_STATUS MAL_GetSessionProperties(QunaTag session, MalSessionProperties& properties)
{
    const TreeGroup group{session};
    RM_STATUS status = MAL_GetGroup_Session(session, properties);
    if (status == RM_STATUS_OK)
        status = MAL_GetGroup_SessionNegotiatedLoginOptions(group, properties.NegotiatedLoginOptions);
    if (status == RM_STATUS_OK)
        status = MAL_GetGroup_iSCSISessionStatistics(group, properties.Statistics);
    if (status == RM_STATUS_OK)
        status = MAL_GetGroup_Connection(group, properties.Connection);
    if (status == RM_STATUS_OK)
        status = MAL_GetGroup_ConnectionNegotiatedLoginOptions(group, properties.Connection);
    return status;
}

RM_STATUS MAL_SetSession_iSCSIBoot(QunaTag session, MalBool boot)
{
    return writeSwitch(TreeGroup{session}, {"iSCSIBoot", boot, {"true", "false"}});
}

RM_STATUS MAL_TargetLogin(QunaTag target, const MalTargetLogin& login)
{
    const bool hasAddress = login.IPAddress.isIPv6 || isNewIpAddress(login.IPAddress.IPv4);
    const ActionParameters slots{
        hasAddress ? treeText(login.IPAddress) : kOmitted,
        numberIfGiven(login.PortNumber),
        login.InitiatorName.empty() ? kOmitted : login.InitiatorName.substr(0, kMalIscsiNameSize),
        numberIfGiven(login.ISIDQualifier),
        "False",
    };
    const TreeAction::Refusals refusals = {
        {QUNA_CODE_INITIATOR_NOT_AUTHENTICATED, RM_STATUS_ERROR_AUTHENTICATION_FAILED},
        {QUNA_CODE_TARGET_NOT_AUTHENTICATED, RM_STATUS_ERROR_AUTHENTICATION_FAILED},
        {QUNA_CODE_SESSION_EXISTS, RM_STATUS_ERROR_SESSION_EXISTS},
    };
    return TreeGroup{target}.action("Login").run(slots, refusals, RM_STATUS_ERROR_TARGET_LOGIN);
}

RM_STATUS MAL_TargetLogout(QunaTag target, QunaTag session)
{
    return runOnInstance(TreeGroup{target}, "Logout", "Session", session,
                         {{QUNA_CODE_SESSION_IN_USE, RM_STATUS_ERROR_MAL_BOOT_SESSION}});
}

} // namespace rized
