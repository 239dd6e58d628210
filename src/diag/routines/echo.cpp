// The echo test: ECHO requests, as FC-LS has them, to another port.
#include "diag/routines/cycles.h"
#include "platform/nqd_link.h"

#include <algorithm>
#include <utility>

namespace rized {
namespace {

using Frame = std::array<uint8_t, 104>;
constexpr size_t kDataOffset = 4;
constexpr size_t kReasonOffset = 5;

constexpr uint8_t kEcho = 0x10;
constexpr uint8_t kAccept = 0x02;
constexpr uint8_t kReject = 0x01;

enum class RejectReason : uint8_t {
    InvalidCommand = 0x01,
    LogicalError = 0x03,
    LogicalBusy = 0x05,
    UnableToPerform = 0x09,
    CommandNotSupported = 0x0B,
};

Cycle judgeReject(uint8_t reason, uint32_t cycle, LiveResults results)
{
    switch (static_cast<RejectReason>(reason)) {
    case RejectReason::LogicalError:
    case RejectReason::LogicalBusy:
    case RejectReason::UnableToPerform:
        noteCycleError(results, RM_DIAG_STATUS_ERROR_ECHO_FAILED);
        traceLine(Log::Firmware, "[Diag_RunEchoTest](Reject) RM_DIAG_STATUS_ERROR_ECHO_FAILED (%d). Cycle = %d\n",
                  reason, cycle);
        return Cycle::Failed;
    case RejectReason::InvalidCommand:
    case RejectReason::CommandNotSupported:
        noteCycleError(results, RM_DIAG_STATUS_ERROR_ECHO_NOT_SUPPORTED);
        traceLine(Log::Firmware,
                  "[Diag_RunEchoTest](Reject) RM_DIAG_STATUS_ERROR_ECHO_NOT_SUPPORTED (%d). Cycle = %d\n", reason,
                  cycle);
        return Cycle::Stop;
    }
    noteCycleError(results, RM_DIAG_STATUS_ERROR_ECHO_NOT_SUPPORTED);
    traceLine(Log::Firmware, "[Diag_RunEchoTest](Reject) UNKNOWN ERROR!!! (%d); Cycle = %d\n", reason, cycle);
    return Cycle::Failed;
}

Cycle judgeAnswer(const Frame& request, const Frame& answer, uint32_t length, uint32_t cycle, LiveResults results)
{
    const uint8_t reason = answer[kReasonOffset];
    if (answer[0] == kReject)
        return judgeReject(reason, cycle, results);
    if (answer[0] != kAccept) {
        results.setStatus(RM_DIAG_STATUS_ERROR_ECHO_NOT_SUPPORTED);
        traceLine(Log::Firmware, "[Diag_RunEchoTest](Reject) UNKNOWN ERROR!!! (%d); Cycle = %d\n", reason, cycle);
        return Cycle::Passed;
    }

    const size_t echoed = std::clamp<size_t>(length, kDataOffset, answer.size()) - kDataOffset;
    if (!std::ranges::equal(ByteView{answer}.subspan(kDataOffset, echoed),
                            ByteView{request}.subspan(kDataOffset, echoed))) {
        results.setStatus(RM_DIAG_STATUS_ECHO_INVALID_DATA);
        traceLine(Log::Firmware, "[Diag_RunEchoTest](Reject) RM_DIAG_STATUS_ECHO_INVALID_DATA (%d). Cycle = %d\n",
                  reason, cycle);
        return Cycle::Stop;
    }
    results.setStatus(RM_DIAG_STATUS_PASSED);
    return Cycle::Passed;
}

// Turns the driver's result into the routine's status.
Cycle judgeFailedSend(RM_STATUS& status, bool& failedBefore, uint32_t cycle, LiveResults results)
{
    if (status == NQD_ELS_LINK_DOWN) {
        noteCycleError(results, RM_DIAG_STATUS_ERROR_LINK_DOWN);
        traceLine(Log::Firmware, "[Diag_RunEchoTest](Error) RM_DIAG_STATUS_ERROR_LINK_DOWN\n");
        status = RM_STATUS_ERROR_LINK_UNAVAILABLE;
        return Cycle::Stop;
    }
    if (status == NQD_ELS_UNREACHABLE) {
        noteCycleError(results, RM_DIAG_STATUS_ECHO_TARGET_UNREACHABLE);
        traceLine(Log::Firmware, "[Diag_RunEchoTest](Error) RM_DIAG_STATUS_ECHO_TARGET_UNREACHABLE\n");
        status = RM_STATUS_ERROR;
        return Cycle::Stop;
    }
    noteCycleError(results, RM_DIAG_STATUS_ERROR_ECHO_FAILED);
    traceLine(Log::Firmware,
              "[Diag_RunEchoTest](Error/Unknown) RM_DIAG_STATUS_ERROR_ECHO_FAILED. ReturnStat = %d, Cycle = %d\n",
              status, cycle);
    return std::exchange(failedBefore, true) ? Cycle::Stop : Cycle::Failed;
}

} // namespace

RM_STATUS Diag_RunEchoTest(uint32_t board, HBA_NAME target, const CycleSettings& settings, LiveResults results)
{
    traceLine(Log::Firmware, "\n[Diag_RunEchoTest] Entered (NumCycles: %d, StopFlag: %d, Infinite: %d, Pattern: %s)\n",
              settings.cycles, settings.stopOnError, settings.infinite, settings.pattern.c_str());
    const TestInUse inUse{board, RM_DIAG_TEST_ECHO};
    if (!inUse)
        return RM_STATUS_DIAG_IN_PROGRESS;
    beginTest(results);

    Frame request{kEcho};
    fillTestData(ByteSpan{request}.subspan(kDataOffset), settings.pattern);
    NqdElsDestination destination{};
    copyBytes(destination.wwpn, target.bytes);

    RM_STATUS status = RM_STATUS_OK;
    bool failedBefore = false;
    runCycles(__func__, "", settings, results, [&](uint32_t cycle) {
        Frame answer{};
        uint32_t length = sizeof answer;
        status = NQD_SendELSCmd(board, &destination, request.data(), sizeof request, answer.data(), &length);
        ++results[kComplCycles];
        return status == RM_STATUS_OK ? judgeAnswer(request, answer, length, cycle, results)
                                      : judgeFailedSend(status, failedBefore, cycle, results);
    });
    traceLine(Log::Firmware, "[Diag_RunEchoTest] Exit \n");
    return status;
}

} // namespace rized
