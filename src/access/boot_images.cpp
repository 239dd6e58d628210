// Which boot BIOS images a JXI-3 adapter holds, and whether it offers one to the host.
#include "access/boot_images.h"

#include "access/load_list.h"
#include "access/wakeup_params.h"
#include "frame/board_map.h"
#include "platform/chips.h"

#include <algorithm>

#include <rized/status.h>

namespace rized {
namespace {

BootBiosState stateOf(const std::vector<BootImage>& images)
{
    if (images.empty())
        return BootBiosState::Absent;
    return std::ranges::any_of(images, &BootImage::enabled) ? BootBiosState::Enabled : BootBiosState::Disabled;
}

} // namespace

BootBiosState IsBootBiosEnabled(uint32_t board, std::vector<BootImage>& images)
{
    images.clear();
    const uint32_t family = AdapterFamily(board);

    std::vector<LoadListEntry> programs;
    if (ReadFlashLoadList(board, programs) != RM_STATUS_OK)
        return family == kFamilyWithBuiltInBootBios ? BootBiosState::Enabled : BootBiosState::Absent;
    if (usesExpansionRomLayout(family))
        return IsBootBiosEnabled2Mb(board, images);

    std::erase_if(programs, [](const LoadListEntry& program) { return program.id.type() != ProgramType::BootBios; });
    WakeupParms wakeup;
    if (programs.empty() || ReadWakeupParms(board, wakeup) != RM_STATUS_OK)
        return BootBiosState::Absent;

    for (const LoadListEntry& program : programs)
        images.push_back({program.id, namesProgram(wakeup, program.id)});
    return stateOf(images);
}

BootBiosState IsBootBiosEnabled2Mb(uint32_t board, std::vector<BootImage>& images)
{
    images.clear();
    WakeupParms wakeup;
    if (ReadWakeupParms(board, wakeup) == RM_STATUS_OK && wakeup.EROM_prog_wd.word != 0)
        images.push_back({wakeup.EROM_prog_wd, wakeup.boot_bios_wd.word != 0});
    return stateOf(images);
}

} // namespace rized
