// What an adapter tells about itself when asked: revision, memory, temperature, topology and counters.
// The caller holds the port's semaphore. A failed command is noted in gErrorData and leaves the outputs alone.
#pragma once

#include "access/mailbox.h"

#include <array>
#include <span>

namespace rized {

/// Both leave the reply in the block, and give kMailboxFailed on failure. `jxi3Form` asks for the longer reply of
/// JXI-3 firmware.
RM_STATUS ReadRev(uint32_t board, MailboxCommand& block, bool jxi3Form);
RM_STATUS ReadRev4(uint32_t board, MailboxCommand4& block);

/// Reads at most 59 words of adapter memory from the address, rounded down to a word, or gives kMailboxFailed.
RM_STATUS DumpMemory(uint32_t board, std::span<uint32_t> words, uint32_t address);

/// The two words in which a Kelvash adapter describes its SRAM.
RM_STATUS GetMaxSramSize(uint32_t board, uint32_t& first, uint32_t& second);

/// `packed` receives the warning threshold in bits 23-16, the critical one in bits 15-8 and the temperature in bits
/// 7-0; it is 0 when there is no sensor or no reading. The only failure is RM_STATUS_ERROR_ADAPTER_STOPPED, with
/// 0xFFFFFF in `packed`.
RM_STATUS GetBoardTemp(uint32_t board, uint32_t& packed);

// The words of a reply from its word 1 on.
using LinkTopology = std::array<uint32_t, 6>;
using StatusCounters = std::array<uint32_t, 12>;
using LinkErrorCounters = std::array<uint32_t, 10>;

/// JXI-4 boards only; the others give RM_STATUS_ERROR.
RM_STATUS ReadTopology(uint32_t board, LinkTopology& topology);

/// With `clear` the adapter starts its counters afresh.
RM_STATUS ReadStatus(uint32_t board, StatusCounters& counters, bool clear);
RM_STATUS ReadLinkStatus(uint32_t board, LinkErrorCounters& counters);

} // namespace rized
