// The console's reports on a physical port, its channels and its PHY.
#include "base/text.h"
#include "cnatree/base_t.h"
#include "cnatree/channels.h"
#include "cnatree/console/handlers.h"
#include "cnatree/console/layout.h"
#include "cnatree/port.h"
#include "frame/hex_dump.h"
#include "frame/log.h"

namespace rized {
namespace {

constexpr std::string_view kChannelHeading = "Channel Management Channel Properties";

struct NamedField {
    std::string_view name;
    DiagStatusField field;
};

constexpr auto kDiagStatusFields = std::to_array<NamedField>({
    {"EstimatedLength", diag_status::EstimatedLength},
    {"reserved1", diag_status::reserved1},
    {"LinkSpeed1", diag_status::LinkSpeed1},
    {"LinkSpeed2", diag_status::LinkSpeed2},
    {"LinkSpeed3", diag_status::LinkSpeed3},
    {"Advert10GBaseT", diag_status::Advert10GBaseT},
    {"Advert1000BaseT", diag_status::Advert1000BaseT},
    {"Advert100BaseT", diag_status::Advert100BaseT},
    {"reserved2", diag_status::reserved2},
    {"MasterSlave1", diag_status::MasterSlave1},
    {"MasterSlave2", diag_status::MasterSlave2},
    {"MasterSlave3", diag_status::MasterSlave3},
    {"reserved3", diag_status::reserved3},
    {"XAUILinkState", diag_status::XAUILinkState},
    {"AutoNegStatus", diag_status::AutoNegStatus},
    {"RemoteFaultDetected", diag_status::RemoteFaultDetected},
    {"AutoNegAbility", diag_status::AutoNegAbility},
    {"LinkState", diag_status::LinkState},
    {"reserved4", diag_status::reserved4},
    {"LinkPartnerAutoNegAbility", diag_status::LinkPartnerAutoNegAbility},
});

void printPhyValue(const ReportField& field, int width)
{
    rm_printf("   %-27s%*s\n", (std::string{field.name} + ":").c_str(), width, field.value.c_str());
}

void printPhyValues(std::string_view title, const ReportFields& fields)
{
    printSection(title);
    for (const ReportField& field : fields)
        printPhyValue(field, 10);
}

ReportFields channelFields(const MalChannelMgmtChannelInfo& channel)
{
    return {
        {"FunctionNumber", channel.FunctionNumber},
        {"MacAddress", channel.MACAddress},
        {"Max Bandwidth", channel.MaxBandwidth},
        {"Min Bandwidth", channel.MinBandwidth},
        {"Port Type", channel.Type},
        {"State", channel.LogicalLinkState},
        {"LPVID", channel.LPVID},
        {"OuterVLANID", channel.OuterVLANID},
        {"VNICName", channel.vNICName},
    };
}

} // namespace

RM_STATUS MALTST_GetPortPhyProp(const ConsoleArguments& arguments)
{
    MalPortPhysicalProperties port;
    if (const RM_STATUS status = MAL_GetPortPhysicalProperties(arguments.tag(), port); status != RM_STATUS_OK)
        return status;

    const ReportFields base{
        {"BeaconState*", port.BeaconState},    {"PhysicalLinkStatus", port.PhysicalLinkStatus},
        {"InterfaceType", port.InterfaceType}, {"PortName", port.PortName},
        {"PortNumber", port.PortNumber},       {"PortState*", port.PortState},
    };
    printHeading("Port Physical Properties");
    printSection("Base Properties", base);
    printDump("TransceiverPageA0", bytesOf(port.TransceiverPageA0), DumpBytesAscii);
    printDump("TransceiverPageA2", bytesOf(port.TransceiverPageA2), DumpBytesAscii);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_CM_GetChannelMgmtChannelInfo(const ConsoleArguments& arguments)
{
    MalChannelMgmtChannelInfo channel;
    if (const RM_STATUS status = MAL_GetChannelMgmtChannelInfo(arguments.tag(), channel); status != RM_STATUS_OK)
        return status;

    printHeading(kChannelHeading, channelFields(channel));
    return RM_STATUS_OK;
}

RM_STATUS MALTST_CM_GetChannelMgmtPortInfo(const ConsoleArguments& arguments)
{
    std::vector<MalChannelMgmtChannelInfo> channels;
    if (const RM_STATUS status = MAL_GetChannelMgmtPortInfo(arguments.tag(), channels); status != RM_STATUS_OK)
        return status;

    printHeading(kChannelHeading);
    for (size_t index = 0; index < channels.size(); ++index)
        printHeading(formatText("Instance=%zu", index), channelFields(channels[index]));
    return RM_STATUS_OK;
}

RM_STATUS MALTST_10GBaseT_GetAttributes(const ConsoleArguments& arguments)
{
    Mal10GBaseTAttributes phy;
    if (const RM_STATUS status = MAL_10GBaseT_GetAttributes(arguments.tag(), phy); status != RM_STATUS_OK)
        return status;

    const ReportFields errorRates{
        {"TimeSinceLinkHigh", phy.TimeSinceLinkHigh},
        {"TimeSinceLinkLow", phy.TimeSinceLinkLow},
        {"AverageMSEPairA", phy.AverageMSEPairA},
        {"AverageMSEPairB", phy.AverageMSEPairB},
        {"AverageMSEPairC", phy.AverageMSEPairC},
        {"AverageMSEPairD", phy.AverageMSEPairD},
        {"LDPCFrameHigh", phy.LDPCFrameHigh},
        {"LDPCFrameLow", phy.LDPCFrameLow},
        {"PHYCRC8High", phy.PHYCRC8High},
        {"PHYCRC8Low", phy.PHYCRC8Low},
    };
    const ReportFields attributes{
        {"Temperature", phy.Temperature},
        {"PairASNR", phy.PairASNR},
        {"PairBSNR", phy.PairBSNR},
        {"PairCSNR", phy.PairCSNR},
        {"PairDSNR", phy.PairDSNR},
        {"CableNVP", phy.NVPValue},
        {"LinkDownReason", phy.PhyLinkDownReason},
    };
    rm_printf(" Status:                 %10d\n", phy.DiagStatus);
    for (const auto& [name, field] : kDiagStatusFields)
        printPhyValue({name, field.of(phy.DiagStatus)}, 5);
    printPhyValues("Error Rates:", errorRates);
    printPhyValues("Attributes:", attributes);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_10GBaseT_GetStatistics(const ConsoleArguments& arguments)
{
    Mal10GBaseTStatistics counters;
    if (const RM_STATUS status = MAL_10GBaseT_GetStatistics(arguments.tag(), counters); status != RM_STATUS_OK)
        return status;

    const ReportFields fields{
        {"MDIPLLEventCounter", counters.MDIPLLEventCounter}, {"MDI10GLinkupTimeCounter", counters.MDILinkUpTimeCounter},
        {"EMI10GEventCounter", counters.EMIEventCounter},    {"PHYFrameCounter", counters.PHYFrameCounter},
        {"MDICRC8Counter", counters.MDICRC8Counter},
    };
    printPhyValues("Statistics:", fields);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_10GBaseT_GetSelfTestResult(const ConsoleArguments& arguments)
{
    uint32_t result = 0;
    const RM_STATUS status = MAL_10GBaseT_GetSelfTestResult(arguments.tag(), result);
    if (status == RM_STATUS_OK)
        rm_printf("Self Test Result: %d\n", result);
    return status;
}

RM_STATUS MALTST_10GBaseT_GetTDRTestResult(const ConsoleArguments& arguments)
{
    Mal10GBaseTTDRResult result;
    if (const RM_STATUS status = MAL_10GBaseT_GetTDRResult(arguments.tag(), result); status != RM_STATUS_OK)
        return status;

    printPhyValues("Results:", reportFields(result, kTdrResultFields));
    return RM_STATUS_OK;
}

} // namespace rized
