// The registry of local ports, and the conversions between a port's name, its board number and its HBA API index.
//
// Board numbers below 256 are those of the adapter access library and index the map; NIC functions and iSCSI logical
// HBAs of converged adapters are numbered from 256 by the model. The map is built at the first start-up and is read
// without a lock afterwards.
#pragma once

#include <rized/status.h>
#include <rized/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rized {

inline constexpr int kNoBoard = -1;
inline constexpr int kNoHbaApiIndex = -1;
inline constexpr int kMaxMappedBoards = 256;
inline constexpr int kFirstConvergedBoard = kMaxMappedBoards;

/// Builds the map for that many boards, then the converged-adapter model. Does nothing once the map has a row.
RM_STATUS TvnInitBoardMap(uint32_t boardCount);

/// Whether start-up has filled every row. Any thread may ask at any time.
bool isBoardMapBuilt();

/// The rows of the map.
uint32_t TvnGetTavrinBoardCount();

/// The rows of the map and the converged boards.
uint32_t GetLocalTavrinPortCount();

/// The numbers of all local boards that have a name, ascending.
std::vector<int> localBoards();

/// The same for a C caller: `*count` is the room on entry and the number of boards on return.
RM_STATUS GetAllLocalHBAInstances(uint32_t* count, uint32_t* boards);

/// The board of a port or converged function, or kNoBoard.
int TvnGetBoardNumber(HBA_NAME name);

/// The name of a board. `name` is left alone on failure: RM_STATUS_ERROR for an unused number below 256, else the
/// model's status.
RM_STATUS TvnGetWwpn(int board, HBA_NAME& name);

/// The WWPN of a board of the map; nothing for any other number.
std::optional<HBA_NAME> mappedWwpn(int board);

/// These two give kNoHbaApiIndex when the map has no such row or the HBA API does not list the port.
int TvnGetHbaApiBoardNumber(HBA_NAME name);
int TvnBrdNumToHbaApiBrdNum(int board);

/// The first board with that HBA API index, or kNoBoard. kNoHbaApiIndex gives the first board that the HBA API does
/// not list.
int TvnHbaApiBrdNumToBrdNum(int index);

/// The family id of a board or converged function; 0 when unknown.
uint32_t AdapterFamily(int board);

/// The serial number that the HBA API gave for a mapped board; empty when it does not list the port.
RM_STATUS GetSerialNumUsingBoardNum(int board, std::string& serialNumber);

// No Linux driver that the library supports runs a port in target mode.
bool IsTargetModeUsingBoardNum(int board);
bool IsTargetModeUsingHbaApiBoardNum(int index);
bool IsTargetModeUsingWWN(HBA_NAME name);

/// Prints the map on standard output.
void PrintTvnBoardTable();

} // namespace rized
