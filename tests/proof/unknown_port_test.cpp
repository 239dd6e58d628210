// Gives every entry point that takes a port a name that no port has.
#include "core/locations.h"
#include "support/files.h"
#include "support/host.h"

#include <rized/rized.h>

#include <list>
#include <set>
#include <sstream>
#include <vector>

namespace rized::test {
namespace {

// Makes up arguments that pass the checks before the port's, as far as one value for each type can.
class MadeUp {
public:
    explicit MadeUp(uint32_t number) : number_{number} {}

    template <typename Type>
    Type argument()
    {
        if constexpr (std::is_same_v<Type, HBA_NAME>)
            return kUnknownPort;
        else if constexpr (std::is_same_v<Type, const char*>)
            return "x.all";
        else if constexpr (std::is_same_v<Type, RM_PORT_EVENT_CALLBACK>)
            return [](auto...) {};
        else if constexpr (std::is_pointer_v<Type>)
            return static_cast<Type>(record(std::is_same_v<Type, uint32_t*> ? kRoom : 1));
        else
            return static_cast<Type>(number_);
    }

private:
    static constexpr uint32_t kRoom = 4096;

    // The first word is the room of a list, or a size.
    void* record(uint32_t firstWord)
    {
        std::vector<uint32_t>& words = records_.emplace_back(4 * kRoom);
        words[0] = firstWord;
        return words.data();
    }

    uint32_t number_;
    std::list<std::vector<uint32_t>> records_;
};

template <typename... Types>
RM_STATUS callWith(RM_STATUS (*entryPoint)(Types...), MadeUp& madeUp)
{
    return entryPoint(madeUp.argument<Types>()...);
}

struct Row {
    const char* name;
    RM_STATUS (*call)(MadeUp&);
    RM_STATUS status;
    uint32_t number = 1; // for every numeric argument
};

#define ENTRY(name) #name, [](MadeUp & madeUp) { return callWith(name, madeUp); }

// Callers rely on these statuses, various as they are. An unknown name fails the port lookup with 5, the board lookup
// with 3, 5 or 190, the capability and diagnostics lookups with 190, the attribute reads with 72 and the
// converged-function lookup with 106; the rows that answer otherwise say why.
const Row kRows[] = {
    // The board number of an unknown name, -1, reaches the adapter access library, whose dump fails.
    {ENTRY(LRM_SecretCommand), 1},
    {ENTRY(LRM_DiagReadPCIRegisters), 190},
    {ENTRY(LRM_DiagReadPCIRegistersV2), 190},
    {ENTRY(LRM_DiagGetLoadListParams), 190},
    {ENTRY(LRM_DiagGetWakeupParams), 190},
    {ENTRY(LRM_DiagGetLoopMap), 190},
    {ENTRY(LRM_DiagBeacon), 190},
    {ENTRY(LRM_DiagBeaconState), 190},
    {ENTRY(LRM_GetHBAAttributes), 72},
    {ENTRY(LRM_GetDiscoveryAttributes), 72},
    // Every failure of the port block is answered 1.
    {ENTRY(LRM_GetPortAttributes), 1},
    {ENTRY(LRM_GetPortStatistics), 190},
    // These two do nothing, and the server block does not read the port.
    {ENTRY(LRM_ResetPortStatistics), 0},
    {ENTRY(LRM_QueryHBA), 0},
    {ENTRY(LRM_GetServerAttributes), 0},
    {ENTRY(LRM_GetPortState), 72, 256},
    // The code and the length are judged before the port, and attribute 1 cannot be set.
    {ENTRY(LRM_SetAdapterAttribute), 4},
    {ENTRY(LRM_GetPersistentBinding), 5},
    {ENTRY(LRM_SetPersistentBinding), 5},
    {ENTRY(LRM_RemovePersistentBinding), 5},
    {ENTRY(LRM_RemoveAllPersistentBindings), 5},
    {ENTRY(LRM_GetBindingCapability), 5},
    {ENTRY(LRM_GetBindingSupport), 5},
    {ENTRY(LRM_SetBindingSupport), 5},
    {ENTRY(LRM_GetAllNodeInfo), 5},
    {ENTRY(LRM_GetRangeValue), 5},
    // Automatic binding is not offered; neither call reads the port.
    {ENTRY(LRM_AutoPBConfigure), 2},
    {ENTRY(LRM_AutoPBState), 0},
    {ENTRY(LRM_SetBootBiosState), 3},
    // A name that is no NIC function of a converged adapter cannot be given network-boot settings.
    {ENTRY(LRM_SetNetbootParams), 251},
    // The board number -1 is handed on, and the region read fails.
    {ENTRY(LRM_GetBootParamsX86), 1},
    {ENTRY(LRM_GetBootParamsEFI), 1},
    {ENTRY(LRM_GetBootParamsOB), 1},
    {ENTRY(LRM_SetBootParamsX86), 1},
    {ENTRY(LRM_SetBootParamsEFI), 1},
    {ENTRY(LRM_SetBootParamsOB), 1},
    {ENTRY(LRM_GetChannelMgmtCNAInfo), 190},
    {ENTRY(LRM_SetChannelMgmtCNAInfo), 190},
    {ENTRY(LRM_GetChannelMgmtPortInfo), 190},
    {ENTRY(LRM_SetChannelMgmtPortInfo), 190},
    // The tree console ignores the board; command 1 lists the controllers.
    {ENTRY(LRM_MalTest), 0},
    // They answer 0 and send nothing.
    {ENTRY(RM_SendHBAFileA), 0},
    {ENTRY(RM_SendHBAFileW), 0},
    {ENTRY(LRM_GetComstarPortStatistics), 3},
    // The converged-adapter model has no function of that name.
    {ENTRY(LRM_CNA_GetEventLog), 2},
    {ENTRY(LRM_CNA_ClearEventLog), 2},
    // The converged-adapter model finds no adapter for the name.
    {ENTRY(LRM_GetAdapterPersonalityInfo), 1},
    {ENTRY(LRM_ChangeAdapterPersonality), 1},
    // No converged port: the setting is not supported.
    {ENTRY(LRM_SetPhyPortSpeedSettings), 251},
    // The record is judged first, and its file path is empty.
    {ENTRY(LRM_SetVNTagConfigInfo), 4},
    // No converged function: the erase is not supported.
    {ENTRY(LRM_EraseAdapterConfig), 251},
    {ENTRY(LRM_CNA_GetLldp), 5},
    {ENTRY(LRM_CNA_SetLldp), 5},
    {ENTRY(LRM_CNA_GetDcbxPortVars), 5},
    {ENTRY(LRM_CNA_SetDcbxPortVars), 5},
    {ENTRY(LRM_CNA_GetPFC), 5},
    {ENTRY(LRM_CNA_SetPFC), 5},
    {ENTRY(LRM_CNA_GetPGPriorityBitmaps), 5},
    {ENTRY(LRM_CNA_SetPGPriorityBitmaps), 5},
    {ENTRY(LRM_CNA_SetPGPriorityBitmapsExt), 5},
    {ENTRY(LRM_CNA_GetPGBandwidth), 5},
    {ENTRY(LRM_CNA_SetPGBandwidth), 5},
    {ENTRY(LRM_CNA_GetPGSetting), 5},
    {ENTRY(LRM_CNA_SetPGSetting), 5},
    {ENTRY(LRM_CNA_GetTLV), 5},
    {ENTRY(LRM_CNA_SetTLV), 5},
    {ENTRY(LRM_CNA_GetCEE_Params), 5},
    {ENTRY(LRM_CNA_SetCEE_Params), 5},
    {ENTRY(LRM_GetAuthenticationConfig), 3},
    {ENTRY(LRM_SetAuthenticationConfig), 3},
    {ENTRY(LRM_DeleteAuthenticationConfig), 3},
    {ENTRY(LRM_GetAuthConfigList), 3},
    {ENTRY(LRM_GetAuthenticationPassWord), 3},
    {ENTRY(LRM_SetAuthenticationPassWord), 3},
    {ENTRY(LRM_InitiateAuthentication), 3},
    {ENTRY(LRM_GetAuthenticationState), 3},
    {ENTRY(LRM_DiagRunPOST), 190},
    {ENTRY(LRM_DiagLoopBackTest), 190},
    {ENTRY(LRM_DiagLoopBackTestV2), 190},
    {ENTRY(LRM_DiagLoopBackTestV3), 190},
    {ENTRY(LRM_DiagPciLoopBackTest), 190},
    {ENTRY(LRM_DiagPciLoopBackTestV2), 190},
    {ENTRY(LRM_DiagEchoTest), 190},
    {ENTRY(LRM_DiagEchoTestV2), 190},
    {ENTRY(LRM_DiagMDIOSelfTest), 190},
    {ENTRY(LRM_DiagRunTDR), 190},
    // No test has that handle; cancelling refuses it as an invalid handle.
    {ENTRY(LRM_DiagGetResults), 61},
    {ENTRY(LRM_DiagCancelDiagnostic), 3},
    {ENTRY(LRM_GetDriverType), 5},
    {ENTRY(LRM_GetDriverParams), 5},
    {ENTRY(LRM_GetDriverParamsGlobal), 5},
    {ENTRY(LRM_SetDriverParam), 5},
    {ENTRY(LRM_GenerateDump), 5},
    // The converged-adapter model has no controller for the name.
    {ENTRY(LRM_RetrieveFATDump2), 2},
    {ENTRY(LRM_GenerateEfdDump), 2},
    // A port that the model does not know is taken for a dead controller, and none has its MAC address.
    {ENTRY(LRM_GenerateCoreDump), 249},
    // The dump settings belong to the host, not to a port. The wide directory and a new directory are not offered,
    // and the simulated host has no dump directory to list.
    {ENTRY(LRM_GetDumpRetentionCount), 0},
    {ENTRY(LRM_SetDumpRetentionCount), 0},
    {ENTRY(LRM_GetDumpDirectoryA), 0, 256},
    {ENTRY(LRM_GetDumpDirectoryW), 1, 256},
    {ENTRY(LRM_SetDumpDirectory), 2},
    {ENTRY(LRM_GetDumpFileNames), 1},
    {ENTRY(LRM_DeleteDumpFiles), 0},
    {ENTRY(LRM_BriskoTest), 5},
    {ENTRY(LRM_CNA_FCOE_GetFIPParams), 5},
    {ENTRY(LRM_CNA_FCOE_SetFIPParams), 5},
    {ENTRY(LRM_CNA_FCOE_GetFCFConnectList), 5},
    {ENTRY(LRM_CNA_FCOE_SetFCFConnectList), 5},
    {ENTRY(LRM_CNA_FCOE_GetFcfList), 5},
    {ENTRY(LRM_GetPelkoParams), 190},
    // Board -1 is no Gorvik port.
    {ENTRY(LRM_SetPelkoParam), 251},
    {ENTRY(LRM_PelkoDownload), 190},
    {ENTRY(LRM_PelkoDownloadW), 190},
    // Board -1 is handed on, and the ASIC command fails.
    {ENTRY(LRM_PelkoTest), 1},
    {ENTRY(LRM_GetHBAFeature), 190},
    {ENTRY(LRM_GetHBAFeatureList), 190},
    {ENTRY(RM_VerifyFirmwareA), 72},
    {ENTRY(RM_VerifyFirmwareW), 72},
    {ENTRY(LRM_DownloadFirmware), 5},
    {ENTRY(LRM_DownloadFirmwareW), 5},
    {ENTRY(LRM_ResetHBA), 5},
    // The converged-adapter model has no controller for the name.
    {ENTRY(LRM_Get_WQ_EventLogConfigDataAll), 2},
    {ENTRY(LRM_Set_WQ_EventLogConfigDataModule), 2},
    {ENTRY(LRM_Set_WQ_EventLogTraceLevel), 2},
    {ENTRY(LRM_Set_WQ_DefaultLoggingConfig), 2},
    {ENTRY(LRM_CEE_GetAddlParams), 3},
    {ENTRY(LRM_GetEtsPgInfo), 3},
    {ENTRY(LRM_SetEtsPgInfo), 3},
    {ENTRY(LRM_GetFcoeFipParams), 3},
    {ENTRY(LRM_SetFcoeFipParams), 3},
    {ENTRY(LRM_GetFcfList), 3},
    {ENTRY(LRM_iSCSI_GetInitiatorProperties), 106},
    {ENTRY(LRM_iSCSI_SetInitiatorProperties), 106},
    {ENTRY(LRM_iSCSI_GetPortStatistics), 106},
    {ENTRY(LRM_iSCSI_GetSendTargetPortals), 106},
    {ENTRY(LRM_iSCSI_AddSendTargetPortal), 106},
    {ENTRY(LRM_iSCSI_RemoveSendTargetPortal), 106},
    {ENTRY(LRM_iSCSI_GetSendTargetPortalProperties), 106},
    {ENTRY(LRM_iSCSI_SetSendTargetPortalProperties), 106},
    {ENTRY(LRM_iSCSI_GetTargets), 106},
    {ENTRY(LRM_iSCSI_AddTarget), 106},
    {ENTRY(LRM_iSCSI_AddBootTarget), 106},
    {ENTRY(LRM_iSCSI_RemoveTarget), 106},
    {ENTRY(LRM_iSCSI_GetTargetProperties), 106},
    {ENTRY(LRM_iSCSI_SetTargetProperties), 106},
    {ENTRY(LRM_iSCSI_GetTargetLoginAuthProperties), 106},
    {ENTRY(LRM_iSCSI_SetTargetLoginAuthProperties), 106},
    {ENTRY(LRM_iSCSI_GetTargetPortals), 106},
    {ENTRY(LRM_iSCSI_SetTargetPortalProperties), 106},
    {ENTRY(LRM_iSCSI_TargetLogin), 106},
    {ENTRY(LRM_iSCSI_TargetLogout), 106},
    {ENTRY(LRM_iSCSI_GetSessions), 106},
    {ENTRY(LRM_iSCSI_GetSessionInfo), 106},
    {ENTRY(LRM_iSCSI_SetBootSession), 106},
    {ENTRY(LRM_iSCSI_GetLuns), 106},
    {ENTRY(LRM_iSCSI_GetLunProperties), 106},
    {ENTRY(LRM_Ini_GetNetworkProperties), 106},
    {ENTRY(LRM_Ini_SetNetworkProperties), 106},
    {ENTRY(LRM_Ping), 106},
    {ENTRY(LRM_Ini_GetARPTable), 106},
    {ENTRY(LRM_Ini_AddARPTableEntry), 106},
    {ENTRY(LRM_Ini_DeleteARPTableEntry), 106},
    {ENTRY(LRM_Ini_GetRouteTable), 106},
    {ENTRY(LRM_Ini_AddRouteTableEntry), 106},
    {ENTRY(LRM_Ini_DeleteRouteTableEntry), 106},
    {ENTRY(LRM_iSCSI_GetiSNSServers), 106},
    {ENTRY(LRM_iSCSI_AddiSNSServer), 106},
    {ENTRY(LRM_iSCSI_RemoveiSNSServer), 106},
    {ENTRY(LRM_iSCSI_GetiSNSState), 106},
    {ENTRY(LRM_iSCSI_SetiSNSState), 106},
    {ENTRY(LRM_iSCSI_DiscoveriSNSServersViaDHCP), 106},
    {ENTRY(LRM_GetQoS), 190},
    {ENTRY(LRM_SetQoS), 190},
    {ENTRY(LRM_svxGetAdapterDriverDeviceInstance), 3},
    // Answers 0 with its result word saying "not local"; the target-mode change is for local adapters only.
    {ENTRY(RM_IsLocalHBA), 0},
    {ENTRY(RM_UpdateTargetMode), 122},
    {ENTRY(LRM_GetFcpTargetMapping), 5},
    // A failed inquiry leaves a block without LUN records, which is not a failure.
    {ENTRY(LRM_GetLunAttributes), 0},
    {ENTRY(LRM_ScsiInquiry), 5, 256},
    {ENTRY(LRM_ScsiReadCapacity), 5, 256},
    {ENTRY(LRM_ScsiReportLUNs), 5, 256},
    {ENTRY(LRM_VpScsiInquiry), 3, 256},
    {ENTRY(LRM_VpScsiReadCapacity), 3, 256},
    {ENTRY(LRM_VpScsiReportLUNs), 3, 256},
    {ENTRY(LRM_GetCurrentLUNs), 5},
    // LUN masking is not offered.
    {ENTRY(LRM_GetLunList), 2},
    {ENTRY(LRM_SetLunMask), 2},
    {ENTRY(LRM_GetLunUnMaskByHba), 2},
    {ENTRY(LRM_GetLunUnMaskByTarget), 2},
    {ENTRY(LRM_RescanLuns), 2},
    // Only a NIC function has virtual functions.
    {ENTRY(LRM_GetVirtualFunctionList), 251},
    {ENTRY(LRM_GetVirtualFunctionProperties), 251},
    // The converged-adapter model has no 10GBASE-T port of that name.
    {ENTRY(LRM_DiagSetNVP), 2},
    {ENTRY(LRM_SetAdvertisedLineRate), 2},
    {ENTRY(LRM_GetSffData), 3},
    {ENTRY(LRM_GetVPD), 190},
    {ENTRY(LRM_GetVPDV2), 190},
    {ENTRY(LRM_SetPortEnabled), 72},
    // The converged-adapter model has no controller for the name.
    {ENTRY(LRM_ListProfiles), 2},
    {ENTRY(LRM_GetProtocolInfo), 2},
    {ENTRY(LRM_SetPortProtocols), 2},
    {ENTRY(LRM_GetAdapterPortConfig), 2},
    {ENTRY(LRM_SetAdapterPortConfig), 2},
    {ENTRY(LRM_SetAdapterPortConfigDefaults), 2},
    {ENTRY(LRM_VPCreate), 3},
    {ENTRY(LRM_VPDelete), 3},
    {ENTRY(LRM_VPList), 3},
    {ENTRY(LRM_VPListTargets), 3},
    {ENTRY(LRM_VPGetAttributes), 3},
    {ENTRY(LRM_VPReadyStatus), 3},
    {ENTRY(LRM_VPAutoGenGetNext), 3},
    {ENTRY(LRM_VPAutoGenCreate), 3},
    // Not offered.
    {ENTRY(LRM_VPFormatTarget), 2},
    {ENTRY(LRM_VPPrepareDisk), 2},
    {ENTRY(LRM_GetVMFromVPort), 2},
    {ENTRY(LRM_GetWWNCapability), 190},
    {ENTRY(LRM_ReadWWN), 190},
    {ENTRY(LRM_ChangeWWN), 190},
    {ENTRY(LRM_RestoreWWN), 190},
    // A registration is accepted for any name; events come only for the ports that the host has.
    {ENTRY(LRM_RegisterForAdapterPortEvents), 0},
};

// The exported helpers of the capability list and the converged-adapter model, which other programs call with names
// too. The converged-adapter manager runs on this host, so a name that it does not know is answered by its lookups:
// 190 from the capability list, 2 or 1 from the manager, 251 from the settings that only some adapters offer.
const Row kHelperRows[] = {
    {ENTRY(_IntGetHBAFeature), 190},
    {ENTRY(_IntGetHBAFeatureList), 190},
    {ENTRY(TvnGetCNABoardNum), 2},
    {ENTRY(TvnGetCNATags), 1},
    {ENTRY(TvnGetCNAPortDiscoConfigTags), 2},
    {ENTRY(TvnCNAGetFunctionsOnPort), 1},
    {ENTRY(TvnGetFcoeWwpn), 1},
    {ENTRY(TvnRefreshCNAAttrs), 1},
    {ENTRY(TvnGetCNAAttrString), 1},
    {ENTRY(TvnGetCNAAttrInt32), 1},
    {ENTRY(TvnGetCNAAttrInt64), 1},
    {ENTRY(TvnCNAGetPortSpeed), 2},
    {ENTRY(TvnCNAReadPCIRegisters), 2},
    {ENTRY(TvnCNABeaconing), 2},
    {ENTRY(TvnCNALoopback), 2},
    {ENTRY(TvnCNAMDIOSelfTest), 2},
    {ENTRY(TvnCNATDRTest), 2},
    {ENTRY(TvnCNAGetPfcThrottle), 251},
    {ENTRY(TvnCNASetPfcThrottle), 251},
    {ENTRY(TvnCNASetVNTagState), 251},
    {ENTRY(TvnCNASetVNTagConfigInfo), 251},
    {ENTRY(TvnCNASetPhyPortSpeed), 251},
    {ENTRY(TvnCNAGetAdapterPersonalityInfo), 1},
    {ENTRY(TvnCNAChangeAdapterPersonality), 1},
    {ENTRY(TvnCNAEraseConfig), 251},
    {ENTRY(TvnGetCNAEventLog), 2},
    {ENTRY(TvnClearCNAEventLog), 2},
    {ENTRY(TvnGetFCAttrInt32ByWwn), 190},
    {ENTRY(TvnGetFCAttrInt64ByWwn), 190},
    {ENTRY(TvnGetFCAttrStringByWwn), 190},
    {ENTRY(TvnGetVpdSerialNumber), 190},
    {ENTRY(TvnGetFunction0), 1},
    // No board: the same answer as the DCB settings give.
    {ENTRY(TVN_CNA_GetTags), 5},
    {ENTRY(TVN_CNA_GetPortEnabled), 2},
    // Bindings are read through the HBA API's own calls; this one does nothing.
    {ENTRY(Tvn_GetBindingSupport), 0},
    // The name is a handle of a remote host, and the table of remote hosts does not have it.
    {ENTRY(IPAddrTbl_GetIpAddress), 301},
};

TEST(UnknownPort, EveryEntryPointAnswersAndHoldsNothing)
{
    startOn("default");
    std::vector<Row> rows{std::begin(kRows), std::end(kRows)};
    rows.insert(rows.end(), std::begin(kHelperRows), std::end(kHelperRows));
    for (const Row& row : rows) {
        MadeUp madeUp{row.number};
        RM_STATUS status = RM_STATUS_OK;
        outputOf([&] { status = row.call(madeUp); });
        EXPECT_EQ(status, row.status) << row.name;
        ASSERT_TRUE(nothingIsHeld()) << row.name;
    }
}

TEST(UnknownPort, TheTableLacksNoEntryPoint)
{
    std::set<std::string> listed;
    for (const Row& row : kRows)
        listed.insert(row.name);

    std::istringstream declared{shell("cd '" + sim::sourcePath("include/rized") + R"sh(' && cat *.h | tr -s ' \n' ' ' |
        grep -oE 'RIZED_API RM_STATUS L?RM_\w+\([^)]*HBA_NAME (port|name|function|vport)\b' | cut -d ' ' -f 3 | cut -d '(' -f 1)sh")};
    size_t count = 0;
    for (std::string name; declared >> name; ++count)
        EXPECT_TRUE(listed.contains(name)) << name;
    EXPECT_EQ(count, listed.size());
}

} // namespace
} // namespace rized::test
