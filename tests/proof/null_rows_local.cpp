// The null rows of the local exports.
#include "proof/null_arguments.h"

#include <cstdlib>

namespace rized::test::nulls {
namespace {

void loadKeyManager()
{
    RM_LoadTvnSecLibrary();
}

// The library frees the blocks that it is given, so they must come from malloc.
RM_STATUS writeConfFileOfCopies(int32_t lineCount, uint32_t extraRows, int32_t rowWidth, char* block, uint8_t* states,
                                uint8_t subType, const char* name)
{
    char* const ownBlock = block != nullptr ? static_cast<char*>(std::calloc(1, 1)) : nullptr;
    auto* const ownStates = states != nullptr ? static_cast<uint8_t*>(std::calloc(1, 1)) : nullptr;
    return SolarisWriteConfFile(lineCount, extraRows, rowWidth, ownBlock, ownStates, subType, name);
}

const Table kRows{
    {NULLS(LRM_InitLib)},
    {NULLS(LRM_ExitLib)},
    {NULLS(RM_GetVersion)},
    {NULLS(LRM_GetAllVersions)},
    // It has no result: it writes none of the numbers.
    {NULLS(RM_Revision), .status = 0},
    {NULLS(RM_GetNqdLibVer)},
    {NULLS(RM_QunaVersion)},
    {NULLS(RM_GetAppInstallDirA)},
    {NULLS(RM_ImportHBAFileUNIX)},
    {NULLS(RM_ImportHBAFileA)},

    {NULLS(RM_GetNumberOfLocalAdapters)},
    // The board map answers a missing count or list with its general error, as its older callers expect.
    {NULLS(RM_GetAllLocalHBAInstances), .status = RM_STATUS_ERROR},
    {NULLS(LRM_GetAllNodeAddr)},
    {NULLS(LRM_svxGetAdapterWwn)},
    {NULLS(LRM_svxGetAdapterDriverDeviceInstance)},
    {NULLS(RM_IsLocalHBA)},
    {NULLS(RM_UpdateTargetMode)},
    {NULLS(RM_GetLocalHBAInfo)},
    {NULLS(RM_GetLocalHBAInfoV2)},
    {NULLS(RM_GetLocalHBAInfoV3)},
    {NULLS(RM_GetLocalHBAInfoV4)},
    {NULLS(RM_GetLocalAdapterInfo)},
    // A missing list is the null buffer of the port commands.
    {NULLS(RM_GetAllDiscoveredPortsInfo), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(RM_GetAdapterType)},
    // A missing name is no valid name.
    {NULLS(RM_ValidateWwn), .status = RM_STATUS_ERROR_ILLEGAL_WWN},
    // The end of the list and every misuse alike give no next entry; the sizes are large enough to be used.
    {NULLS(RM_GetNextVpdEntry), .status = 0, .number = 256},
    {NULLS(RM_RunningInVM)},

    {NULLS(RM_StatusString)},

    {NULLS(RM_createSemaphore)},
    {NULLS(RM_acquireSemaphore)},
    {NULLS(RM_releaseSemaphore)},
    {NULLS(RM_closeSemaphore)},

    {NULLS(getServerOperatingMode)},
    {NULLS(getManagementHostMode)},
    {NULLS(setManagementHostMode)},
    {NULLS(getExclusiveHostMgmnt)},
    {NULLS(setExclusiveHostMgmnt)},
    {NULLS(getMgmntHostIpAddress)},
    {NULLS(setMgmntHostIpAddress)},
    {NULLS(getTcpPortNumber)},

    {NULLS(CRM_AddOrReplaceHostInHostFile)},
    {NULLS(CRM_RemoveHostInHostFile)},

    {NULLS(LRM_GetHBAAttributes)},
    {NULLS(LRM_GetDiscoveryAttributes)},
    {NULLS(LRM_GetPortAttributes)},
    {NULLS(LRM_GetPortStatistics)},
    {NULLS(LRM_ResetPortStatistics)},
    {NULLS(LRM_QueryHBA)},
    {NULLS(LRM_GetServerAttributes)},
    {NULLS(LRM_GetPortState)},
    // Nothing to search and nothing found alike give no value; the status word may be left out.
    {NULLS(RM_GetAttributeValue), .status = 0},
    {NULLS(LRM_SetAdapterAttribute)},
    {NULLS(buildHbaAttributes2)},
    {NULLS(buildPortAttributes2)},
    {NULLS(buildPortStatistics2)},

    {NULLS(LRM_DiagReadPCIRegisters)},
    {NULLS(LRM_DiagReadPCIRegistersV2)},
    {NULLS(LRM_DiagGetLoadListParams)},
    {NULLS(LRM_DiagGetWakeupParams)},
    {NULLS(LRM_DiagGetLoopMap)},
    {NULLS(LRM_DiagBeacon)},
    {NULLS(LRM_DiagBeaconState)},

    // A missing list is the null buffer of the port commands.
    {NULLS(LRM_GetPersistentBinding), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_SetPersistentBinding), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_RemovePersistentBinding), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_RemoveAllPersistentBindings)},
    {NULLS(LRM_GetBindingCapability)},
    {NULLS(LRM_GetBindingSupport)},
    {NULLS(LRM_SetBindingSupport)},
    // A missing list is the null buffer of the port commands.
    {NULLS(LRM_GetAllNodeInfo), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_GetRangeValue)},
    {NULLS(LRM_AutoPBConfigure)},
    {NULLS(LRM_AutoPBState)},
    // The driver keeps no binding support of its own to tell, so the word is never written.
    {NULLS(Tvn_GetBindingSupport), .status = RM_STATUS_OK},
    {NULLS(SwapBindingData)},

    {NULLS(LRM_GetDriverType)},
    {NULLS(LRM_GetDriverParams)},
    {NULLS(LRM_GetDriverParamsGlobal)},
    {NULLS(LRM_SetDriverParam)},
    // A converter has no status: it leaves the records alone.
    {NULLS(SwapDriverParams), .status = 0},
    {NULLS(ConvertDriverParamsToGeneralFormat), .status = 0},
    {NULLS(GetDriverParamsSolaris)},
    {NULLS(GetDriverParamsGlobalSolaris)},
    {NULLS(SetDriverParamSolaris)},
    {NULLS(SdpSolarisDynamic)},
    {NULLS(SdpSolarisPermGlobal)},
    {NULLS(SdpSolarisPermSpecific)},
    {NULLS(SolarisReadConfFile)},
    {.name = "SolarisWriteConfFile",
     .call = &callWith<writeConfFileOfCopies>,
     .pointers = pointerCount(writeConfFileOfCopies)},
    // A driver without a name is answered as one whose file cannot be read: as if target mode were on.
    {NULLS(isTargetModeParamEnabled), .status = 1},
    // VMware's changes go to the Linux files, so this step refuses every assignment unread.
    {NULLS(SdpVMwarePermGlobal), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    {NULLS(SdpVMwarePermSpecific), .status = RM_STATUS_ERROR_NOT_SUPPORTED},

    // A missing list is the null buffer of the port commands.
    {NULLS(LRM_GetFcpTargetMapping), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_GetLunAttributes)},
    // A missing response or sense buffer is the null buffer of the SCSI commands.
    {NULLS(LRM_ScsiInquiry), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_ScsiReadCapacity), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_ScsiReportLUNs), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_VpScsiInquiry), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_VpScsiReadCapacity), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_VpScsiReportLUNs), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The current LUNs are never offered: the port is opened and closed, and the answer is 1 whatever the buffers.
    {NULLS(LRM_GetCurrentLUNs), .status = RM_STATUS_ERROR, .quiet = false},
    // LUN masking is not offered here, so the list is never written.
    {NULLS(LRM_GetLunList), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    {NULLS(LRM_SetLunMask)},
    // LUN masking is not offered here, so the list is never written.
    {NULLS(LRM_GetLunUnMaskByHba), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    {NULLS(LRM_GetLunUnMaskByTarget), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    {NULLS(LRM_RescanLuns)},
    // A converter has no status: it leaves the records alone.
    {NULLS(Swap_GLL_RM_LunList), .status = 0},

    {NULLS(establish_udev_hash_table)},
    {NULLS(find_udev_name)},
    {NULLS(get_udev_name)},

    {NULLS(LRM_GetComstarPortStatistics)},
    // A converter has no status: it leaves the records alone.
    {NULLS(CRM_XfrNqdComstarPortStatistics), .status = 0},
    {NULLS(CRM_XfrRMComstarPortStatistics), .status = 0},

    // The capability list answers a missing value or list with the null buffer.
    {NULLS(LRM_GetHBAFeature), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_GetHBAFeatureList), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(_IntGetHBAFeature), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(_IntGetHBAFeatureList), .status = RM_STATUS_ERROR_NULL_BUFFER},

    // Out-of-band names are not offered on this platform; the arguments are never read.
    {NULLS(RM_RemoteOOBHostAddr), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    {NULLS(RM_RemoteOOBHostAddrV2), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    {NULLS(RM_SetOOBTimeout)},
    // Sending a file is kept for older callers and does nothing; its names are never read.
    {NULLS(RM_SendHBAFileA), .status = RM_STATUS_OK},
    {NULLS(RM_SendHBAFileW), .status = RM_STATUS_OK},
    // The wide import does nothing; its path is never read.
    {NULLS(RM_ImportHBAFileW), .status = RM_STATUS_OK},
    // There is no wide install directory; the buffer is never written.
    {NULLS(RM_GetAppInstallDirW), .status = RM_STATUS_ERROR_INSTALL_DIR_NOT_FOUND},
    {NULLS(RM_CloseAdapter)},
    {NULLS(RM_NewThread)},
    {NULLS(RM_ThreadExit)},
    {NULLS(LRM_getNqdLibraryVersion)},
    {NULLS(LRM_IsHostSarvexEnabled)},

    {NULLS(RM_VerifyFirmwareA)},
    {NULLS(RM_VerifyFirmwareW)},
    {NULLS(LRM_DownloadFirmware)},
    {NULLS(LRM_DownloadFirmwareW)},
    {NULLS(LRM_ResetHBA)},

    {NULLS(LRM_Get_WQ_EventLogConfigDataAll)},
    {NULLS(LRM_Set_WQ_EventLogConfigDataModule)},
    {NULLS(LRM_Set_WQ_EventLogTraceLevel)},
    {NULLS(LRM_Set_WQ_DefaultLoggingConfig)},

    {NULLS(LRM_SetBootBiosState)},
    {NULLS(LRM_SetNetbootParams)},

    // A missing record asks for the raw boot regions on the console.
    {NULLS(LRM_GetBootParamsX86), .status = RM_STATUS_OK, .quiet = false},
    {NULLS(LRM_GetBootParamsEFI), .status = RM_STATUS_OK, .quiet = false},
    {NULLS(LRM_GetBootParamsOB), .status = RM_STATUS_OK, .quiet = false},
    // A missing record asks for the boot regions to be reset to their empty form.
    {NULLS(LRM_SetBootParamsX86), .status = RM_STATUS_OK, .quiet = false},
    {NULLS(LRM_SetBootParamsEFI), .status = RM_STATUS_OK, .quiet = false},
    {NULLS(LRM_SetBootParamsOB), .status = RM_STATUS_OK, .quiet = false},

    {NULLS(LRM_GetAuthenticationConfig)},
    // Until the pair has a password none is needed, so the driver judges a missing one; here it knows no such pair.
    {NULLS(LRM_SetAuthenticationConfig), .statuses = {{1, RM_STATUS_ERROR_WWN_NOT_FOUND}}, .quiet = false},
    {NULLS(LRM_DeleteAuthenticationConfig), .statuses = {{0, RM_STATUS_AUTH_NOT_CONFIGURED}}, .quiet = false},
    {NULLS(LRM_GetAuthConfigList)},
    {NULLS(LRM_GetAuthenticationPassWord)},
    {NULLS(LRM_SetAuthenticationPassWord)},
    {NULLS(LRM_InitiateAuthentication)},
    {NULLS(LRM_GetAuthenticationState)},

    {NULLS(LRM_SecretCommand)},

    {NULLS(RM_LoadTvnSecLibrary)},
    {NULLS(RM_CloseTvnSecLibrary)},
    {NULLS(LRM_GetTvnSecErrorString)},
    {NULLS(CRM_GetTvnSecErrorString)},
    // Once the key manager's library is loaded, a missing argument is refused as an invalid value.
    {NULLS(LRM_ListEAdapters), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ListEAdapters), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_SetSoftwareEncryption), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_SetSoftwareEncryption), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_ListELuns), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ListELuns), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_GetELunInformation), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_GetELunInformation), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_ProvisionELun), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ProvisionELun), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_UnprovisionELun), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_UnprovisionELun), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_ShredELun), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ShredELun), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    // Without an encrypted LUN's name the library associates every LUN, here from a file that it cannot read.
    {NULLS(LRM_AssociateELun), .statuses = {{0, RM_STATUS_ERROR_TVNSEC_FAILED}},
     .status = RM_STATUS_ERROR_PARAMETER_VALUE, .quiet = false, .prepare = loadKeyManager},
    {NULLS(CRM_AssociateELun), .statuses = {{0, RM_STATUS_ERROR_TVNSEC_FAILED}},
     .status = RM_STATUS_ERROR_PARAMETER_VALUE, .quiet = false, .prepare = loadKeyManager},
    // Once the key manager's library is loaded, a missing argument is refused as an invalid value.
    {NULLS(LRM_ExportELunAssociation), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ExportELunAssociation), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_GetCryptoParams), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_GetCryptoParams), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_SetCryptoParams)},
    {NULLS(CRM_SetCryptoParams)},
    {NULLS(LRM_ListCryptoParams), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ListCryptoParams), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_ListKeyManagerClients), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ListKeyManagerClients), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_SelectKeyManagerClient), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_SelectKeyManagerClient), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_GetSelectedKeyManagerClient), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_GetSelectedKeyManagerClient), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_ConfigureKeyManagerClient), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ConfigureKeyManagerClient), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_GetKeyManagerClientParamsFile), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_GetKeyManagerClientParamsFile), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_InitializeKeyManagerClient)},
    {NULLS(CRM_InitializeKeyManagerClient)},
    {NULLS(LRM_GetKeyManagerVersion), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_GetKeyManagerVersion), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_GetTvnSecInfo), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_GetTvnSecInfo), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_ApplyPolicy), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ApplyPolicy), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_GetPolicyFile), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_GetPolicyFile), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    // Likewise, with a key size that is taken, so that the missing text is what is refused.
    {NULLS(LRM_CreateServerKey), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .number = 128, .prepare = loadKeyManager},
    {NULLS(CRM_CreateServerKey), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .number = 128, .prepare = loadKeyManager},
    // Once the key manager's library is loaded, a missing argument is refused as an invalid value.
    {NULLS(LRM_InstallServerKeys), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_InstallServerKeys), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_ListServerKeys), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ListServerKeys), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_ListServerKeyAttributes), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ListServerKeyAttributes), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    // Without an encrypted LUN's name the library tells the migrations of all of them.
    {NULLS(LRM_GetELunMigrationStatus), .statuses = {{0, RM_STATUS_OK}}, .status = RM_STATUS_ERROR_PARAMETER_VALUE,
     .quiet = false, .prepare = loadKeyManager},
    {NULLS(CRM_GetELunMigrationStatus), .statuses = {{0, RM_STATUS_OK}}, .status = RM_STATUS_ERROR_PARAMETER_VALUE,
     .quiet = false, .prepare = loadKeyManager},
    // Once the key manager's library is loaded, a missing argument is refused as an invalid value.
    {NULLS(LRM_StartELunMigration), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_StartELunMigration), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_PauseELunMigration), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_PauseELunMigration), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_ResumeELunMigration), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_ResumeELunMigration), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(LRM_StopELunMigration), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
    {NULLS(CRM_StopELunMigration), .status = RM_STATUS_ERROR_PARAMETER_VALUE, .prepare = loadKeyManager},
};

} // namespace
} // namespace rized::test::nulls
