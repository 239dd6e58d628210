// What kind of adapter a board is: its PCI ids, its chip and its family.
#pragma once

#include "frame/upcalls.h" // GetAdapterFamily
#include "platform/chips.h"

#include <rized/types.h>

#include <optional>

namespace rized {

/// The status of ReadHbaPciIds for a number that no Fibre Channel board can have.
inline constexpr RM_STATUS kBoardOutOfRange = 0xFFFFFFFF;

/// Reads the ids from configuration space. A failure, the access library's as a rule, leaves `ids` alone.
RM_STATUS ReadHbaPciIds(uint32_t board, PciIds& ids);

/// The ids that the model keeps for the board, or else those in configuration space.
RM_STATUS GetPciIds(uint32_t board, PciIds& ids);

/// The chip's id, or 0 when it cannot be read.
uint32_t ReadJedecID(uint32_t board);

/// Whether the board is one of several functions of the PCI device at `location`.
bool isDCVosk(uint32_t board, uint32_t location, uint32_t slotFunction);

// Each of these is false for a board whose ids cannot be had.
bool isOrvelaBlade(uint32_t board);
bool isBriskoFCBlade(uint32_t board);
bool isBeaconableBlade(uint32_t board);
bool isPavruneBlade(uint32_t board);
bool isCendral(uint32_t board);
bool isDravik(uint32_t board);
bool IsGorvik(uint32_t board);
bool IsOrvelaEnterprise(uint32_t board);
bool isBriskoFC(uint32_t board);
bool isBrisko(uint32_t board);
bool isBriskoCnaUsingBoardNum(uint32_t board);
bool isBriskoFCoEUsingBoardNum(uint32_t board);

/// The family of a Halvane board; nothing for any other.
std::optional<uint32_t> IsHalvane(uint32_t board);

/// Whether the port is a function of a converged adapter.
bool IsIstrelmoorUsingBoardNum(uint32_t board);
bool IsIstrelmoorUsingHbaName(HBA_NAME port);

} // namespace rized
