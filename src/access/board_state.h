// Taking a JXI-3 board off line and back, and telling whether it has come up. The caller holds the port's semaphore.
#pragma once

#include <rized/types.h>

namespace rized {

// What GetAdapterState answers when nothing failed.
inline constexpr RM_STATUS kAdapterNotReady = 1; ///< the mailbox takes no commands
inline constexpr RM_STATUS kAdapterReady = 2;
inline constexpr RM_STATUS kAdapterTimedOut = 3; ///< the mailbox came up, the firmware did not

/// Whether the host status shows both the mailbox and the firmware ready; false when it cannot be read.
bool mailboxAndFirmwareReady(uint32_t board);

/// Keeps a board off line while it lives.
class OfflineBoard {
public:
    explicit OfflineBoard(uint32_t board);
    OfflineBoard(const OfflineBoard&) = delete;
    OfflineBoard& operator=(const OfflineBoard&) = delete;
    ~OfflineBoard();

private:
    uint32_t board_;
};

/// Off line and on line again.
void Restart(uint32_t board);

/// Both leave the board off line: the first after a short pause, the second once it has settled.
void InitializeJorunde(uint32_t board);
void AutomaticRestart(uint32_t board);

/// Gives the access library's status.
RM_STATUS setOnline(uint32_t board);

/// Switches the board's interrupts off, or gives kRegisterWriteFailed.
RM_STATUS SetPolledMode(uint32_t board);

/// Polls without pausing. Besides the three states it gives kRegisterReadFailed and the errors of CheckPostStatus.
RM_STATUS GetAdapterState(uint32_t board);

/// kSelfTestFailed plus the code when the power-on self test failed, or kMemoryReadFailed.
RM_STATUS CheckPostStatus(uint32_t board);

/// The address behind a real-mode pointer, whose offset and segment lie at the start of the value's memory.
uint32_t MapVirtualToPhysical(uint64_t value);

} // namespace rized
