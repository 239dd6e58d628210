// Reading and changing the wake-up block in flash, and keeping the expansion ROM in step with it.
// The caller holds the port's semaphore. A mailbox that fails gives its status and is noted in gErrorData.
#pragma once

#include "access/programs.h"

#include <rized/types.h>

#include <span>

namespace rized {

/// The wake-up block has no slot for the program's type.
inline constexpr RM_STATUS kNoWakeupSlot = 0xFFF10000;
/// The adapter answered a step of an erase or a write with a progress that does not follow from it.
inline constexpr RM_STATUS kUnexpectedProgress = 0xFFEC0000;

/// Stores the program in the slot of its type. False, with nothing changed, for a type without one.
bool setWakeupSlot(WakeupParms& block, ProgramId program);

/// Stores each program in turn. False when none had a slot.
bool setWakeupSlots(WakeupParms& block, std::span<const ProgramId> programs);

/// Whether the slot of the program's type holds it, judged by the first word alone.
bool namesProgram(const WakeupParms& block, ProgramId program);

/// A failure leaves `block` alone.
RM_STATUS ReadWakeupParms(uint32_t board, WakeupParms& block);

/// namesProgram on the block in flash: 1 or 0, or the status of a failed read. A caller that must tell the failure
/// from a yes reads the block itself.
uint32_t IsWakeupImage(uint32_t board, ProgramId program);

/// Writes the whole block.
RM_STATUS UpdateAbsWakeupParms(uint32_t board, const WakeupParms& block);

/// Makes the program the one of its type that the adapter starts, or gives kNoWakeupSlot. A boot BIOS is also loaded
/// into the expansion ROM where there is one; the block is written even when that fails, and the failure returned.
RM_STATUS UpdateWakeupParms(uint32_t board, ProgramId program);

/// Clears the boot BIOS slot. The expansion ROM keeps its image.
RM_STATUS DisableBootBios(uint32_t board);

enum class WakeupWrite {
    Always,
    OnlyIfAlreadyLoaded, ///< only when the adapter answers at once that the ROM holds the image
};

/// Has the adapter copy the boot BIOS that `block.EROM_prog_wd` names into its expansion ROM, then writes the block.
RM_STATUS processLoadExpRom(uint32_t board, const WakeupParms& block, WakeupWrite write);

} // namespace rized
