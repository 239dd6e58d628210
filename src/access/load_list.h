// The two linked lists in a JXI-3 adapter's memory: the programs in its flash, and those loaded in its RAM.
// The caller holds the port's semaphore.
#pragma once

#include "access/programs.h"

#include <rized/types.h>

#include <functional>
#include <string>
#include <vector>

namespace rized {

inline constexpr uint32_t kFlashLoadListHead = 0x79C;
inline constexpr uint32_t kRamLoadListHead = 0x794;
inline constexpr size_t kMaxLoadListPrograms = 20;

inline constexpr RM_STATUS kLoadListEmpty = 1;
inline constexpr RM_STATUS kLoadListEnd = 2;
/// The list is circular or too long, or an image points outside itself.
inline constexpr RM_STATUS kLoadListCorrupt = 0xFFFFFFFF;

struct LoadListEntry {
    uint32_t next = 0;
    uint32_t previous = 0;
    uint32_t imageAddress = 0;
    uint32_t imageSize = 0;
    ProgramId id;
    std::string description; ///< at most 23 characters
};

/// Where a walk stands. A fresh one starts at the head.
struct LoadListCursor {
    uint32_t address = 0;
    unsigned linksFollowed = 0;
};

/// Shows each program in flash to `visit`, without its description, until that returns false. An empty list is no
/// failure; a broken one gives kMailboxFailed or kLoadListCorrupt.
RM_STATUS walkFlashLoadList(uint32_t board, const std::function<bool(const LoadListEntry&)>& visit);

/// Reads the next program with its description, or gives kLoadListEmpty, kLoadListEnd or an error.
RM_STATUS GetNextFlashEntry(uint32_t board, LoadListEntry& entry, LoadListCursor& cursor);
RM_STATUS GetNextRamEntry(uint32_t board, LoadListEntry& entry, LoadListCursor& cursor);

/// Reads the whole list, at most kMaxLoadListPrograms. An empty one gives kLoadListEmpty. After a failure `entries`
/// holds what was read before it.
RM_STATUS ReadFlashLoadList(uint32_t board, std::vector<LoadListEntry>& entries);
RM_STATUS ReadRamLoadList(uint32_t board, std::vector<LoadListEntry>& entries);

/// Fills the entry's description from the program's own image.
RM_STATUS GetProgramDescription(uint32_t board, bool fromFlash, LoadListEntry& entry);

/// Deletes every program of the type from flash, and stops at the first failure.
RM_STATUS DeleteImageType(uint32_t board, ProgramType type);

} // namespace rized
