// The 10GBASE-T PHY of a port. Every operation fails on a port that has none.
#pragma once

#include "base/bytes.h"
#include "cnatree/values.h"

namespace rized {

/// A field of Mal10GBaseTAttributes::DiagStatus.
using DiagStatusField = WordField;

namespace diag_status {
inline constexpr DiagStatusField EstimatedLength{24, 8};
inline constexpr DiagStatusField reserved1{22, 2};
inline constexpr DiagStatusField LinkSpeed1{21};
inline constexpr DiagStatusField LinkSpeed2{20};
inline constexpr DiagStatusField LinkSpeed3{19};
inline constexpr DiagStatusField Advert10GBaseT{18};
inline constexpr DiagStatusField Advert1000BaseT{17};
inline constexpr DiagStatusField Advert100BaseT{16};
inline constexpr DiagStatusField reserved2{12, 4};
inline constexpr DiagStatusField MasterSlave1{11};
inline constexpr DiagStatusField MasterSlave2{10};
inline constexpr DiagStatusField MasterSlave3{9};
inline constexpr DiagStatusField reserved3{7, 2};
inline constexpr DiagStatusField XAUILinkState{6};
inline constexpr DiagStatusField AutoNegStatus{5};
inline constexpr DiagStatusField RemoteFaultDetected{4};
inline constexpr DiagStatusField AutoNegAbility{3};
inline constexpr DiagStatusField LinkState{2};
inline constexpr DiagStatusField reserved4{1};
inline constexpr DiagStatusField LinkPartnerAutoNegAbility{0};
} // namespace diag_status

struct Mal10GBaseTAttributes {
    uint32_t DiagStatus = 0;
    uint32_t TimeSinceLinkHigh = 0;
    uint32_t TimeSinceLinkLow = 0;
    uint32_t AverageMSEPairA = 0;
    uint32_t AverageMSEPairB = 0;
    uint32_t AverageMSEPairC = 0;
    uint32_t AverageMSEPairD = 0;
    uint32_t LDPCFrameHigh = 0;
    uint32_t LDPCFrameLow = 0;
    uint32_t PHYCRC8High = 0;
    uint32_t PHYCRC8Low = 0;
    uint32_t Temperature = 0;
    uint32_t PairASNR = 0;
    uint32_t PairBSNR = 0;
    uint32_t PairCSNR = 0;
    uint32_t PairDSNR = 0;
    uint32_t NVPValue = 0;
    uint32_t PhyLinkDownReason = 0;
};

struct Mal10GBaseTStatistics {
    uint32_t MDIPLLEventCounter = 0;
    uint32_t MDILinkUpTimeCounter = 0;
    uint32_t EMIEventCounter = 0;
    uint32_t PHYFrameCounter = 0;
    uint32_t MDICRC8Counter = 0;
};

/// The outcome of the cable test; the codes and the unit of length are the library's.
struct Mal10GBaseTTDRResult {
    uint32_t PairAResult = 0;
    uint32_t PairBResult = 0;
    uint32_t PairCResult = 0;
    uint32_t PairDResult = 0;
    uint32_t PairALengthEstimation = 0;
    uint32_t PairBLengthEstimation = 0;
    uint32_t PairCLengthEstimation = 0;
    uint32_t PairDLengthEstimation = 0;
    uint32_t NVPUsed = 0;
};

/// The cable test's properties, in the order in which they are read and reported.
inline constexpr auto kTdrResultFields = std::to_array<RecordField<Mal10GBaseTTDRResult, uint32_t>>({
    {"PairAResult", &Mal10GBaseTTDRResult::PairAResult},
    {"PairBResult", &Mal10GBaseTTDRResult::PairBResult},
    {"PairCResult", &Mal10GBaseTTDRResult::PairCResult},
    {"PairDResult", &Mal10GBaseTTDRResult::PairDResult},
    {"PairALengthEstimation", &Mal10GBaseTTDRResult::PairALengthEstimation},
    {"PairBLengthEstimation", &Mal10GBaseTTDRResult::PairBLengthEstimation},
    {"PairCLengthEstimation", &Mal10GBaseTTDRResult::PairCLengthEstimation},
    {"PairDLengthEstimation", &Mal10GBaseTTDRResult::PairDLengthEstimation},
    {"NVPUsed", &Mal10GBaseTTDRResult::NVPUsed},
});

RM_STATUS MAL_10GBaseT_GetAttributes(QunaTag port, Mal10GBaseTAttributes& attributes);
RM_STATUS MAL_10GBaseT_GetStatistics(QunaTag port, Mal10GBaseTStatistics& statistics);

/// Sets the cable's nominal velocity of propagation.
RM_STATUS MAL_10GBaseT_SetCableNVP(QunaTag port, uint32_t nvp);

// The result of a test can be read as soon as its action has returned.
RM_STATUS MAL_10GBaseT_SelfTest(QunaTag port);
RM_STATUS MAL_10GBaseT_GetSelfTestResult(QunaTag port, uint32_t& result);
RM_STATUS MAL_10GBaseT_RunTDR(QunaTag port);
RM_STATUS MAL_10GBaseT_GetTDRResult(QunaTag port, Mal10GBaseTTDRResult& result);

} // namespace rized
