// Deleting the programs that an adapter no longer needs from its flash.
#pragma once

#include "access/programs.h"

#include <rized/types.h>

#include <span>

namespace rized {

/// Deletes every program that is neither in `keep` nor named by `inUse`. Of several in `keep` with one type and image
/// id, only the first counts. A load list that cannot be read to its end deletes nothing, and a program that cannot be
/// deleted stays.
void DeleteOldPRGs(uint32_t board, std::span<const ProgramId> keep, const WakeupParms& inUse);

/// Makes room: deletes all but the programs that the adapter starts and its self test.
RM_STATUS CleanFlash(uint32_t board);

} // namespace rized
