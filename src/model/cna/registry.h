// The converged functions by name and by board number.
#pragma once

#include "frame/board_map.h"
#include "frame/hba_name.h"

#include <map>

namespace rized {

class CnaFunction;

/// Filled by discovery and constant afterwards, so lookups take no lock. It owns nothing. The first function to claim a
/// name or a number keeps it.
class CnaRegistry {
public:
    uint32_t takeBoardNumber() { return m_NextBoardNumber++; }
    uint32_t numberedBoards() const { return m_NextBoardNumber - kFirstConvergedBoard; }

    /// An iSCSI function is added once for each of its logical HBAs.
    void add(CnaFunction& function, HBA_NAME name, uint32_t board)
    {
        CnaHbaNameMap.try_emplace(nameKey(name), &function);
        CnaBoardNumMap.try_emplace(board, &function);
    }

    CnaFunction* find(HBA_NAME name) const { return findIn(CnaHbaNameMap, nameKey(name)); }
    CnaFunction* find(uint32_t board) const { return findIn(CnaBoardNumMap, board); }

    const std::map<uint64_t, CnaFunction*>& byName() const { return CnaHbaNameMap; }
    const std::map<uint32_t, CnaFunction*>& byBoard() const { return CnaBoardNumMap; }

private:
    template <typename Key>
    static CnaFunction* findIn(const std::map<Key, CnaFunction*>& map, Key key)
    {
        const auto entry = map.find(key);
        return entry != map.end() ? entry->second : nullptr;
    }

    std::map<uint64_t, CnaFunction*> CnaHbaNameMap;
    std::map<uint32_t, CnaFunction*> CnaBoardNumMap;
    uint32_t m_NextBoardNumber = kFirstConvergedBoard;
};

} // namespace rized
