// A session of the tree as the public records show it.
#include "cnaconfig/iscsi/session_info.h"

#include "base/text.h"
#include "cnaconfig/iscsi/conversion.h"

namespace rized {
namespace {

// The tree's texts, in the order of the public codes.
constexpr std::string_view kSessionStates[] = {"OPEN",         "CLOSED",      "LOGIN IN PROGRESS",
                                               "LOGIN FAILED", "IN RECOVERY", "DELETED"};
constexpr std::string_view kConnectionStates[] = {"LOGGED-IN", "CONNECTION CLOSED"};
constexpr std::string_view kDirections[] = {"0", "1", "2"};

RM_SESSION_STATUS iSCSI_CopyFromMal_SessionStatus(std::string_view text)
{
    return codeOfText(text, kSessionStates, RM_SESSION_UNKNOWN);
}

RM_CONNECTION_STATUS iSCSI_CopyFromMal_ConnectionStatus(std::string_view text)
{
    return codeOfText(text, kConnectionStates, RM_CONNECTION_OTHER);
}

void iSCSI_CopyFromMal_ConnectionNegoLoginOptions(const MalConnection& from, RM_CONNECTION_NEGO_LOGIN_OPTIONS& to)
{
    to.MaxSendDataSegmentLength = from.MaxSendDataSegmentLength;
    to.TCPMSS = from.TCPMSS;
    to.AuthenticationMethod = codeOfText(from.AuthenticationMethod, kAuthenticationMethods, RM_ISCSI_AUTH_NONE);
    to.HeaderDigest = equalsIgnoringCase(from.HeaderDigest, "CRC32C");
    to.DataDigest = equalsIgnoringCase(from.DataDigest, "CRC32C");
}

void iSCSI_CopyFromMal_Connection(const MalConnection& from, RM_CONNECTION_INFO& to)
{
    copyFromMal(from.SourceIPAddress, from.SourcePortNumber, to.SourceAddress);
    copyFromMal(from.DestinationIPAddress, from.DestinationPortNumber, to.DestinationAddress);
    copyFromMal(from.RedirectedDestinationIPAddress, from.RedirectedDestinationPort, to.RedirectedDestinationAddress);
    iSCSI_CopyFromMal_ConnectionNegoLoginOptions(from, to.LoginOptions);
    to.iSCSIConnectionID = from.iSCSIConnectionID;
    to.Status = iSCSI_CopyFromMal_ConnectionStatus(from.Status);
}

void iSCSI_CopyFromMal_SessionLoginOptions(const MalSessionNegotiatedLoginOptions& from, RM_SESSION_LOGIN_OPTIONS& to)
{
    copySessionLimits(from, to);
    to.InitialR2T = equalsIgnoringCase(from.InitialR2T, "YES");
    to.ImmediateData = equalsIgnoringCase(from.ImmediateData, "YES");
}

void iSCSI_CopyFromMal_SessionStatistics(const MaliSCSISessionStatistics& from, RM_SESSION_STATISTICS& to)
{
    to.CmdPdus = from.CmdPdus;
    to.RspPdus = from.RspPdus;
    to.TxDataOctetsHigh = from.TxDataOctetsHigh;
    to.RxDataOctetsHigh = from.RxDataOctetsHigh;
    to.DigestErrors = from.DigestErrors;
    to.CxnTimeoutErrors = from.CxnTimeoutErrors;
    copyText(to.SessionTargetAlias, from.SessionTargetAlias);
    to.SessionDirection = codeOfText(from.SessionDirection, kDirections, 0);
}

} // namespace

void describeSession(const MalSessionProperties& session, RM_SESSION_INFO& info)
{
    iSCSI_CopyFromMal_SessionLoginOptions(session.NegotiatedLoginOptions, info.LoginOptions);
    iSCSI_CopyFromMal_SessionStatistics(session.Statistics, info.Statistics);
    iSCSI_CopyFromMal_Connection(session.Connection, info.Connection);
    info.ISID = session.ISID;
    info.ISIDQualifier = session.ISIDQualifier;
    info.Status = iSCSI_CopyFromMal_SessionStatus(session.SessionStatus);
    info.TSIH = static_cast<uint16_t>(session.SessionTSIH);
    copyText(std::span{info.SessionInitiatorName}.first(kMalIscsiNameSize + 1), session.SessionInitiatorName);
    info.iSCSIBoot = bootSettingOf(session);
    info.Persistent = session.Persistent == kMalTrue;
}

uint8_t bootSettingOf(const MalSessionProperties& session)
{
    if (equalsIgnoringCase(session.iSCSIBoot, "N/A"))
        return RM_SESSION_BOOT_NOT_AVAILABLE;
    return equalsIgnoringCase(session.iSCSIBoot, "True");
}

} // namespace rized
