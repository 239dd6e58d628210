// Which routine each kind of test runs, on a Fibre Channel adapter and on a converged one.
#include "diag/test_objects.h"

#include "access/identity.h"
#include "base/clock.h"
#include "base/text.h"
#include "firmware/download.h"
#include "frame/guarded.h"

#include <rized/model.h>

namespace rized {
namespace {

/// By RM_DIAG_LB_TYPE.
constexpr RM_DIAG_TEST kLoopbackTests[] = {RM_DIAG_TEST_EXTERNAL_LOOPBACK, RM_DIAG_TEST_INTERNAL_LOOPBACK,
                                           RM_DIAG_TEST_HOST_TO_DDR_DMA, RM_DIAG_TEST_MAC_LOOPBACK,
                                           RM_DIAG_TEST_PHY_LOOPBACK};

RM_DIAG_TEST loopbackTest(RM_DIAG_LB_TYPE kind)
{
    return kind < std::size(kLoopbackTests) ? kLoopbackTests[kind] : 0;
}

class CTvnElapsedTime {
public:
    uint32_t GetElapsedTime() const { return static_cast<uint32_t>((clock::now() - start_) / 1ms); }

private:
    clock::Instant start_ = clock::now();
};

} // namespace

CTvnDiagBase::CTvnDiagBase(HBA_NAME port, RM_DIAG_TEST test, CycleSettings settings)
    : port_{port}, settings_{std::move(settings)}, record_{.DiagTest = test,
                                                           .DiagState = RM_DIAG_STATE_QUEUED,
                                                           .NumCycles = settings_.cycles}
{
}

void CTvnDiagBase::Run(uint32_t board)
{
    const CTvnElapsedTime stopwatch;
    exercise(board);
    GetDiagResults()[&rm_diag_results::TimeToExecute] = stopwatch.GetElapsedTime();
}

bool CTvnDiagBase::Cancel()
{
    GetDiagResults()[&rm_diag_results::DiagState] = RM_DIAG_STATE_CANCELING;
    return true;
}

void CTvnDiagPOST::exercise(uint32_t board)
{
    Diag_RunPostTest(board, GetDiagResults());
}

CTvnDiagLoopbackTest::CTvnDiagLoopbackTest(HBA_NAME port, RM_DIAG_LB_TYPE kind, const CycleSettings& settings)
    : CTvnDiagBase{port, loopbackTest(kind), settings}, test_{loopbackTest(kind)}
{
}

void CTvnDiagLoopbackTest::exercise(uint32_t board)
{
    if (!IsIstrelmoorUsingBoardNum(board)) {
        GetDiagResults()[&rm_diag_results::DiagTest] = RM_DIAG_TEST_INTERNAL_LOOPBACK;
        Diag_RunLoopbackTest(board, test_ == RM_DIAG_TEST_INTERNAL_LOOPBACK, settings_, GetDiagResults());
    } else if (test_ >= RM_DIAG_TEST_HOST_TO_DDR_DMA) {
        char pattern[kPatternLength + 1] = {}; // the model fills an empty one in
        copyText(pattern, settings_.pattern);
        TvnCNALoopback(port_, test_, settings_.cycles, settings_.stopOnError, settings_.infinite, pattern, &record_);
    } else {
        GetDiagResults().setStatus(RM_DIAG_STATUS_NOT_AVAILABLE);
    }
}

void CTvnDiagPciLoopBackTest::exercise(uint32_t board)
{
    Diag_RunPCILoopbackTest(board, settings_, GetDiagResults());
}

void CTvnDiagEchoTest::exercise(uint32_t board)
{
    Diag_RunEchoTest(board, target_, settings_, GetDiagResults());
}

void CTvnDiagMDIOSelfTest::exercise(uint32_t board)
{
    if (IsIstrelmoorUsingBoardNum(board))
        TvnCNAMDIOSelfTest(port_, &record_);
    else
        GetDiagResults().setStatus(RM_DIAG_STATUS_FAILED);
}

void CTvnDiagTDRTest::exercise(uint32_t board)
{
    _RM_TDR_RESULTS cable{}; // callers get it through the record
    if (IsIstrelmoorUsingBoardNum(board))
        TvnCNATDRTest(port_, &record_, &cable);
    else
        GetDiagResults().setStatus(RM_DIAG_STATUS_FAILED);
}

void CTvnDiagDownloadFW::exercise(uint32_t)
{
    // A remote requester gets its answer before the link goes down.
    clock::sleepFor(2s);
    GetDiagResults()[&rm_diag_results::AddlErrInfo] = guarded([&] { return RMDL_DownloadFirmware(port_, path_); });
}

} // namespace rized
