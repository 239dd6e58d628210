// Between the callers' boot records and the regions that hold them. A region without its signature counts as empty.
#pragma once

#include "access/boot/region_layout.h"
#include "access/programs.h"

#include <rized/boot_params.h>

namespace rized {

/// Zero but for the ranges.
BootParamsX86 BFS_InitBootStructX86();
BootParamsEFI BFS_InitBootStructEFI();
BootParamsOB BFS_InitBootStructOB();

BootParamsX86 BFS_BuildBootStructX86(uint32_t board, const Region0& nvParams, const Region8X86& settings,
                                     const Region9& devices, const WakeupParms& wakeup);
BootParamsEFI BFS_BuildBootStructEFI(uint32_t board, const Region0& nvParams, const Region10& settings,
                                     const WakeupParms& wakeup);
BootParamsOB BFS_BuildBootStructOB(uint32_t board, const Region8OB& settings, const WakeupParms& wakeup);

Region8X86 BFS_BuildConfigRegion8_X86(const BootParamsX86& params);
Region9 BFS_BuildConfigRegion9(const BootParamsX86& params);
Region10 BFS_BuildConfigRegion10(const BootParamsEFI& params);
Region8OB BFS_BuildConfigRegion8_OB(const BootParamsOB& params);

} // namespace rized
