// The console's reports on an initiator and on what it is connected to.
#include "base/text.h"
#include "cnatree/console/handlers.h"
#include "cnatree/console/layout.h"
#include "cnatree/core.h"
#include "cnatree/iscsi/discovery.h"
#include "cnatree/iscsi/initiator.h"
#include "cnatree/iscsi/sessions.h"
#include "cnatree/iscsi/targets.h"

#include <cinttypes>

namespace rized {
namespace {

void printLoginOptions(const MalLoginOptions& options)
{
    const ReportFields fields{
        {"DataDigest*", options.DataDigest},
        {"HeaderDigest*", options.HeaderDigest},
        {"ImmediateData*", options.ImmediateData},
        {"InitialR2T*", options.InitialR2T},
    };
    printSection("LoginOptions", fields);
}

void printAuthentication(const MalAuthentication& chap)
{
    const ReportFields fields{
        {"AuthenticationMethod*", chap.AuthenticationMethod},
        {"InitiatorCHAPName*", chap.InitiatorCHAPName},
        {"InitiatorSecret*", kMaskedSecret},
        {"TargetCHAPName*", chap.TargetCHAPName},
        {"TargetSecret*", kMaskedSecret},
    };
    printSection("AuthOptions", fields);
}

void printDefaultLoginOptions(const MalInitiatorDefaultLoginOptions& defaults)
{
    const ReportFields before{
        {"DataPDUInOrder", defaults.DataPDUInOrder},         {"DataSequenceInOrder", defaults.DataSequenceInOrder},
        {"DefaultTime2Retain", defaults.DefaultTime2Retain}, {"DefaultTime2Wait", defaults.DefaultTime2Wait},
        {"ErrorRecoveryLevel", defaults.ErrorRecoveryLevel}, {"FirstBurstLength", defaults.FirstBurstLength},
    };
    const ReportFields options{
        {"DataDigest", defaults.LoginOptions.DataDigest},
        {"HeaderDigest", defaults.LoginOptions.HeaderDigest},
        {"ImmediateData", defaults.LoginOptions.ImmediateData},
        {"InitialR2T", defaults.LoginOptions.InitialR2T},
    };
    const ReportFields after{
        {"MaxBurstLength", defaults.MaxBurstLength},
        {"MaxConnections", defaults.MaxConnections},
        {"MaxOutstandingR2T", defaults.MaxOutstandingR2T},
        {"MaxRecvDataSegLength", defaults.MaxRecvDataSegmentLength},
    };
    printSection("DefLoginOptions", before);
    printBlock(2, "LoginOptions", options);
    printFields(2, after);
}

void printNegotiatedOptions(const MalSessionNegotiatedLoginOptions& options)
{
    const ReportFields fields{
        {"DataPDUInOrder", options.DataPDUInOrder},         {"DataSequenceInOrder", options.DataSequenceInOrder},
        {"DefaultTime2Retain", options.DefaultTime2Retain}, {"DefaultTime2Wait", options.DefaultTime2Wait},
        {"ErrorRecoveryLevel", options.ErrorRecoveryLevel}, {"FirstBurstLength", options.FirstBurstLength},
        {"ImmediateData", options.ImmediateData},           {"InitialR2T", options.InitialR2T},
        {"MaxBurstLength", options.MaxBurstLength},         {"MaxConnections", options.MaxConnections},
        {"MaxOutstandingR2T", options.MaxOutstandingR2T},
    };
    printSection("NegoLoginOptions", fields);
}

void printSessionStatistics(const MaliSCSISessionStatistics& statistics)
{
    const ReportFields fields{
        {"CmdPdus", statistics.CmdPdus},
        {"CxnTimeoutErrors", statistics.CxnTimeoutErrors},
        {"DigestErrors", statistics.DigestErrors},
        {"RspPdus", statistics.RspPdus},
        {"RxDataOctetsHigh", statistics.RxDataOctetsHigh},
        {"SessionDirection", statistics.SessionDirection},
        {"SessionTargetAlias", statistics.SessionTargetAlias},
        {"TxDataOctetsHigh", statistics.TxDataOctetsHigh},
    };
    printSection("Statistics", fields);
}

void printConnection(const MalConnection& connection)
{
    const ReportFields base{
        {"DestinationIPAddress", connection.DestinationIPAddress},
        {"DestinationPortNumber", connection.DestinationPortNumber},
        {"iSCSIConnectionID", connection.iSCSIConnectionID},
        {"RedirectedDestinationIPAddress", connection.RedirectedDestinationIPAddress},
        {"RedirectedDestinationPort", connection.RedirectedDestinationPort},
        {"SourceIPAddress", connection.SourceIPAddress},
        {"SourcePortNumber", connection.SourcePortNumber},
        {"Status", connection.Status},
    };
    const ReportFields options{
        {"AuthenticationMethod", connection.AuthenticationMethod},
        {"DataDigest", connection.DataDigest},
        {"HeaderDigest", connection.HeaderDigest},
        {"MaxSendDataSegmentLength", connection.MaxSendDataSegmentLength},
        {"TCPMSS", connection.TCPMSS},
    };
    printSection("Connection");
    printBlock(2, "Base Properties", base);
    printBlock(2, "NegoLoginOptions", options);
}

} // namespace

RM_STATUS MALTST_GetiSCSILogProp(const ConsoleArguments& arguments)
{
    MaliSCSILogicalProperties initiator;
    if (const RM_STATUS status = MAL_GetiSCSILogicalProperties(arguments.tag(), initiator); status != RM_STATUS_OK)
        return status;

    const ReportFields names{
        {"DefaultiSCSIName", initiator.Name.DefaultiSCSIName},
        {"InitiatorAlias*", initiator.Name.InitiatorAlias},
        {"InitiatoriSCSIName*", initiator.Name.InitiatoriSCSIName},
    };
    const ReportFields limits{
        {"MaxBytesPerSecond*", initiator.QoS.MaxBytesPerSecond},
        {"MaxIosPerSecond*", initiator.QoS.MaxIosPerSecond},
    };
    printHeading("iSCSI Logical HBA Properties");
    printSection("Base Properties", {{"Enabled", initiator.Enabled}});
    printAuthentication(initiator.Authentication);
    printDefaultLoginOptions(initiator.DefaultLoginOptions);
    printSection("iScsiName", names);
    printLoginOptions(initiator.LoginOptions);
    printSection("Qos", limits);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetiSCSIStats(const ConsoleArguments& arguments)
{
    MaliSCSIStatistics statistics;
    if (const RM_STATUS status = MAL_GetiSCSIStatistics(arguments.tag(), statistics); status != RM_STATUS_OK)
        return status;

    printHeading("iSCSI Statistics", reportFields(statistics, kIscsiStatisticsFields));
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetSTPProp(const ConsoleArguments& arguments)
{
    MalSendTargetPortalProperties portal;
    if (const RM_STATUS status = MAL_GetSendTargetPortalProperties(arguments.tag(), portal); status != RM_STATUS_OK)
        return status;

    printHeading("SendTarget Portal Properties");
    printLoginOptions(portal.LoginOptions);
    printAuthentication(portal.Authentication);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetTargetProp(const ConsoleArguments& arguments)
{
    MalTargetProperties target;
    if (const RM_STATUS status = MAL_GetTargetProperties(arguments.tag(), target); status != RM_STATUS_OK)
        return status;

    const ReportFields base{
        {"ETO*", target.ETO},
        {"TargetAlias", target.TargetAlias},
        {"TargetISCSIName", target.TargetISCSIName},
    };
    printHeading("Target Properties");
    printSection("Base Properties", base);
    printLoginOptions(target.LoginOptions);
    printAuthentication(target.Authentication);
    printSection("TargetPortals");
    for (size_t index = 0; index < target.Portals.size(); ++index) {
        const MalTargetPortal& portal = target.Portals[index];
        const ReportFields fields{
            {"TargetIPAddress", portal.TargetIPAddress},
            {"PortNumber", portal.TargetPortNumber},
            {"PortalGroupTag", portal.PortalGroupTag},
        };
        if (!isIpAddressAllZeros(portal.TargetIPAddress.IPv4))
            printBlock(2, formatText("TargetPortal %zu", index), fields);
    }
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetSessionProp(const ConsoleArguments& arguments)
{
    MalSessionProperties session;
    if (const RM_STATUS status = MAL_GetSessionProperties(arguments.tag(), session); status != RM_STATUS_OK)
        return status;

    const ReportFields base{
        {"iSCSIBoot", session.iSCSIBoot},
        {"ISID", formatText("%" PRIx64, session.ISID)},
        {"ISIDQualifier", formatText("%x", session.ISIDQualifier)},
        {"Persistent", session.Persistent},
        {"SessionInitiatorName", session.SessionInitiatorName},
        {"SessionStatus", session.SessionStatus},
        {"SessionTSIH", session.SessionTSIH},
    };
    printHeading("Session Properties");
    printSection("Base Properties", base);
    printNegotiatedOptions(session.NegotiatedLoginOptions);
    printSessionStatistics(session.Statistics);
    printConnection(session.Connection);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetLunProp(const ConsoleArguments& arguments)
{
    MalLunProperties lun;
    if (const RM_STATUS status = MAL_GetLunProperties(arguments.tag(), lun); status != RM_STATUS_OK)
        return status;

    const ReportFields fields{
        {"DeviceModelNumber", lun.DeviceModelNumber},
        {"DeviceVendorName", lun.DeviceVendorName},
        {"BlockSize", lun.BlockSize},
        {"LUNNumber", lun.LUNNumber},
        {"LUNSerialNumber", lun.LUNSerialNumber},
        {"LUNSize", lun.LUNSize},
        {"LUNType", treeHex(lun.LUNType)},
    };
    printHeading("LUN Properties", fields);
    return RM_STATUS_OK;
}

} // namespace rized
