// The null rows of the exports for remote hosts: commands, converters, the out-of-band transport and security.
#include "proof/null_arguments.h"

#include <cstdlib>

namespace rized::test::nulls {
namespace {

// The library frees the buffers that it is given, so they must come from malloc.
RM_STATUS cleanUpCopies(void* request, void* response)
{
    return CT_Cleanup(request != nullptr ? std::calloc(1, 1) : nullptr,
                      response != nullptr ? std::calloc(1, 1) : nullptr);
}

const Table kRows{
    {NULLS(CT_Prep)},
    // Either buffer may be missing, as after a failed preparation.
    {.name = "CT_Cleanup",
     .call = &callWith<cleanUpCopies>,
     .pointers = pointerCount(cleanUpCopies),
     .status = RM_STATUS_OK},
    {NULLS(IssueMgmtCmd)},
    {NULLS(SetOOBTimeout)},
    {NULLS(GetOOBTimeout)},

    {NULLS(RRM_Test)},
    {NULLS(RRM_SendSoftwareResource)},
    {NULLS(RRM_DownloadFirmware)},
    {NULLS(RRM_QueryHBA)},
    {NULLS(RRM_DiagDownloadFirmware)},
    {NULLS(RRM_RegisterWithManagementHost)},
    // Either pointer may be missing, and the request still goes out: here to a client that has not started.
    {NULLS(RRM_GetHostIpAddrs), .status = RM_STATUS_OOB_NOT_STARTED},
    {NULLS(IssueCtPassthruV2)},
    {NULLS(IssueCtPassthruV2Low)},
    {NULLS(GetSymbolicNodeName)},
    {NULLS(IsTavrinNodeName)},

    // A converter without its records converts nothing, and answers nothing, or null for the position after a record.
    {NULLS(swapAttrBlock), .status = 0},
    {NULLS(swapAttrBlock2), .status = 0},
    // It answers whether it converted the entries: 0, as though the length were no whole number of them.
    {NULLS(SwapRcvdGftmData), .status = 0, .number = 304},
    // A converter without its records converts nothing, and answers nothing, or null for the position after a record.
    {NULLS(PackAddlCeeParams), .status = 0},
    {NULLS(UnpackAddlCeeParams), .status = 0},
    {NULLS(PackEtsPg), .status = 0},
    {NULLS(UnpackEtsPg), .status = 0},
    {NULLS(PackEtsGetPgInfo), .status = 0},
    {NULLS(UnpackEtsGetPgInfo), .status = 0},
    {NULLS(PackFCoEFIPParams), .status = 0},
    {NULLS(UnpackFCoEFIPParams), .status = 0},
    {NULLS(PackFcfList), .status = 0},
    {NULLS(UnpackFcfList), .status = 0},
    {NULLS(swap_IpInfo), .status = 0},
    {NULLS(swap_NicConfig), .status = 0},
    {NULLS(swap_NicConfigIPv6), .status = 0},
    {NULLS(swap_QoSInfo), .status = 0},
    {NULLS(swap_RouteTableEntry), .status = 0},
    {NULLS(swap_LoginInfo), .status = 0},
    {NULLS(swap_AuthInfo), .status = 0},
    {NULLS(swap_InitiatorProperties), .status = 0},
    {NULLS(swap_InitiatorDefaultLoginOptions), .status = 0},
    {NULLS(swap_SendTargetPortalProperties), .status = 0},
    {NULLS(swap_TargetPortal), .status = 0},
    {NULLS(swap_iSCSI_SessionId), .status = 0},
    {NULLS(swap_ConnectionInfo), .status = 0},
    {NULLS(swap_SessionStatistics), .status = 0},
    {NULLS(swap_SessionLoginOptions), .status = 0},
    {NULLS(swap_SessionInfo), .status = 0},
    {NULLS(swap_LunProps), .status = 0},
    {NULLS(swap_PortStatistics), .status = 0},
    {NULLS(swap_iSCSITarget), .status = 0},
    {NULLS(swap_iSCSITargetInfo), .status = 0},
    {NULLS(swap_SendTargetPortalList), .status = 0},
    {NULLS(swap_TargetPortalList), .status = 0},
    {NULLS(swap_SessionList), .status = 0},
    {NULLS(swap_LunList), .status = 0},
    {NULLS(swap_FcoeFcfList), .status = 0},
    {NULLS(swap_FcoeFcfConnectList), .status = 0},
    {NULLS(swap_CeeDcbx), .status = 0},
    {NULLS(swap_CeeLldp), .status = 0},
    {NULLS(swap_CnaCeePgFeature), .status = 0},
    {NULLS(swap_CnaCeePgSettings), .status = 0},
    {NULLS(swap_CnaCeePFC), .status = 0},
    {NULLS(swap_CeeTlv), .status = 0},
    {NULLS(swap_CeeParams), .status = 0},
    {NULLS(swap_CnaCeePgBandwidth), .status = 0},
    {NULLS(swap_CnaCeePriorityBmp), .status = 0},
    {NULLS(swap_WQ_EventLogConfigDataModule), .status = 0},
    {NULLS(swap_WQ_EventLogConfigDataAll), .status = 0},

    {NULLS(OOB_TvnOBTcpSockInit)},
    {NULLS(OOB_TvnOBTcpSockUninit)},
    {NULLS(OOB_TvnOBTcpSockOpenRemoteHost)},
    {NULLS(OOB_TvnOBTcpSockCloseRemoteHost)},
    {NULLS(OOB_TvnOBTcpSockOpenCacheControl)},
    // The context is not used, so the call goes on to find the client not started.
    {NULLS(OOB_SendMgmtCommand), .statuses = {{0, RM_STATUS_OOB_NOT_STARTED}}},
    // The result word tells of a missing callback; the context is not used, so the server starts.
    {NULLS(OOB_RegisterForCTEventsFunc), .statuses = {{0, RM_STATUS_OK}, {1, RM_STATUS_OK}}},
    {NULLS(OOB_UnregisterForCTEventsFunc)},
    {NULLS(OOB_SendMgmtResponseCommandFunc)},
    {NULLS(OOB_GetConnIpAddress)},
    {NULLS(OOB_TvnIpInfoEqual)},
    {NULLS(OOB_TvnOBHostStr2Net)},
    {NULLS(TvnOBHostStr2Net6)},
    // It answers the number of addresses that it wrote: none.
    {NULLS(TvnGetLocalHostAddrs), .status = 0},
    // It answers a queue id, or -1 with errno set as the other queue calls do.
    {NULLS(CreateMsgQueue), .status = -1},
    {NULLS(CloseMsgQueue)},
    {NULLS(WaitForMessage)},

    {NULLS(SM_Init)},
    {NULLS(SM_AuthenticateUser)},
    {NULLS(RM_AuthenticateUser)},
    {NULLS(RM_GetSecureMgmtConfig)},
    {NULLS(SM_FormatSecurityClient)},
    {NULLS(SM_GetSecureRequestKey)},
    {NULLS(SM_EnforceSecurityServer)},
    {NULLS(AddGroupPrivileges)},
    {NULLS(RemoveGroupPrivileges)},
    {NULLS(RM_3DES_Crypt)},
    {NULLS(encryptChapData)},

    {NULLS(IPAddrTbl_AddIpAddress)},
    {NULLS(IPAddrTbl_RemoveIpAddress)},
    {NULLS(IPAddrTbl_GetIpAddress)},
    // It answers the text, which it cannot write: null.
    {NULLS(RM_IPtoStrA), .status = 0},
    // There is no wide form: the address is not read, and the text comes back empty.
    {NULLS(RM_IPtoStrW), .statuses = {{0, 1}}, .status = 0},
};

} // namespace
} // namespace rized::test::nulls
