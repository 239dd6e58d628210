// The bus and chip class of a board.
#pragma once

#include <rized/types.h>

#include <cstdint>

namespace rized {

/// Callers compare classes by order, so the values are fixed.
enum class ChipClass : int {
    NoBoard = -1,
    Jorunde = 0, ///< and every family that is older or unknown
    Kelvash = 1,
    Vosk = 2,
    Lirrow = 3,
    Mavrel = 4,
    Orvela = 5,
    Brisko = 6,
    Wavebreaker = 7, ///< and every other converged function
};

ChipClass IsPCIExpressUsingDeviceID(uint32_t family);

/// Reads the board's VPD for the few families whose id does not tell the class.
ChipClass IsPCIExpressUsingBoardNum(int board);
ChipClass IsPCIExpressUsingHbaName(HBA_NAME name);

} // namespace rized
