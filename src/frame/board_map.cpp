// How the registry is filled from the driver and from the HBA API's list of ports, and the lookups in it.
#include "frame/board_map.h"

#include "base/scope_exit.h"
#include "frame/capability.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "frame/open_adapter.h"
#include "frame/upcalls.h"
#include "frame/wwn_text.h"
#include "platform/nqd.h"

#include <rized/attribute_ids.h>
#include <rized/model.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace rized {
namespace {

constexpr int kLastBoardNumber = 9999;

struct BoardMapEntry {
    int hbaapi_boardNumber = kNoHbaApiIndex;
    HBA_NAME wwpn{};
    uint32_t adapter_family = 0;
    std::string serial_number;
};

std::vector<BoardMapEntry> boardMap;
std::unordered_map<uint64_t, int> boardByName; // the first row with each name
std::atomic<bool> boardMapInitialized = false;

const BoardMapEntry* rowOf(int board)
{
    return board >= 0 && static_cast<size_t>(board) < boardMap.size() ? &boardMap[board] : nullptr;
}

int mappedBoard(HBA_NAME name)
{
    const auto found = boardByName.find(nameKey(name));
    return found != boardByName.end() ? found->second : kNoBoard;
}

bool isConvergedNumber(int board)
{
    return static_cast<uint32_t>(board) >= kFirstConvergedBoard;
}

// A board whose driver does not answer keeps its row, with a name of zeros.
HBA_NAME driverWwpn(uint32_t board)
{
    NqdDriverInfo info{.drvInfoVer = NQD_DRIVER_INFO_V2};
    NQD_GetDrvInfo(board, &info);
    return toName(info.wwpn);
}

void fillRows()
{
    for (uint32_t board = 0; board < boardMap.size(); ++board) {
        boardMap[board].adapter_family = GetAdapterFamily(board);
        boardMap[board].wwpn = driverWwpn(board);
        boardByName.try_emplace(nameKey(boardMap[board].wwpn), board);
    }

    const std::vector<ListedPort> listed = listHbaApiPorts();
    for (BoardMapEntry& row : boardMap) {
        if (const auto port = std::ranges::find(listed, row.wwpn, &ListedPort::wwpn); port != listed.end()) {
            row.hbaapi_boardNumber = port->index;
            row.serial_number = port->serialNumber;
        }
    }
}

// The converged numbers need not follow each other without gaps.
std::vector<int> firstNamedBoards(uint32_t count)
{
    std::vector<int> boards;
    for (int board = 0; board <= kLastBoardNumber && boards.size() < count; ++board) {
        if (HBA_NAME name; TvnGetWwpn(board, name) == RM_STATUS_OK)
            boards.push_back(board);
    }
    return boards;
}

} // namespace

RM_STATUS TvnInitBoardMap(uint32_t boardCount)
{
    if (!boardMap.empty())
        return RM_STATUS_OK;

    // Half a map would pass for a whole one at the next start-up.
    ScopeExit discard{[] {
        boardMap.clear();
        boardByName.clear();
        boardMapInitialized = false;
    }};
    boardMap.resize(std::min<uint32_t>(boardCount, kMaxMappedBoards));
    fillRows();
    boardMapInitialized = true;
    const RM_STATUS status = TvnInitCNAMgmt(0);
    discard.dismiss();
    return status;
}

bool isBoardMapBuilt()
{
    return boardMapInitialized;
}

uint32_t TvnGetTavrinBoardCount()
{
    return static_cast<uint32_t>(boardMap.size());
}

uint32_t GetLocalTavrinPortCount()
{
    uint32_t converged = 0;
    TvnGetCNABoardCount(&converged);
    return TvnGetTavrinBoardCount() + converged;
}

std::vector<int> localBoards()
{
    return firstNamedBoards(GetLocalTavrinPortCount());
}

RM_STATUS GetAllLocalHBAInstances(uint32_t* count, uint32_t* boards)
{
    if (count == nullptr || boards == nullptr)
        return RM_STATUS_ERROR;

    const uint32_t total = GetLocalTavrinPortCount();
    if (total > *count) {
        *count = total;
        return RM_STATUS_ERROR_MORE_DATA;
    }
    const std::vector<int> found = firstNamedBoards(total);
    std::ranges::copy(found, boards);
    *count = static_cast<uint32_t>(found.size());
    return RM_STATUS_OK;
}

int TvnGetBoardNumber(HBA_NAME name)
{
    if (const int board = mappedBoard(name); board != kNoBoard)
        return board;
    uint32_t converged = 0;
    if (hasCapability(name, RM_FEATURE_ISTRELMOOR) && TvnGetCNABoardNum(name, &converged) == RM_STATUS_OK)
        return static_cast<int>(converged);
    return kNoBoard;
}

RM_STATUS TvnGetWwpn(int board, HBA_NAME& name)
{
    if (isConvergedNumber(board))
        return TvnGetCNAHbaName(static_cast<uint32_t>(board), &name);
    const BoardMapEntry* row = rowOf(board);
    if (row == nullptr)
        return RM_STATUS_ERROR;
    name = row->wwpn;
    return RM_STATUS_OK;
}

std::optional<HBA_NAME> mappedWwpn(int board)
{
    const BoardMapEntry* row = rowOf(board);
    return row != nullptr ? std::optional{row->wwpn} : std::nullopt;
}

int TvnGetHbaApiBoardNumber(HBA_NAME name)
{
    return TvnBrdNumToHbaApiBrdNum(mappedBoard(name));
}

int TvnBrdNumToHbaApiBrdNum(int board)
{
    const BoardMapEntry* row = rowOf(board);
    return row != nullptr ? row->hbaapi_boardNumber : kNoHbaApiIndex;
}

int TvnHbaApiBrdNumToBrdNum(int index)
{
    const auto row = std::ranges::find(boardMap, index, &BoardMapEntry::hbaapi_boardNumber);
    return row != boardMap.end() ? static_cast<int>(row - boardMap.begin()) : kNoBoard;
}

uint32_t AdapterFamily(int board)
{
    if (const BoardMapEntry* row = rowOf(board))
        return row->adapter_family;

    HBA_NAME name{};
    uint32_t family = 0;
    const bool known = TvnGetWwpn(board, name) == RM_STATUS_OK &&
                       TvnGetCNAAttrInt32(name, RM_ATTR_ADAPTER_FAMILY, &family) == RM_STATUS_OK;
    return known ? family : 0;
}

RM_STATUS GetSerialNumUsingBoardNum(int board, std::string& serialNumber)
{
    const BoardMapEntry* row = rowOf(board);
    if (row == nullptr)
        return board >= 0 && !boardMapInitialized ? RM_STATUS_ERROR : RM_STATUS_ERROR_ARG;
    serialNumber = row->serial_number;
    return RM_STATUS_OK;
}

bool IsTargetModeUsingBoardNum(int /*board*/)
{
    return false;
}

bool IsTargetModeUsingHbaApiBoardNum(int /*index*/)
{
    return false;
}

bool IsTargetModeUsingWWN(HBA_NAME /*name*/)
{
    return false;
}

void PrintTvnBoardTable()
{
    if (!boardMapInitialized) {
        rm_printf("The board map is empty.\n");
        return;
    }
    rm_printf("_gBoardNumberMap[%zu]:\n", boardMap.size());
    for (int board = 0; const BoardMapEntry& row : boardMap) {
        rm_printf("\t_gBoardNumberMap[%d]:\n", board);
        rm_printf("\t\tTavrin board # = %d\n", board);
        rm_printf("\t\t_gBoardNumberMap[%d].hbaapi_boardNumber = %d\n", board, row.hbaapi_boardNumber);
        rm_printf("\t\t_gBoardNumberMap[%d].wwpn = %s\n", board, wwnText(row.wwpn).c_str());
        rm_printf("\t\t_gBoardNumberMap[%d].adapter_family = %u\n", board, row.adapter_family);
        rm_printf("\t\t_gBoardNumberMap[%d].target_mode = %d\n", board, IsTargetModeUsingBoardNum(board) ? 1 : 0);
        ++board;
    }
}

} // namespace rized
