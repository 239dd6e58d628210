// The null rows of the converged exports: iSCSI, network, DCB, FCoE, the FCoE ASIC, NIC functions, channels, ports,
// profiles, the management tree and the adapter model.
#include "proof/null_arguments.h"
#include "support/tree.h"

namespace rized::test::nulls {
namespace {

HBA_NAME nicFunction()
{
    return functionName(kNic);
}

HBA_NAME iscsiFunction()
{
    return functionName(kInitiator);
}

HBA_NAME fcoeFunction()
{
    return portName(4);
}

// The model numbers the converged functions from here.
constexpr uint32_t kFirstConvergedBoard = 256;

// A Fibre Channel port is no iSCSI function, so a record that may be null is never reached.
constexpr RM_STATUS kNoIscsi = RM_STATUS_ERROR_ILLEGAL_MAC;

const Table kRows{
    {NULLS(LRM_iSCSI_GetInitiatorProperties)},
    {NULLS(LRM_iSCSI_SetInitiatorProperties)},
    {NULLS(LRM_iSCSI_GetPortStatistics)},
    {NULLS(LRM_iSCSI_GetSendTargetPortals)},
    // Without login options or CHAP settings the portal keeps its own.
    {NULLS(LRM_iSCSI_AddSendTargetPortal), .statuses = {{1, kNoIscsi}, {2, kNoIscsi}}},
    {NULLS(LRM_iSCSI_RemoveSendTargetPortal)},
    {NULLS(LRM_iSCSI_GetSendTargetPortalProperties)},
    {NULLS(LRM_iSCSI_SetSendTargetPortalProperties)},
    {NULLS(LRM_iSCSI_GetTargets)},
    // Without login options or CHAP settings the target keeps its own.
    {NULLS(LRM_iSCSI_AddTarget), .statuses = {{2, kNoIscsi}, {3, kNoIscsi}}},
    // Without login options or CHAP settings the target keeps its own.
    {NULLS(LRM_iSCSI_AddBootTarget), .statuses = {{2, kNoIscsi}, {3, kNoIscsi}}},
    {NULLS(LRM_iSCSI_RemoveTarget)},
    {NULLS(LRM_iSCSI_GetTargetProperties)},
    {NULLS(LRM_iSCSI_SetTargetProperties)},
    {NULLS(LRM_iSCSI_GetTargetLoginAuthProperties)},
    // Either record may be null, and that part is left as it is.
    {NULLS(LRM_iSCSI_SetTargetLoginAuthProperties), .statuses = {{1, kNoIscsi}, {2, kNoIscsi}}},
    {NULLS(LRM_iSCSI_GetTargetPortals)},
    // A target's portals have no settings, so the two records are never read.
    {NULLS(LRM_iSCSI_SetTargetPortalProperties), .status = RM_STATUS_ERROR_NOT_SUPPORTED, .port = iscsiFunction},
    // Without a portal any of the target's portals serves, and the options and CHAP settings stay as they are.
    {NULLS(LRM_iSCSI_TargetLogin), .statuses = {{1, kNoIscsi}, {2, kNoIscsi}, {3, kNoIscsi}}},
    {NULLS(LRM_iSCSI_TargetLogout)},
    {NULLS(LRM_iSCSI_GetSessions)},
    {NULLS(LRM_iSCSI_GetSessionInfo)},
    {NULLS(LRM_iSCSI_SetBootSession)},
    {NULLS(LRM_iSCSI_GetLuns)},
    {NULLS(LRM_iSCSI_GetLunProperties)},

    {NULLS(LRM_Ini_GetNetworkProperties)},
    {NULLS(LRM_Ini_SetNetworkProperties)},
    {NULLS(LRM_Ping)},
    {NULLS(LRM_Ini_GetARPTable)},
    {NULLS(LRM_Ini_AddARPTableEntry)},
    {NULLS(LRM_Ini_DeleteARPTableEntry)},
    {NULLS(LRM_Ini_GetRouteTable)},
    {NULLS(LRM_Ini_AddRouteTableEntry)},
    {NULLS(LRM_Ini_DeleteRouteTableEntry)},
    {NULLS(LRM_iSCSI_GetiSNSServers)},
    {NULLS(LRM_iSCSI_AddiSNSServer)},
    {NULLS(LRM_iSCSI_RemoveiSNSServer)},
    {NULLS(LRM_iSCSI_GetiSNSState)},
    {NULLS(LRM_iSCSI_SetiSNSState)},
    {NULLS(LRM_iSCSI_DiscoveriSNSServersViaDHCP)},
    {NULLS(LRM_GetQoS)},
    {NULLS(LRM_SetQoS)},

    // The DCB settings answer a null record as a null buffer, once the port is known to have DCB.
    {NULLS(LRM_CNA_GetLldp), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null record as a null buffer.
    {NULLS(LRM_CNA_SetLldp), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // As for the other DCB settings, but before anything is read.
    {NULLS(LRM_CNA_GetDcbxPortVars), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null record as a null buffer.
    {NULLS(LRM_CNA_SetDcbxPortVars), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null record as a null buffer.
    {NULLS(LRM_CNA_GetPFC), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null record as a null buffer.
    {NULLS(LRM_CNA_SetPFC), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null array as a null buffer.
    {NULLS(LRM_CNA_GetPGPriorityBitmaps), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null array as a null buffer.
    {NULLS(LRM_CNA_SetPGPriorityBitmaps), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null array as a null buffer.
    {NULLS(LRM_CNA_SetPGPriorityBitmapsExt), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null array as a null buffer.
    {NULLS(LRM_CNA_GetPGBandwidth), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null array as a null buffer.
    {NULLS(LRM_CNA_SetPGBandwidth), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null record as a null buffer.
    {NULLS(LRM_CNA_GetPGSetting), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null record as a null buffer.
    {NULLS(LRM_CNA_SetPGSetting), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null record as a null buffer.
    {NULLS(LRM_CNA_GetTLV), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null record as a null buffer.
    {NULLS(LRM_CNA_SetTLV), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null record as a null buffer.
    {NULLS(LRM_CNA_GetCEE_Params), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The DCB settings answer a null record as a null buffer.
    {NULLS(LRM_CNA_SetCEE_Params), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The model wants the logical HBA's node and the index for the iSCSI function itself, and says so with an error.
    {NULLS(TVN_CNA_GetTags), .statuses = {{2, RM_STATUS_ERROR}, {3, RM_STATUS_ERROR}}, .port = iscsiFunction},

    // Only an FCoE function gets as far as the record.
    {NULLS(LRM_CNA_FCOE_GetFIPParams), .port = fcoeFunction},
    // Only an FCoE function gets as far as the record.
    {NULLS(LRM_CNA_FCOE_SetFIPParams), .port = fcoeFunction},
    // Only an FCoE function gets as far as the list.
    {NULLS(LRM_CNA_FCOE_GetFCFConnectList), .port = fcoeFunction},
    // Only an FCoE function gets as far as the list.
    {NULLS(LRM_CNA_FCOE_SetFCFConnectList), .port = fcoeFunction},
    // Only an FCoE function gets as far as the list.
    {NULLS(LRM_CNA_FCOE_GetFcfList), .port = fcoeFunction},

    {NULLS(LRM_GetPelkoParams)},
    {NULLS(LRM_SetPelkoParam)},
    // It converts nothing and returns nothing.
    {NULLS(CRM_XfrPelkoParams), .status = 0},
    {NULLS(RM_VerifyPelkoFirmwareFileA)},
    {NULLS(RM_VerifyPelkoFirmwareFileW)},
    {NULLS(LRM_PelkoDownload)},
    {NULLS(LRM_PelkoDownloadW)},
    {NULLS(LRM_PelkoTest)},
    {NULLS(LRM_CEE_GetAddlParams)},
    {NULLS(LRM_GetEtsPgInfo)},
    {NULLS(LRM_SetEtsPgInfo)},
    {NULLS(LRM_GetFcoeFipParams)},
    {NULLS(LRM_SetFcoeFipParams)},
    {NULLS(LRM_GetFcfList)},

    {NULLS(LRM_GetVirtualFunctionList)},
    {NULLS(LRM_GetVirtualFunctionProperties)},
    // As with the DCB settings, a null output of the port's state is a null buffer.
    {NULLS(TVN_CNA_GetPortEnabled), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_DiagSetNVP)},
    {NULLS(LRM_SetAdvertisedLineRate)},
    // A missing callback has a status of its own; the context is never read, so the registration is made.
    {NULLS(LRM_RegisterForAdapterPortEvents),
     .statuses = {{0, RM_STATUS_ERROR_EVENT_INVALID_CALLBACK}, {1, RM_STATUS_OK}}, .quiet = false},
    {NULLS(LRM_UnRegisterForAdapterPortEvents)},

    {NULLS(LRM_GetChannelMgmtCNAInfo)},
    {NULLS(LRM_SetChannelMgmtCNAInfo)},
    {NULLS(LRM_GetChannelMgmtPortInfo)},
    {NULLS(LRM_SetChannelMgmtPortInfo)},

    {NULLS(LRM_GetSffData)},
    {NULLS(LRM_GetVPD)},
    // Kind 1 asks for the FRU data.
    {NULLS(LRM_GetVPDV2), .number = RM_VPD_KIND_FRU},
    {NULLS(LRM_SetPortEnabled)},

    // The profile list takes a null list for a failed allocation.
    {NULLS(LRM_ListProfiles), .status = RM_STATUS_ERROR_NO_MEMORY},
    {NULLS(LRM_GetProtocolInfo)},
    // Without protocols the profile is chosen by its id, which the profile list is read for; none has id 1.
    {NULLS(LRM_SetPortProtocols), .status = RM_STATUS_ERROR, .port = nicFunction, .quiet = false},
    {NULLS(LRM_GetAdapterPortConfig)},
    {NULLS(LRM_SetAdapterPortConfig)},
    {NULLS(LRM_SetAdapterPortConfigDefaults)},

    // The model answers a missing log as a plain error.
    {NULLS(LRM_CNA_GetEventLog), .status = RM_STATUS_ERROR},
    {NULLS(LRM_CNA_ClearEventLog)},
    {NULLS(LRM_GetAdapterPersonalityInfo)},
    {NULLS(LRM_ChangeAdapterPersonality)},
    // The default mode needs no speed text.
    {NULLS(LRM_SetPhyPortSpeedSettings), .status = RM_STATUS_OK, .port = nicFunction, .quiet = false},
    {NULLS(LRM_SetVNTagConfigInfo)},
    {NULLS(LRM_EraseAdapterConfig)},
    {NULLS(LRM_SetDebugTraces)},

    {NULLS(RM_GetQunaPropValFromPath)},
    {NULLS(RM_SetQunaPropValFromPath)},
    {NULLS(RM_DoQunaActionFromPath)},
    {NULLS(MAL_SetVNTagState)},
    // Every text may be null; command 1 lists the controllers.
    {NULLS(LRM_MalTest), .status = RM_STATUS_OK, .quiet = false},

    {NULLS(TvnInitCNAMgmt)},
    {NULLS(TvnGetCNABoardCount)},
    {NULLS(TvnIsQunaRunning)},
    {NULLS(TvnSetQunaDebugLevel)},
    {NULLS(TvnIsRunningInVM)},
    // Only a converged function gets as far as the output.
    {NULLS(TvnGetCNABoardNum), .port = nicFunction},
    // Only a converged function's board number gets as far as the output.
    {NULLS(TvnGetCNAHbaName), .number = kFirstConvergedBoard},
    // The model wants the logical HBA's node and the index for the iSCSI function itself, and says so with an error.
    {NULLS(TvnGetCNATags), .statuses = {{2, RM_STATUS_ERROR}, {3, RM_STATUS_ERROR}}, .port = iscsiFunction},
    // Only a converged function gets as far as the outputs.
    {NULLS(TvnGetCNAPortDiscoConfigTags), .port = nicFunction},
    // Only a converged function's board number gets as far as the outputs.
    {NULLS(TvnGetCNAPortDiscoConfigTagsByBoardNum), .number = kFirstConvergedBoard},
    // The model answers a missing output as a plain error.
    {NULLS(TvnCNAGetFunctionsOnPort), .status = RM_STATUS_ERROR, .port = nicFunction},
    // Only a function of an adapter with FCoE functions gets as far as the output.
    {NULLS(TvnGetFcoeWwpn), .port = nicFunction},
    {NULLS(TvnIsWQ2)},
    {NULLS(TvnRefreshCNAAttrs)},
    // The model answers a missing output as a plain error.
    {NULLS(TvnGetCNAAttrString), .status = RM_STATUS_ERROR},
    // The model answers a missing output as a plain error.
    {NULLS(TvnGetCNAAttrInt32), .status = RM_STATUS_ERROR},
    // The model answers a missing output as a plain error.
    {NULLS(TvnGetCNAAttrInt64), .status = RM_STATUS_ERROR},
    // A missing text is a plain error, and the current speed of an FCoE function cannot be told without its code.
    {NULLS(TvnCNAGetPortSpeed), .statuses = {{0, RM_STATUS_ERROR}, {1, RM_STATUS_ERROR_NOT_SUPPORTED}},
     .port = fcoeFunction, .number = RM_ATTR_SPEED_TEXT},
    // The model answers a missing output as a plain error.
    {NULLS(TvnCNAReadPCIRegisters), .status = RM_STATUS_ERROR},
    // The model answers a missing state as a plain error.
    {NULLS(TvnCNABeaconing), .status = RM_STATUS_ERROR},
    // A test without its pattern or its results is not run: a plain error. The pattern is looked at on a port only.
    {NULLS(TvnCNALoopback), .status = RM_STATUS_ERROR, .port = nicFunction},
    // A test without its results is not run: a plain error.
    {NULLS(TvnCNAMDIOSelfTest), .status = RM_STATUS_ERROR},
    // A test without its results is not run: a plain error.
    {NULLS(TvnCNATDRTest), .status = RM_STATUS_ERROR},
    // The model answers a missing output as a plain error.
    {NULLS(TvnCNAGetPfcThrottle), .status = RM_STATUS_ERROR},
    {NULLS(TvnCNASetPfcThrottle)},
    {NULLS(TvnCNASetVNTagState)},
    {NULLS(TvnCNASetVNTagConfigInfo)},
    // The default mode needs no speed text.
    {NULLS(TvnCNASetPhyPortSpeed), .status = RM_STATUS_OK, .port = nicFunction, .quiet = false},
    {NULLS(TvnCNAGetAdapterPersonalityInfo)},
    {NULLS(TvnCNAChangeAdapterPersonality)},
    {NULLS(TvnCNAEraseConfig)},
    // The model answers a missing log as a plain error.
    {NULLS(TvnGetCNAEventLog), .status = RM_STATUS_ERROR},
    {NULLS(TvnClearCNAEventLog)},

    {NULLS(TvnGetFCAttrInt32ByWwn)},
    {NULLS(TvnGetFCAttrInt32ByBoardNum)},
    {NULLS(TvnGetFCAttrInt64ByWwn)},
    {NULLS(TvnGetFCAttrInt64ByBoardNum)},
    {NULLS(TvnGetFCAttrStringByWwn)},
    {NULLS(TvnGetFCAttrStringByBoardNum)},
    {NULLS(TvnGetPortNumber)},
    {NULLS(TvnIsJxi4)},
    {NULLS(TvnIsFCoEMapped)},
    {NULLS(TvnUpdateDriverType)},
    {NULLS(TvnGetVpdSerialNumber)},
    {NULLS(TvnGetPciIds)},
    {NULLS(TvnGetFunction0)},
    {NULLS(TvnGetAsicNumber)},
};

} // namespace
} // namespace rized::test::nulls
