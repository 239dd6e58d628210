// The null rows of the exports for remote hosts: commands, converters, the out-of-band transport and security.
#include "proof/null_arguments.h"

namespace rized::test::nulls {
namespace {

const Table kRows{
    {NULLS(CT_Prep)},
    // Either buffer may be missing, as after a failed preparation.
    {NULLS(CT_Cleanup), .status = RM_STATUS_OK},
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
