// The tests of a converged port: they drive the runners and turn what those count into the caller's result record.

#include "base/text.h"
#include "cnatree/controller.h"
#include "model/cna/adapter.h"
#include "model/cna/port.h"
#include "model/cna/test_runners.h"
#include "model/convert.h"
#include "model/live_results.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

using Results = rm_diag_results;

/// The cycles of one round of an infinite test.
constexpr uint32_t kBigLoopCycles = 10000;

struct LoopbackKind {
    RM_DIAG_TEST test;
    std::string_view name;
    uint8_t loopback; ///< a MalLoopbackKind; 0 for the DMA test
    uint32_t byteCount;
    uint32_t runLength; ///< about how many cycles pass before a cancel is noticed
};

constexpr auto kLoopbackKinds = std::to_array<LoopbackKind>({
    {RM_DIAG_TEST_HOST_TO_DDR_DMA, "HostToDDRDMA", 0, 4096, 500},
    {RM_DIAG_TEST_MAC_LOOPBACK, "MACLoopback", kMalMacLoopback, 4056, 500},
    {RM_DIAG_TEST_PHY_LOOPBACK, "PHYLoopback", kMalPhyLoopback, 8192, 2500},
    {RM_DIAG_TEST_EXTERNAL_LOOPBACK, "ExternalLoopback", kMalOnePortLoopback, 8192, 2500},
});

const LoopbackKind* loopbackKind(RM_DIAG_TEST test)
{
    const auto* kind = std::ranges::find(kLoopbackKinds, test, &LoopbackKind::test);
    return kind != kLoopbackKinds.end() ? kind : nullptr;
}

void fillUpPattern(std::span<char, 8> pattern)
{
    const size_t length = fieldText(pattern).size();
    if (length == 0) {
        std::ranges::copy(std::string_view{"12345678"}, pattern.begin());
    } else if (length <= 2) {
        for (size_t i = length; i < pattern.size(); ++i)
            pattern[i] = pattern[i - length];
    }
}

/// The action can finish while the adapter counts errors in it, and such a run has not passed.
bool countedErrors(const QunaTestCounters& run)
{
    return run.ErrorCycles != 0 || run.DataMiscompares != 0 || run.RecvErrors != 0 || run.XmitErrors != 0;
}

RM_DIAG_STATUS failureOf(const QunaTestCounters& run)
{
    if (run.RecvErrors != 0 || run.DataMiscompares != 0)
        return RM_DIAG_STATUS_ERROR_RECEIVE;
    return run.XmitErrors != 0 ? RM_DIAG_STATUS_ERROR_TRANSMIT : RM_DIAG_STATUS_FAILED;
}

/// A DMA or loopback test, as a series of short runs between which it can be cancelled.
class LoopbackTest {
public:
    LoopbackTest(const CnaPort& port, const CnaPort::LoopbackRequest& request, Results& results)
        : port_{port}, request_{request}, results_{results}
    {
    }

    /// Whether the last run passed.
    bool run()
    {
        results_.markRunning();
        const LoopbackKind* kind = loopbackKind(request_.test);
        uint32_t budget = request_.infinite != 0 ? kBigLoopCycles : request_.cycles;
        bool passed = false;
        while (budget > 0 && !results_.isCanceling()) {
            if (kind == nullptr) {
                results_.setStatus(RM_DIAG_STATUS_NOT_AVAILABLE);
                results_[&Results::CycleErrors] += 1;
                return false;
            }
            const uint32_t cycles = std::min(budget, Convert::GenerateRandomNear(kind->runLength));
            budget -= cycles;
            passed = runOnce(*kind, cycles);
            if (!passed && control_.StopOnErrors)
                break;
            if (budget == 0 && request_.infinite != 0) {
                budget = kBigLoopCycles;
                ++bigLoops_;
            }
        }
        return passed;
    }

    void logEnd(const HBAFeatureLogFile& log, RM_STATUS outcome) const;

private:
    bool runOnce(const LoopbackKind& kind, uint32_t cycles)
    {
        control_.RunTest = true;
        control_.StopOnErrors = static_cast<uint8_t>(request_.stopOnErrors) != 0;
        control_.LBTest = kind.loopback;
        control_.TestPattern = fieldText(request_.pattern);
        control_.ByteCount = kind.byteCount;
        control_.cycles = cycles;
        control_.counters = {};

        const QunaTag controller = port_.place.adapter->GetHandle();
        const auto portNumber = static_cast<uint8_t>(port_.properties()->PortNumber);
        runnerStatus_ = kind.test == RM_DIAG_TEST_HOST_TO_DDR_DMA
                            ? RunQUNADmaTest(controller, control_)
                            : RunQUNANWLoopbackTest(controller, portNumber, control_);
        return record(cycles, control_.counters);
    }

    /// Whether the run passed.
    bool record(uint32_t cycles, const QunaTestCounters& counted)
    {
        const auto cycleErrors = results_[&Results::CycleErrors];
        if (runnerStatus_ == RM_STATUS_OK)
            results_[&Results::ComplCycles] += cycles;
        else
            cycleErrors += cycleErrors == 0 && request_.stopOnErrors == 0 ? cycles : 1;

        cycleErrors += counted.ErrorCycles;
        results_[&Results::DataMiscompares] += counted.DataMiscompares;
        results_[&Results::RecvErrors] += counted.RecvErrors;
        results_[&Results::XmitErrors] += counted.XmitErrors;
        const bool passed = runnerStatus_ == RM_STATUS_OK && !countedErrors(counted);
        results_.setStatus(passed ? RM_DIAG_STATUS{RM_DIAG_STATUS_PASSED} : failureOf(counted));
        totals_ += counted;
        return passed;
    }

    const CnaPort& port_;
    const CnaPort::LoopbackRequest& request_;
    LiveResults results_;
    QUNA_DiagCtl control_;
    QunaTestCounters totals_;
    RM_STATUS runnerStatus_ = RM_STATUS_OK;
    uint32_t bigLoops_ = 0;
};

void LoopbackTest::logEnd(const HBAFeatureLogFile& log, RM_STATUS outcome) const
{
    const Results results = results_.copy();
    if (results.DiagState == RM_DIAG_STATE_CANCELING)
        log.entry("[CNALoopback]pResults->DiagState == RM_DIAG_STATE_CANCELING. Canceling test...\n");
    log.entry(reportLines({
        {"[CNALoopback] returnStat= ", runnerStatus_, " .rmStatus= ", outcome, " .BigLoopCount=", bigLoops_, "\n"},
        {"   QUNA_DiagCtl.ComplCycles=", totals_.ComplCycles},
        {"   QUNA_DiagCtl.ErrorCycles=", totals_.ErrorCycles},
        {"   QUNA_DiagCtl.DataMiscompares=", totals_.DataMiscompares},
        {"   QUNA_DiagCtl.RecvErrors=", totals_.RecvErrors},
        {"   QUNA_DiagCtl.XmitErrors=", totals_.XmitErrors},
        {"   QUNA_DiagCtl.ByteCount=", control_.ByteCount},
        {"   QUNA_DiagCtl.TestPattern=", control_.TestPattern},
        {"   QUNA_DiagCtl.LBTest=", InHex{control_.LBTest}},
        {"   QUNA_DiagCtl.RunTest=", control_.RunTest.load()},
    }));
    log.entry(reportLines({
        {"   pResults->DiagStatus=", results.DiagStatus},
        {"   pResults->DiagState=", results.DiagState},
        {"   pResults->DiagTest=", results.DiagTest},
        {"   pResults->ComplCycles=", results.ComplCycles},
        {"   pResults->CycleErrors=", results.CycleErrors},
        {"   pResults->DataMiscompares=", results.DataMiscompares},
        {"   pResults->RecvErrors=", results.RecvErrors},
        {"   pResults->XmitErrors=", results.XmitErrors},
        {"   pResults->AddlErrInfo=", results.AddlErrInfo},
        {"   pResults->TimeToExecute=", results.TimeToExecute},
    }));
}

RM_DIAG_STATUS statusOfSelfTest(uint32_t result)
{
    switch (result) {
    case kMdioPassed:
        return RM_DIAG_STATUS_PASSED;
    case kMdioFailed:
        return RM_DIAG_STATUS_MDIO_FAILED;
    case kMdioNotCompleted:
        return RM_DIAG_STATUS_MDIO_NOT_COMPLETED;
    default:
        return RM_DIAG_STATUS_FAILED;
    }
}

} // namespace

RM_STATUS CnaPort::CNALoopback(const LoopbackRequest& request, rm_diag_results& results) const
{
    const LoopbackKind* kind = loopbackKind(request.test);
    log_.comment("CNALoopback. TestType= ", request.test, "(", kind != nullptr ? kind->name : "Unknown", ")",
                 " .Time: ", todayDate());
    log_.entry(reportLines({
        {"[CNALoopback] ObjectPort/MAC: ", properties()->FCoEWWPN},
        {"   wqTag=0x", InHex{place.adapter->GetHandle()}, " , portTag=0x", InHex{tag_}},
        {"   NumCycles=", request.cycles, " ,StopOnErrors=", request.stopOnErrors, " ,Infinite=", request.infinite,
         " ,Pattern=", fieldText(request.pattern)},
    }));

    fillUpPattern(request.pattern);
    LoopbackTest test{*this, request, results};
    const RM_STATUS outcome = test.run() ? RM_STATUS_OK : RM_STATUS_ERROR;
    test.logEnd(log_, outcome);
    return outcome;
}

RM_STATUS CnaPort::CNAMDIOSelfTest(rm_diag_results& results) const
{
    const LiveResults live{results};
    live.setStatus(RM_DIAG_STATUS_FAILED);
    log_.entry("PhysicalPort::CNAMDIOSelfTest(): executing...\n");

    uint32_t result = 0;
    const RM_STATUS status = RunMDIOSelfTest(tag_, result);
    if (status == RM_STATUS_OK)
        live.setStatus(statusOfSelfTest(result));
    return status;
}

RM_STATUS CnaPort::CNATDRTest(rm_diag_results& results, _RM_TDR_RESULTS& cable) const
{
    log_.entry("PortDiscoConfig::CNATDRTest(): executing...\n");
    cable = {};
    const LiveResults live{results};
    live.setStatus(RM_DIAG_STATUS_FAILED);

    Mal10GBaseTTDRResult read;
    if (const RM_STATUS status = RunTDRTest(tag_, read); status != RM_STATUS_OK)
        return logIfFailed("PortDiscoConfig::CNATDRTest(): RunTDRTest() returned ", status);

    const auto low = [](uint32_t word) { return static_cast<uint8_t>(word); };
    cable = {{low(read.PairAResult), low(read.PairBResult), low(read.PairCResult), low(read.PairDResult)},
             {read.PairALengthEstimation, read.PairBLengthEstimation, read.PairCLengthEstimation,
              read.PairDLengthEstimation}};

    // Callers who poll by handle get only the result record, and find the cable record's bytes laid over its counters.
    ByteReader overlay{bytesOf(cable), ByteOrder::Host};
    for (const LiveResults::Word word : {&Results::AddlErrInfo, &Results::CycleErrors, &Results::XmitErrors,
                                         &Results::RecvErrors, &Results::DataMiscompares})
        live[word] = overlay.u32();
    live.setStatus(RM_DIAG_STATUS_PASSED);
    return RM_STATUS_OK;
}

} // namespace rized
