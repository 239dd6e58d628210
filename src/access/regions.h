// Whole configuration regions and transceiver pages, by the road that suits each kind of board.
//
// Reads give RM_STATUS_ERROR_REGION_NOT_INITIALIZED for a region that was never written, RM_STATUS_ERROR_REGION_READ
// when a JXI-4 board has no such region, RM_STATUS_ERROR_NOT_SUPPORTED, or RM_STATUS_ERROR.
#pragma once

#include "access/flash_commands.h"

namespace rized {

/// What decides the road to a board's flash.
enum class BoardKind {
    Jxi3,
    BriskoFc,
    BriskoConverged, ///< one that the converged-adapter model does not know
    Istrelmoor,      ///< any function that it knows
};

BoardKind boardKind(uint32_t board);

/// Whether the board's regions are reached through the access library's dump and update calls.
constexpr bool usesRegionCalls(BoardKind kind)
{
    return kind == BoardKind::Istrelmoor || kind == BoardKind::BriskoFc;
}

/// The request for words of adapter memory that BFS_IssueMboxWithRetry takes.
MailboxCommand memoryDumpRequest(uint32_t address, uint32_t words);

/// Sends a JXI-3 block to any board, with the sizes of the options. Gives the access library's result.
uint32_t BFS_IssueMboxWithRetry(uint32_t board, MailboxCommand& block);

/// Whether that result says that what was asked for has never been written.
bool isUninitialized(uint32_t result, const MailboxCommand& block);

/// The highest number of a flash configuration region; the reports of all regions go up to it.
inline constexpr uint32_t kLastConfigRegion = 32;

/// Reads a region or a transceiver page. `bytes` receives the number of bytes stored in the buffer: at most 1000
/// unless the board is an Istrelmoor or Brisko Fibre Channel one, where a short page gives RM_STATUS_ERROR_BAD_DATA.
RM_STATUS BFS_GenericDumpV2(uint32_t board, uint32_t dumpType, uint32_t region, ByteSpan buffer, uint32_t& bytes);
RM_STATUS BFS_GenericDumpV3(uint32_t board, uint32_t dumpType, uint32_t region, uint32_t port, ByteSpan buffer,
                            uint32_t& bytes);
RM_STATUS BFS_ReadConfigRegion(uint32_t board, uint32_t region, ByteSpan buffer, uint32_t& bytes);

/// Writes at most 1000 bytes on a JXI-3 board. RM_STATUS_ERROR_REGION_NOT_PRESENT when it lacks the region.
RM_STATUS BFS_WriteConfigRegionV2(uint32_t board, uint32_t region, ByteView data);

/// The same, but a missing region is rebuilt first.
RM_STATUS BFS_WriteConfigRegion(uint32_t board, uint32_t region, ByteView data);

/// Any failure gives RM_STATUS_ERROR_REGION_INIT.
RM_STATUS BFS_WriteConfigRegionJXI4(uint32_t board, uint32_t region, ByteView data);

/// Makes the region anew and empty. Gives the access library's result for a step that failed on a JXI-3 board, else
/// RM_STATUS_ERROR_REGION_INIT.
RM_STATUS BFS_ReconstructRegion(uint32_t board, uint32_t region, uint32_t size);
RM_STATUS BFS_ReconstructRegionJXI4(uint32_t board, uint32_t region, uint32_t size);

} // namespace rized
