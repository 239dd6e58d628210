// The PCI loopback test: the adapter copies one buffer of the host into another. Its answer alone is judged.
#include "access/jxi_config/settings.h"
#include "access/mailbox.h"
#include "base/clock.h"
#include "diag/routines/cycles.h"
#include "platform/mailbox_codes.h"
#include "platform/nqd.h"

#include <algorithm>
#include <random>

namespace rized {
namespace {

constexpr RetryPolicy kRetries{.retries = 3, .timeout = 300};
constexpr size_t kTransmitDescriptorWord = 2;
constexpr size_t kReceiveDescriptorWord = 5;

struct Buffers {
    std::array<uint8_t, 1024> sent{};
    std::array<uint8_t, 1024> received{};
};

struct Answer {
    uint32_t result;
    uint16_t mailboxStatus;
};

std::array<uint32_t, 3> descriptorOf(ByteView buffer)
{
    const uint64_t address = reinterpret_cast<uintptr_t>(buffer.data());
    return {static_cast<uint32_t>(buffer.size()), static_cast<uint32_t>(address), static_cast<uint32_t>(address >> 32)};
}

template <typename Block>
Answer exchange(uint32_t board, Buffers& buffers)
{
    Block block{MBX_PCI_LOOPBACK};
    block.setWords(kTransmitDescriptorWord, descriptorOf(buffers.sent));
    block.setWords(kReceiveDescriptorWord, descriptorOf(buffers.received));
    const uint32_t result = issueThroughDriver(board, block, kRetries);
    return {result, block.status()};
}

void fillData(ByteSpan data, std::string_view pattern)
{
    if (!pattern.empty())
        return fillTestData(data, pattern);
    std::minstd_rand random{static_cast<uint32_t>(clock::wallSeconds())};
    std::ranges::generate(data, [&] { return static_cast<uint8_t>(random()); });
}

RM_DIAG_STATUS outcomeOf(uint16_t mailboxStatus)
{
    if (mailboxStatus == MAILBOX_STATUS_TIMEOUT)
        return RM_DIAG_STATUS_ERROR_TIMEOUT;
    return mailboxStatus == MAILBOX_STATUS_OVERHEAT ? RM_DIAG_STATUS_ERROR_OVER_TEMPERATURE
                                                    : RM_DIAG_STATUS_ERROR_MAILBOX;
}

} // namespace

RM_STATUS Diag_RunPCILoopbackTest(uint32_t board, const CycleSettings& settings, LiveResults results)
{
    traceLine(Log::Firmware,
              "[Diag_RunPCILoopbackTest] Entered (NumCycles: %d, StopFlag: %d, Infinite: %d,  Pattern: %s)\n",
              settings.cycles, settings.stopOnError, settings.infinite, settings.pattern.c_str());
    const TestInUse inUse{board, RM_DIAG_TEST_PCI_LOOPBACK};
    if (!inUse)
        return RM_STATUS_DIAG_IN_PROGRESS;
    beginTest(results);

    Buffers buffers;
    fillData(buffers.sent, settings.pattern);
    const auto send = IsIssueMboxV2ExtSupported(board) ? exchange<MailboxCommand4> : exchange<MailboxCommand>;

    RM_STATUS status = RM_STATUS_OK;
    runCycles(__func__, "", settings, results, [&](uint32_t cycle) {
        const Answer answer = send(board, buffers);
        if (answer.result == NQD_OVER_TEMPERATURE) {
            traceLine(Log::Firmware, "[Diag_RunPCILoopbackTest] Board is overheat during test. Returning...\n");
            results.setStatus(RM_DIAG_STATUS_ERROR_OVER_TEMPERATURE);
            status = RM_STATUS_ERROR_ADAPTER_STOPPED;
            return Cycle::Stop;
        }
        ++results[kComplCycles];
        if (answer.result == NQD_OK)
            return Cycle::Passed;

        noteCycleError(results, outcomeOf(answer.mailboxStatus));
        status = statusOfFailedMailbox(answer.mailboxStatus);
        traceLine(Log::Firmware,
                  "[Diag_RunPCILoopbackTest](Error) ReturnStat=%d (mbx.mbxStatus=%x, rslt=%x). Cycle=%d\n", status,
                  answer.mailboxStatus, answer.result, cycle);
        return Cycle::Failed;
    });
    traceLine(Log::Firmware, "[Diag_RunPCILoopbackTest] Exit \n");
    return status;
}

} // namespace rized
