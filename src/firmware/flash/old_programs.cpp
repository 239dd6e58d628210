// Deleting the programs that an adapter no longer needs from its flash.
#include "firmware/flash/old_programs.h"

#include "access/flash_commands.h"
#include "access/load_list.h"
#include "access/wakeup_params.h"
#include "frame/log.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

// CleanFlash searches the load list for a Test program with this image id, because it takes its
// other ids from the wake-up block and this one is not among them.
constexpr uint8_t kSelfTestImageId = 0xF8;

// A program is kept only when its whole id equals the first entry of the same type and image id.
// If the list names another revision of it, the counterpart is found but differs, and the program
// counts as replaced.
bool isKept(std::span<const ProgramId> keep, ProgramId program)
{
    const auto counterpart = std::ranges::find_if(keep, [&](ProgramId kept) {
        // An entry whose first word is zero never becomes a counterpart, so wake-up slots holding
        // zero can be copied into the list without effect.
        return kept.word != 0 && kept.type() == program.type() && kept.imageId() == program.imageId();
    });
    return counterpart != keep.end() && *counterpart == program;
}

bool isInUse(const WakeupParms& block, ProgramId program)
{
    // A BWC image gives the boot slots only their first word.
    if (program.word == block.boot_bios_wd.word || program.word == block.EROM_prog_wd.word)
        return true;
    const std::array slots{block.init_prog_id, block.jxi1_prog_id, block.jxi2_prog_id, block.jxi3_prog_id,
                           block.jxi4_prog_id};
    return std::ranges::find(slots, program) != slots.end();
}

} // namespace

void DeleteOldPRGs(uint32_t board, std::span<const ProgramId> keep, const WakeupParms& inUse)
{
    // Ids are gathered first and deleted after the walk, so the list does not change while it is
    // being read.
    std::vector<ProgramId> candidates;
    const RM_STATUS walked = walkFlashLoadList(board, [&](const LoadListEntry& entry) {
        if (isKept(keep, entry.id) || isInUse(inUse, entry.id)) {
            trace(Log::Firmware, "[DeleteOldPRGs]Skip this Entry, load pointers match.\n");
        } else {
            trace(Log::Firmware, "[DeleteOldPRGs]bDeleteCandidate=1. Add this Entry to delete list: %08x %08x\n",
                  entry.id.word, entry.id.second);
            candidates.push_back(entry.id);
        }
        return true;
    });
    if (walked != RM_STATUS_OK) {
        trace(Log::Firmware, "[DeleteOldPRGs]DumpMemory failed. Exiting DeleteOldPRGs\n");
        return;
    }

    if (!candidates.empty())
        trace(Log::Firmware, "[DeleteOldPRGs]Number of PRGs to delete: %zu\n", candidates.size());
    for (const ProgramId program : candidates) {
        // A failed deletion is only traced and the loop goes on; the caller gets no status and
        // cannot tell how much room was made.
        if (const RM_STATUS status = DeleteLoadEntry(board, program); status != RM_STATUS_OK) {
            trace(Log::Firmware, "[DeleteOldPRGs]\t returnStat=0x%08x, mbxStatus=0x%08x\n", status,
                  gErrorData.load().mbxStatus);
        }
    }
}

// The status covers reading the wake-up block and the load list, not the deletions, so
// RM_STATUS_OK does not promise that anything was freed.
RM_STATUS CleanFlash(uint32_t board)
{
    WakeupParms block;
    if (ReadWakeupParms(board, block) != RM_STATUS_OK)
        return kMailboxFailed;
    std::vector keep{block.init_prog_id, block.boot_bios_wd, block.jxi1_prog_id,
                     block.jxi2_prog_id, block.jxi3_prog_id, block.jxi4_prog_id};

    std::vector<LoadListEntry> entries;
    if (const RM_STATUS status = ReadFlashLoadList(board, entries); status != RM_STATUS_OK)
        return status;
    const auto selfTest = std::ranges::find_if(entries, [](const LoadListEntry& entry) {
        return entry.id.type() == ProgramType::Test && entry.id.imageId() == kSelfTestImageId;
    });
    if (selfTest != entries.end())
        keep.push_back(selfTest->id);

    // The boot slot may hold only the first word of its program's id, which the keep list would not match.
    WakeupParms inUse{};
    // Only this slot is copied. The other slots of `inUse` keep their initial values, and the keep
    // list alone decides about their programs.
    inUse.boot_bios_wd = block.boot_bios_wd;
    DeleteOldPRGs(board, keep, inUse);
    return RM_STATUS_OK;
}

} // namespace rized
