// The commands that read and change an adapter's flash within one block. The caller holds the port's semaphore.
//
// Each gives the status of IssueMboxWithRetry, or of the access library on a JXI-4 board; a failure is noted in
// gErrorData and leaves the output alone.
#pragma once

#include "access/mailbox.h"
#include "access/programs.h"
#include "base/bytes.h"

#include <array>

namespace rized {

// Configuration regions.
inline constexpr uint32_t kRegionNvParams = 0;
inline constexpr uint32_t kRegionWakeup = 4;
inline constexpr uint32_t kRegionBoot = 8; ///< x86 or OpenBoot settings, whichever was written last
inline constexpr uint32_t kRegionBootDevices = 9;
inline constexpr uint32_t kRegionEfi = 10;
inline constexpr uint32_t kRegionVpd = 14;
inline constexpr uint32_t kRegionIeeeJxi3 = 16;
inline constexpr uint32_t kRegionPieced = 21; ///< a JXI-3 block delivers it in three pieces
inline constexpr uint32_t kRegionIeeeJxi4 = 32;

/// Reads whole words of a region from byte `offset`; one JXI-3 block carries 236 bytes at most. `length` receives
/// the number of bytes stored in the buffer.
RM_STATUS DumpConfigurationData(uint32_t board, ByteSpan buffer, uint32_t region, uint32_t offset, uint32_t& length);
RM_STATUS DumpConfigurationData4(uint32_t board, ByteSpan buffer, uint32_t region, uint32_t offset, uint32_t& length);

/// The address that the port was given in the factory.
RM_STATUS ReadFlashIEEEAddress(uint32_t board, HBA_NAME& address);

/// Writes one piece of a region of `byteCount` bytes. A piece above 236 bytes gives RM_STATUS_ERROR_ARG.
RM_STATUS UpdateConfig(uint32_t board, ByteView data, uint32_t region, uint32_t byteCount);
RM_STATUS InitializeRegion(uint32_t board, uint32_t region, uint32_t length);
RM_STATUS CleanupRegionConfig(uint32_t board);

RM_STATUS DeleteLoadEntry(uint32_t board, ProgramId program);

/// The JXI-3 request for the non-volatile parameters.
MailboxCommand readNvRequest();

/// Word 1 of the reply to it.
RM_STATUS ReadNvparms(uint32_t board, uint32_t& firstWord);

/// Both leave that whole reply in the block.
RM_STATUS ReadNvramParams(uint32_t board, MailboxCommand& block);
RM_STATUS ReadNvramParamsJXI4(uint32_t board, MailboxCommand4& block);

using Ula = std::array<uint32_t, 2>;

RM_STATUS ReadUla(uint32_t board, Ula& address);

/// Takes the board off line for the write.
RM_STATUS WriteUla(uint32_t board, const Ula& address);

} // namespace rized
