// Which boot BIOS images a JXI-3 adapter holds, and whether it offers one to the host.
// The caller holds the port's semaphore.
#pragma once

#include "access/programs.h"

#include <vector>

namespace rized {

enum class BootBiosState : uint32_t {
    Disabled = 0,
    Enabled = 1,
    Absent = 2, ///< no boot image, or the adapter could not be asked
};

struct BootImage {
    ProgramId id;
    bool enabled = false;
};

/// Lists the boot images in the order of the flash load list.
BootBiosState IsBootBiosEnabled(uint32_t board, std::vector<BootImage>& images);

/// The same for a family with the expansion-ROM layout, where only the image in the ROM counts.
BootBiosState IsBootBiosEnabled2Mb(uint32_t board, std::vector<BootImage>& images);

} // namespace rized
