// The programs of a JXI-3 board: two linked lists in its memory, and the wake-up parameters that name the ones to run.
#pragma once

#include "model/adapter_memory.h"

#include <array>

namespace sim {

// Each holds the address of the list's first entry; the last entry points back here.
inline constexpr uint32_t kFlashListHead = 0x79C;
inline constexpr uint32_t kRamListHead = 0x794;

inline constexpr uint32_t kKernelVersionAddress = 0x1F0;
inline constexpr uint32_t kSramSizeAddress = 0x788;
inline constexpr uint32_t kSelfTestAddress = 164;

using ProgramId = std::array<uint32_t, 2>;

struct Program {
    ProgramId id;
    uint32_t address; // of the image, in adapter memory
    uint32_t size;
};

// The flash list without its free entries.
std::vector<Program> flashPrograms(uint32_t board);

// The adapter address behind the last image, or where the first one belongs.
uint32_t freeFlashAddress(uint32_t board);

// Appends an entry for an image that is already in flash.
void addFlashProgram(uint32_t board, const Program& program);

// Marks the entry as free; false when no program has this id.
bool deleteFlashProgram(uint32_t board, const ProgramId& id);

// The flash offset of configuration region 0, which depends on the board's flash layout.
uint32_t regionAreaOffset(uint32_t board);

// The 15 words of region 4; zeros when it is not there.
Words wakeupParameters(uint32_t board);

// The word of the wake-up parameters at which a program of this type is named.
std::optional<size_t> wakeupSlot(uint32_t programType);

// Writes the images, lists and wake-up parameters for the board's field "programs".
void installPrograms(uint32_t board);

} // namespace sim
