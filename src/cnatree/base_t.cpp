// The PHY's attributes, statistics and cable setting, and its self test and cable test (TDR) with their results.
#include "cnatree/base_t.h"

#include "cnatree/properties.h"

namespace rized {
namespace {

TreeGroup phyOf(QunaTag port)
{
    return TreeGroup{port}.group("BaseT10G");
}

} // namespace

RM_STATUS MAL_10GBaseT_GetAttributes(QunaTag port, Mal10GBaseTAttributes& attributes)
{
    const TreeGroup phy = phyOf(port);
    const RM_STATUS status = TableReader{phy}
                                 .decimals({
                                     {"TimeSinceLinkHigh", attributes.TimeSinceLinkHigh},
                                     {"TimeSinceLinkLow", attributes.TimeSinceLinkLow},
                                     {"AverageMSEPairA", attributes.AverageMSEPairA},
                                     {"AverageMSEPairB", attributes.AverageMSEPairB},
                                     {"AverageMSEPairC", attributes.AverageMSEPairC},
                                     {"AverageMSEPairD", attributes.AverageMSEPairD},
                                     {"LDPCFrameHigh", attributes.LDPCFrameHigh},
                                     {"LDPCFrameLow", attributes.LDPCFrameLow},
                                     {"PHYCRC8High", attributes.PHYCRC8High},
                                     {"PHYCRC8Low", attributes.PHYCRC8Low},
                                     {"Temperature", attributes.Temperature},
                                 })
                                 .hex({
                                     {"10GBaseTDiagStatus", attributes.DiagStatus},
                                     {"PairASNR", attributes.PairASNR},
                                     {"PairBSNR", attributes.PairBSNR},
                                     {"PairCSNR", attributes.PairCSNR},
                                     {"PairDSNR", attributes.PairDSNR},
                                 })
                                 .status();
    if (status != RM_STATUS_OK)
        return status;

    MAL_GetIntProperties(phy, {{"NVPValue", attributes.NVPValue}}); // optional
    return MAL_GetIntProperties(phy, {{"PhyLinkDownReason", attributes.PhyLinkDownReason}});
}

RM_STATUS MAL_10GBaseT_GetStatistics(QunaTag port, Mal10GBaseTStatistics& statistics)
{
    return TableReader{phyOf(port)}
        .decimals({
            {"MDIPLLEventCounter", statistics.MDIPLLEventCounter},
            {"10GMDILinkUpTimeCounter", statistics.MDILinkUpTimeCounter},
            {"10GEMIEventCounter", statistics.EMIEventCounter},
            {"PHYFrameCounter", statistics.PHYFrameCounter},
            {"MDICRC8Counter", statistics.MDICRC8Counter},
        })
        .status();
}

RM_STATUS MAL_10GBaseT_SetCableNVP(QunaTag port, uint32_t nvp)
{
    return phyOf(port).write("NVPValue", treeDecimal(nvp));
}

RM_STATUS MAL_10GBaseT_SelfTest(QunaTag port)
{
    return phyOf(port).action("SelfTest").run();
}

RM_STATUS MAL_10GBaseT_GetSelfTestResult(QunaTag port, uint32_t& result)
{
    return TableReader{phyOf(port)}.decimals({{"SelfTestResult", result}}).status();
}

RM_STATUS MAL_10GBaseT_RunTDR(QunaTag port)
{
    return phyOf(port).action("RunTDR").run();
}

RM_STATUS MAL_10GBaseT_GetTDRResult(QunaTag port, Mal10GBaseTTDRResult& result)
{
    return TableReader{phyOf(port)}.decimals(result, kTdrResultFields).status();
}

} // namespace rized
