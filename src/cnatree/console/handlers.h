// The console commands that do more than pass their arguments on. A report whose reader fails prints nothing.
#pragma once

#include "cnatree/console/arguments.h"

namespace rized {

// controller_reports.cpp
RM_STATUS MALTST_GetWavebreakerProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetEventLog(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetAdapterPersonalityInfo(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetExtFatData(const ConsoleArguments& arguments);
RM_STATUS MALTST_CM_GetChannelMgmtCnaInfo(const ConsoleArguments& arguments);

// port_reports.cpp
RM_STATUS MALTST_GetPortPhyProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_CM_GetChannelMgmtChannelInfo(const ConsoleArguments& arguments);
RM_STATUS MALTST_CM_GetChannelMgmtPortInfo(const ConsoleArguments& arguments);
RM_STATUS MALTST_10GBaseT_GetAttributes(const ConsoleArguments& arguments);
RM_STATUS MALTST_10GBaseT_GetStatistics(const ConsoleArguments& arguments);
RM_STATUS MALTST_10GBaseT_GetSelfTestResult(const ConsoleArguments& arguments);
RM_STATUS MALTST_10GBaseT_GetTDRTestResult(const ConsoleArguments& arguments);

// dcb_reports.cpp
RM_STATUS MALTST_GetLldpProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetDcbxProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetPfcProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetPGProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetAppTlvControlBits(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetAppTlv(const ConsoleArguments& arguments);

// function_reports.cpp
RM_STATUS MALTST_GetNicPhyProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetiSCSIPhyProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetiSCSINicConfig(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetTcpIpConfig(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetiSNSProperties(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetArpTable(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetRouteTable(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetSTP(const ConsoleArguments& arguments);

// iscsi_reports.cpp
RM_STATUS MALTST_GetiSCSILogProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetiSCSIStats(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetSTPProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetTargetProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetSessionProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_GetLunProp(const ConsoleArguments& arguments);

// setters.cpp. As a rule the second argument names a property and the third gives its value.
RM_STATUS MALTST_SetPortPhyProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetiSCSIPhyProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetNicPhyProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetTcpIpConfig(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetiSCSILogProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetiSCSILoginOpt(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetSTPLoginOpt(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetTargetLoginOpt(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetiSCSIAuthOpt(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetSTPAuthOpt(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetTargetAuthOpt(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetTargetProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetLldpProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetDcbxProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetPfcProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetPGProp(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetPGPriorities(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetPGBandwidths(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetAppTlvControlBit(const ConsoleArguments& arguments);
RM_STATUS MALTST_CM_SetChannelMgmtCnaInfo(const ConsoleArguments& arguments);

// requests.cpp
RM_STATUS MALTST_AddSTP(const ConsoleArguments& arguments);
RM_STATUS MALTST_AddTarget(const ConsoleArguments& arguments);
RM_STATUS MALTST_TargetLogin(const ConsoleArguments& arguments);
RM_STATUS MALTST_AddAppTlv(const ConsoleArguments& arguments);
RM_STATUS MALTST_Ping(const ConsoleArguments& arguments);
RM_STATUS MALTST_AddiSNSServer(const ConsoleArguments& arguments);
RM_STATUS MALTST_AddArpTableEntry(const ConsoleArguments& arguments);
RM_STATUS MALTST_AddRouteTableEntry(const ConsoleArguments& arguments);
RM_STATUS MALTST_SetExtFatModule(const ConsoleArguments& arguments);
RM_STATUS MALTST_EnableLoggingAllModules(const ConsoleArguments& arguments);
RM_STATUS MALTST_DisableLoggingAllModules(const ConsoleArguments& arguments);
RM_STATUS MALTST_ChangeAdapterPersonality(const ConsoleArguments& arguments);

} // namespace rized
