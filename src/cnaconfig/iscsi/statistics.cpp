// The statistics of an initiator.
#include "cnaconfig/iscsi/initiator.h"
#include "cnaconfig/iscsi/tags.h"
#include "cnatree/iscsi/initiator.h"

namespace rized {
namespace {

using Tree = MaliSCSIStatistics;
using Public = RM_PORT_STATISTICS;

struct Counter {
    const char* name;
    uint32_t Tree::*from;
    uint32_t Public::*to;
};

constexpr Counter kCounters[] = {
    {"NodeRoles", &Tree::NodeRoles, &Public::NodeRoles},
    {"PortalCount", &Tree::PortalCount, &Public::PortalCount},
    {"NodeCount", &Tree::NodeCount, &Public::NodeCount},
    {"SessionCount", &Tree::SessionCount, &Public::SessionCount},
    {"SessionFailureCount", &Tree::SessionFailureCount, &Public::SessionFailureCount},
    {"SessionDigestErrors", &Tree::SessionDigestErrors, &Public::SessionDigestErrors},
    {"SessionConnectionTimeout", &Tree::SessionConnectionTimeout, &Public::SessionConnectionTimeout},
    {"SessionFormatErrors", &Tree::SessionFormatErrors, &Public::SessionFormatErrors},
    {"LoginFailures", &Tree::LoginFailures, &Public::LoginFailures},
    {"LastFailureTime", &Tree::LastFailureTime, &Public::LastFailureTime},
    {"LoginAcceptRsps", &Tree::LoginAcceptRsps, &Public::LoginAcceptRsps},
    {"LoginOtherFailRsps", &Tree::LoginOtherFailRsps, &Public::LoginOtherFailRsps},
    {"LoginRedirectRsps", &Tree::LoginRedirectRsps, &Public::LoginRedirectRsps},
    {"LoginAuthFailRsps", &Tree::LoginAuthFailRsps, &Public::LoginAuthFailRsps},
    {"LoginAuthFails", &Tree::LoginAuthFails, &Public::LoginAuthFails},
    {"LoginNegoFails", &Tree::LoginNegoFails, &Public::LoginNegoFails},
    {"LogoutNormals", &Tree::LogoutNormals, &Public::LogoutNormals},
    {"LogoutOthers", &Tree::LogoutOthers, &Public::LogoutOthers},
    {"PortRowStatus", &Tree::PortRowStatus, &Public::PortRowStatus},
    {"PortalRole", &Tree::PortalRole, &Public::PortalRole},
    {"PortalProtocol", &Tree::PortalProtocol, &Public::PortalProtocol},
    {"PortalTag", &Tree::PortalTag, &Public::PortalTag},
};

void takeText(const char* name, const std::string& from, std::span<char> to)
{
    logValue(name, from);
    copyText(to, from);
}

} // namespace

RM_STATUS CRM_iSCSI_GetPortStatistics(HBA_NAME port, RM_PORT_STATISTICS& statistics)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    MaliSCSIStatistics read;
    if (const RM_STATUS status = MAL_GetiSCSIStatistics(tags.logical, read)) {
        iSCSI_WriteDebugLog("Could not get PortStatistics.");
        return status;
    }

    iSCSI_WriteDebugLog("iSCSI Statistics\n");
    for (const Counter& counter : kCounters) {
        logValue(counter.name, read.*counter.from);
        statistics.*counter.to = read.*counter.from;
    }
    takeText("LastFailureType", read.LastFailureType, statistics.LastFailureType);
    takeText("LastSessionFailureType", read.LastSessionFailureType, statistics.LastSessionFailureType);
    takeText("LastTgtFailureAddr", read.LastTgtFailureAddr, statistics.LastTgtFailureAddr);
    takeText("LastSessionRmtNodeName", read.LastSessionRmtNodeName, statistics.LastSessionRmtNodeName);
    takeText("LastTgtFailureName", read.LastTgtFailureName, statistics.LastTgtFailureName);
    return RM_STATUS_OK;
}

} // namespace rized
