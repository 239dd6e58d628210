// Reading and writing the regions that hold a port's boot settings. The statuses are those of access/regions.h.
// A reader leaves alone what the adapter does not deliver.
#pragma once

#include "access/boot/region_layout.h"
#include "access/programs.h"

#include <rized/types.h>

namespace rized {

/// The non-volatile parameters, through their own mailbox commands.
RM_STATUS BFS_ReadNvParms(uint32_t board, Region0& record);
RM_STATUS BFS_WriteNvParms(uint32_t board, const Region0& record);

/// Converged functions have no region 0: for them these succeed and do nothing.
RM_STATUS BFS_ReadConfigRegion0(uint32_t board, Region0& record);
RM_STATUS BFS_WriteConfigRegion0(uint32_t board, const Region0& record);

/// Region 0 as it stands with another hard AL_PA, also when the status says that it is not initialised.
RM_STATUS BFS_BuildConfigRegion0(uint32_t board, uint32_t hardAlpa, Region0& record);

/// A region 0 made from the port's current name.
Region0 BFS_InitConfigRegion0Data(uint32_t board);

RM_STATUS BFS_ReadConfigRegion8_X86(uint32_t board, Region8X86& record);
RM_STATUS BFS_ReadConfigRegion8_OB(uint32_t board, Region8OB& record);
RM_STATUS BFS_ReadConfigRegion9(uint32_t board, Region9& record);
RM_STATUS BFS_ReadConfigRegion10(uint32_t board, Region10& record);

RM_STATUS BFS_WriteConfigRegion8_X86(uint32_t board, const Region8X86& record);
RM_STATUS BFS_WriteConfigRegion8_OB(uint32_t board, const Region8OB& record);
RM_STATUS BFS_WriteConfigRegion9(uint32_t board, const Region9& record);
RM_STATUS BFS_WriteConfigRegion10(uint32_t board, const Region10& record);

/// A Brisko board has no wake-up block, and only gets a boot BIOS word that is not zero when it boots.
RM_STATUS BFS_ReadWakeupParams(uint32_t board, WakeupParms& wakeup);

/// Switches the boot BIOS on or off, where the board can. Takes the port's semaphore on a JXI-3 board.
RM_STATUS BFS_UpdateWakeupParams(uint32_t board, uint32_t state);

} // namespace rized
