// Running the DMA and network loopback tests in passes and adding up their counters, and the PHY's two tests.
#include "model/cna/test_runners.h"

#include "cnatree/controller.h"
#include "cnatree/tree_group.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

/// An action holds the tree for as long as it runs, so a long test is split up.
constexpr uint32_t kLongestPass = 4096;

// Both ends are allowed: for the loopback test 64 and 8192 pass, 63 and 8193 do not.
struct TransferRange {
    uint32_t least;
    uint32_t most;
};
constexpr TransferRange kDmaTransfers{4, 4096};
constexpr TransferRange kLoopbackTransfers{64, 8192};

struct CounterProperty {
    std::string_view name;
    uint32_t QunaTestCounters::*counter;
};

// Pairs a property name of the tree with the counter it feeds. addCounters and operator+= both
// walk this table, so a counter without a row here would be neither read nor summed.
constexpr auto kCounterProperties = std::to_array<CounterProperty>({
    {"TotalCompleteCycles", &QunaTestCounters::ComplCycles},
    {"TotalErrorCycles", &QunaTestCounters::ErrorCycles},
    {"ReceiveErrorCount", &QunaTestCounters::RecvErrors},
    {"SendErrorCount", &QunaTestCounters::XmitErrors},
    {"DataMiscompareCount", &QunaTestCounters::DataMiscompares},
});

// Adds to the totals instead of setting them: readings of 2 and then 3 after two passes make 5.
// The first read that fails ends it, with the counters before it already added.
RM_STATUS addCounters(const TreeGroup& diagnostics, QunaTestCounters& counters)
{
    for (const CounterProperty& property : kCounterProperties) {
        std::string text;
        if (const RM_STATUS status = diagnostics.read(property.name, text); status != RM_STATUS_OK)
            return status;
        counters.*property.counter += parseTreeDecimal(text);
    }
    return RM_STATUS_OK;
}

// The counters are read only after a run that succeeded; a failed action leaves the totals as they
// were.
RM_STATUS RunOneDmaTest(QunaTag controller, uint32_t cycles, QUNA_DiagCtl& control)
{
    const TreeGroup diagnostics = TreeGroup{controller}.group("Diagnostics");
    const RM_STATUS status = diagnostics.action("HostToDDRDMATest")
                                 .run({control.TestPattern, treeDecimal(control.ByteCount), treeDecimal(cycles)});
    return status == RM_STATUS_OK ? addCounters(diagnostics, control.counters) : status;
}

RM_STATUS RunOneNWLoopbackTest(QunaTag controller, uint8_t port, uint32_t cycles, QUNA_DiagCtl& control)
{
    const TreeGroup diagnostics = TreeGroup{controller}.group("Diagnostics");
    const TreeAction test = diagnostics.action("NetworkLoopBackTest");
    // Tested before the port is touched, so an action that cannot be had never takes the port off
    // its network.
    if (!test)
        return test.status();
    const ActionParameters parameters{control.TestPattern, treeDecimal(control.ByteCount),
                                      treeDecimal(cycles), treeDecimal(port),
                                      treeDecimal(port),   std::string{malLoopbackName(control.LBTest)}};

    // A port in loopback mode is cut off from its network, so it is taken out whatever has failed.
    RM_STATUS status = MAL_EnterLoopbackMode(controller, port, port, control.LBTest);
    if (status == RM_STATUS_OK)
        status = test.run(parameters);
    const RM_STATUS exitStatus = MAL_ExitLoopbackMode(controller, port, port);
    // The earliest failure is the one returned. The status of leaving loopback mode counts only if
    // entering and running both succeeded.
    if (status == RM_STATUS_OK)
        status = exitStatus;
    return status == RM_STATUS_OK ? addCounters(diagnostics, control.counters) : status;
}

template <typename RunPass>
RM_STATUS runInPasses(const QUNA_DiagCtl& control, TransferRange range, RunPass runPass)
{
    // A count below the range gets the same status as one above it, and no pass is run.
    if (control.ByteCount < range.least || control.ByteCount > range.most)
        return RM_STATUS_ERROR_EXCEEDS_MAXIMUM;

    const bool endless = control.cycles == 0;
    RM_STATUS status = RM_STATUS_OK;
    // 10000 cycles run as passes of 4096, 4096 and 1808. An endless run leaves the loop only when
    // RunTest is cleared or a pass fails under StopOnErrors.
    for (uint32_t left = control.cycles; endless || left > 0;) {
        // The caller has to set RunTest before the start, or no pass runs at all. It is not looked
        // at after the last pass.
        if (!control.RunTest)
            return RM_STATUS_ERROR_DIAG_ABORTED;
        const uint32_t cycles = endless ? kLongestPass : std::min(left, kLongestPass);
        // In an endless run left is 0 from the start, and the minimum keeps it from wrapping
        // around.
        left -= std::min(left, cycles);
        status = runPass(cycles);
        if (status != RM_STATUS_OK && control.StopOnErrors)
            break;
    }
    return status;
}

} // namespace

QunaTestCounters& QunaTestCounters::operator+=(const QunaTestCounters& more)
{
    for (const CounterProperty& property : kCounterProperties)
        this->*property.counter += more.*property.counter;
    return *this;
}

RM_STATUS RunQUNADmaTest(QunaTag controller, QUNA_DiagCtl& control)
{
    return runInPasses(control, kDmaTransfers,
                       [&](uint32_t cycles) { return RunOneDmaTest(controller, cycles, control); });
}

// Each pass enters and leaves loopback mode on its own, so the port is taken out of it between
// passes.
RM_STATUS RunQUNANWLoopbackTest(QunaTag controller, uint8_t port, QUNA_DiagCtl& control)
{
    return runInPasses(control, kLoopbackTransfers,
                       [&](uint32_t cycles) { return RunOneNWLoopbackTest(controller, port, cycles, control); });
}

RM_STATUS RunMDIOSelfTest(QunaTag port, uint32_t& result)
{
    // Set first, so that a self-test that could not be run reads as failed and not as whatever the
    // caller had in result.
    result = kMdioFailed;
    const RM_STATUS status = MAL_10GBaseT_SelfTest(port);
    return status == RM_STATUS_OK ? MAL_10GBaseT_GetSelfTestResult(port, result) : status;
}

// If the run fails, result stays as the caller passed it, so the status has to be looked at first.
RM_STATUS RunTDRTest(QunaTag port, Mal10GBaseTTDRResult& result)
{
    const RM_STATUS status = MAL_10GBaseT_RunTDR(port);
    return status == RM_STATUS_OK ? MAL_10GBaseT_GetTDRResult(port, result) : status;
}

} // namespace rized
