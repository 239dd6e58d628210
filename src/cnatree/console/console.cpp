// The table of commands, and the listings.
#include "cnatree/console/console.h"

#include "cnatree/base_t.h"
#include "cnatree/console/handlers.h"
#include "cnatree/console/layout.h"
#include "cnatree/controller.h"
#include "cnatree/dcb.h"
#include "cnatree/enumerators.h"
#include "cnatree/firmware_logs.h"
#include "cnatree/iscsi/discovery.h"
#include "cnatree/iscsi/function.h"
#include "cnatree/iscsi/network_tables.h"
#include "cnatree/iscsi/sessions.h"
#include "cnatree/iscsi/targets.h"
#include "frame/log.h"

#include <algorithm>

namespace rized {
namespace {

using Arguments = const ConsoleArguments&;
using Tags = std::vector<QunaTag>;

RM_STATUS printListing(RM_STATUS status, std::string_view heading, const Tags& tags)
{
    if (status != RM_STATUS_OK)
        return status;
    printHeading(heading);
    if (tags.empty())
        rm_printf(" No instances found\n");
    for (size_t index = 0; index < tags.size(); ++index)
        rm_printf(" Instance=%zu, Tag=%d\n", index, tags[index]);
    return RM_STATUS_OK;
}

RM_STATUS list(Arguments arguments, RM_STATUS (*enumerate)(QunaTag, Tags&), std::string_view heading)
{
    Tags tags;
    return printListing(enumerate(arguments.tag(), tags), heading, tags);
}

RM_STATUS MALTST_EnumerateWavebreakers()
{
    Tags tags;
    return printListing(MAL_EnumerateWavebreakers(tags), "Wave Breakers:", tags);
}

RM_STATUS MALTST_EnumerateHba(Arguments arguments, MalHbaKind kind, std::string_view heading)
{
    Tags tags;
    return printListing(MAL_EnumerateHbas(arguments.tag(), kind, tags), heading, tags);
}

RM_STATUS MALTST_EnumerateTargetSubGroup(Arguments arguments, MalTargetSubGroup kind, std::string_view heading)
{
    Tags tags;
    return printListing(MAL_EnumerateTargetSubGroup(arguments.tag(), kind, tags), heading, tags);
}

RM_STATUS MALTST_EnumerateChannels(Arguments arguments)
{
    Tags tags;
    const RM_STATUS status = MAL_EnumerateChannels(arguments.tag(), tags);
    return printListing(status, "Number of Channels: " + std::to_string(tags.size()) + "\nChannels:", tags);
}

struct Command {
    uint32_t number;
    RM_STATUS (*handler)(Arguments);
};

constexpr auto kCommands = std::to_array<Command>({
    {1, [](Arguments) { return MALTST_EnumerateWavebreakers(); }},
    {2, [](Arguments in) { return MALTST_EnumerateHba(in, MAL_GID_PortDiscoveryAndConfiguration, "PDisco HBAs:"); }},
    {3, [](Arguments in) { return MALTST_EnumerateHba(in, MAL_GID_NicPhysicalHBA, "Nic Physical HBAs:"); }},
    {4, [](Arguments in) { return MALTST_EnumerateHba(in, MAL_GID_iSCSIPhysicalHBA, "iSCSI Physical HBAs:"); }},
    {5, [](Arguments in) { return MALTST_EnumerateHba(in, MAL_GID_iSCSILogicalHBA, "iSCSI Logical HBAs:"); }},
    {6, [](Arguments in) { return list(in, MAL_EnumerateTargets, "Targets:"); }},
    {7, [](Arguments in) { return list(in, MAL_EnumerateSendTargetPortals, "SendTarget Portals:"); }},
    {8, [](Arguments in) { return MALTST_EnumerateTargetSubGroup(in, MalTargetSubGroup::Sessions, "Sessions:"); }},
    {9, [](Arguments in) { return MALTST_EnumerateTargetSubGroup(in, MalTargetSubGroup::Portals, "Target Portals:"); }},
    {10, [](Arguments in) { return MALTST_EnumerateTargetSubGroup(in, MalTargetSubGroup::Luns, "LUNs:"); }},
    {11, [](Arguments in) { return list(in, MAL_EnumerateExtFatModules, "ExtFatModules:"); }},
    {12, MALTST_EnumerateChannels},
    {20, MALTST_GetWavebreakerProp},
    {21, MALTST_GetEventLog},
    {22, [](Arguments in) { return MAL_ClearEventLog(in.tag()); }},
    {23,
     [](Arguments in) {
         return MAL_UpgradeFlash(in.tag(), {in.text(2), QUNA_CODE_CANNOT_OPEN_FILE});
     }},
    {24,
     [](Arguments in) {
         return MAL_GetFatData(in.tag(), {in.text(2), RM_STATUS_ERROR_MAL});
     }},
    {25, [](Arguments in) { return MAL_ClearFatData(in.tag()); }},
    {26, [](Arguments in) { return MAL_EnterLoopbackMode(in.tag(), in.number(2), in.number(3), in.number(4)); }},
    {27, [](Arguments in) { return MAL_ExitLoopbackMode(in.tag(), in.number(2), in.number(3)); }},
    {30, MALTST_GetPortPhyProp},
    {31, MALTST_SetPortPhyProp},
    {32, MALTST_GetiSCSIPhyProp},
    {33, MALTST_SetiSCSIPhyProp},
    {34, MALTST_GetNicPhyProp},
    {35, MALTST_SetNicPhyProp},
    {36, MALTST_GetTcpIpConfig},
    {37, MALTST_SetTcpIpConfig},
    {38, MALTST_GetiSCSINicConfig},
    {40, MALTST_GetiSCSILogProp},
    {41, MALTST_SetiSCSILogProp},
    {42, MALTST_SetiSCSILoginOpt},
    {43, MALTST_SetiSCSIAuthOpt},
    {44, MALTST_GetiSCSIStats},
    {45, MALTST_GetSTP},
    {46, MALTST_AddSTP},
    {47, [](Arguments in) { return MAL_DelSendTargetPortal(in.tag(), in.number(2)); }},
    {50, MALTST_GetSTPProp},
    {51, MALTST_SetSTPLoginOpt},
    {52, MALTST_SetSTPAuthOpt},
    {60, MALTST_AddTarget},
    {61, [](Arguments in) { return MAL_DelTarget(in.tag(), in.number(2)); }},
    {62, [](Arguments in) { return MAL_RefreshTargets(in.tag()); }},
    {63, [](Arguments in) { return MAL_DiscoverTargets(in.tag()); }},
    {70, MALTST_GetTargetProp},
    {71, MALTST_SetTargetProp},
    {72, MALTST_SetTargetLoginOpt},
    {73, MALTST_SetTargetAuthOpt},
    {74, MALTST_TargetLogin},
    {75, [](Arguments in) { return MAL_TargetLogout(in.tag(), in.number(2)); }},
    {76, [](Arguments in) { return MAL_RescanLuns(in.tag()); }},
    {80, MALTST_GetSessionProp},
    {81, MALTST_GetLunProp},
    {82, [](Arguments in) { return MAL_SetSession_iSCSIBoot(in.tag(), in.number(2)); }},
    {100, MALTST_GetLldpProp},
    {101, MALTST_SetLldpProp},
    {102, MALTST_GetDcbxProp},
    {103, MALTST_SetDcbxProp},
    {104, MALTST_GetPfcProp},
    {105, MALTST_SetPfcProp},
    {106, MALTST_GetPGProp},
    {107, MALTST_SetPGProp},
    {108, MALTST_SetPGPriorities},
    {109, MALTST_SetPGBandwidths},
    {110, MALTST_GetAppTlvControlBits},
    {111, MALTST_SetAppTlvControlBit},
    {112, MALTST_GetAppTlv},
    {113, MALTST_AddAppTlv},
    {114, [](Arguments in) { return MAL_DelAppTlv(in.tag()); }},
    {210, MALTST_GetAdapterPersonalityInfo},
    {211, MALTST_ChangeAdapterPersonality},
    {335, [](Arguments in) { return MAL_EraseConfiguration(in.tag()); }},
    {371, MALTST_Ping},
    {381, MALTST_GetiSNSProperties},
    {382, MALTST_AddiSNSServer},
    {383, [](Arguments in) { return MAL_DeleteiSNSServer(in.tag(), in.number(2)); }},
    {384, [](Arguments in) { return MAL_SetiSNSState(in.tag(), in.number(2)); }},
    {385, [](Arguments in) { return MAL_DiscoveriSNSServers(in.tag()); }},
    {391, MALTST_GetArpTable},
    {392, MALTST_AddArpTableEntry},
    {393, [](Arguments in) { return MAL_DeleteArpTableEntry(in.tag(), in.number(2)); }},
    {394, MALTST_GetRouteTable},
    {395, MALTST_AddRouteTableEntry},
    {396, [](Arguments in) { return MAL_DeleteRouteTableEntry(in.tag(), in.number(2)); }},
    {400, MALTST_GetExtFatData},
    {401, MALTST_SetExtFatModule},
    {402, MALTST_EnableLoggingAllModules},
    {403, MALTST_DisableLoggingAllModules},
    {404, [](Arguments in) { return MAL_SetDefaultLoggingConfig(in.tag()); }},
    {405,
     [](Arguments in) { return MAL_RetrieveArmLog(in.tag(), {in.text(2), RM_STATUS_ERROR_DUMP_CREATE}, in.text(3)); }},
    {409,
     [](Arguments in) { return MAL_RetrieveCoreDump(in.tag(), {in.text(2), QUNA_CODE_CANNOT_OPEN_FILE}, in.text(3)); }},
    {410, MALTST_10GBaseT_GetAttributes},
    {411, MALTST_10GBaseT_GetStatistics},
    {412, MALTST_10GBaseT_GetSelfTestResult},
    {413, MALTST_10GBaseT_GetTDRTestResult},
    {414, [](Arguments in) { return MAL_10GBaseT_SetCableNVP(in.tag(), in.number(2)); }},
    {415, [](Arguments in) { return MAL_10GBaseT_SelfTest(in.tag()); }},
    {416, [](Arguments in) { return MAL_10GBaseT_RunTDR(in.tag()); }},
    {420, MALTST_CM_GetChannelMgmtCnaInfo},
    {421, MALTST_CM_GetChannelMgmtChannelInfo},
    {422, MALTST_CM_GetChannelMgmtPortInfo},
    {423, MALTST_CM_SetChannelMgmtCnaInfo},
    {424, [](Arguments) { return RM_STATUS_ERROR; }},
});

} // namespace

RM_STATUS CRM_MalTest(uint32_t command, const std::array<const char*, 6>& texts)
{
    const auto* found = std::ranges::find(kCommands, command, &Command::number);
    return found != kCommands.end() ? found->handler(ConsoleArguments{texts}) : RM_STATUS_ERROR_ARG;
}

} // namespace rized
