// The tests of a converged adapter as actions of the management tree. Each returns when the adapter has finished.
#pragma once

#include "cnatree/base_t.h"

#include <atomic>
#include <string>

namespace rized {

struct QunaTestCounters {
    uint32_t ComplCycles = 0;
    uint32_t ErrorCycles = 0;
    uint32_t XmitErrors = 0;
    uint32_t RecvErrors = 0;
    uint32_t DataMiscompares = 0;

    QunaTestCounters& operator+=(const QunaTestCounters& more);
};

/// What a DMA or loopback test is to do, and what it has counted.
struct QUNA_DiagCtl {
    std::atomic<bool> RunTest = false; ///< cleared, it ends the test between passes with RM_STATUS_ERROR_DIAG_ABORTED
    bool StopOnErrors = false;
    uint8_t LBTest = 0; ///< a MalLoopbackKind
    std::string TestPattern;
    uint32_t ByteCount = 0;    ///< of each transfer; RM_STATUS_ERROR_EXCEEDS_MAXIMUM outside the test's range
    uint32_t cycles = 0;       ///< 0 runs until RunTest is cleared
    QunaTestCounters counters; ///< only ever added to
};

// Both run their cycles in passes, and return the status of the last pass.
RM_STATUS RunQUNADmaTest(QunaTag controller, QUNA_DiagCtl& control);
RM_STATUS RunQUNANWLoopbackTest(QunaTag controller, uint8_t port, QUNA_DiagCtl& control);

/// The results of a PHY self-test that have a meaning of their own.
enum MdioSelfTestResult : uint32_t { kMdioPassed = 0, kMdioFailed = 1, kMdioNotCompleted = 4 };

RM_STATUS RunMDIOSelfTest(QunaTag port, uint32_t& result);
RM_STATUS RunTDRTest(QunaTag port, Mal10GBaseTTDRResult& result);

} // namespace rized
