// The manager of the converged adapters. It keeps the management library open, owns the adapters, finds their functions
// and decides when their cached properties are read again.
#pragma once

#include "model/cna/adapter.h"
#include "model/cna/registry.h"

#include <ctime>
#include <mutex>

namespace rized {

/// Which adapters and functions there are is settled at construction; a changed host needs a new manager.
class CTvnCNAMgmt {
public:
    /// Discovers the adapters. `boards` are the records of the access library's boards, in their sort order.
    CTvnCNAMgmt(std::span<HbaPort* const> boards, const std::string& logPath);

    /// Whether the controllers could be listed. Otherwise there are no adapters.
    bool IsInit() const { return m_bCnaInit; }

    /// Asks the daemon.
    static bool IsQUNARunning();

    uint32_t GetCnaCount() const { return m_CnaAdapters.size(); }
    uint32_t GetFCoECount() const { return m_FCoECount; }
    uint32_t GetiSCSICount() const { return m_iSCSICount; } ///< logical HBAs, not functions
    uint32_t GetNICCount() const { return m_NICCount; }

    // These take a name or a board number. The name of an iSCSI logical HBA leads to its function.

    template <typename Key>
    CnaFunction* GetCnaFunction(Key key) const
    {
        return registry_.find(key);
    }

    template <typename Key>
    CnaAdapter* GetCnaAdapter(Key key) const
    {
        const CnaFunction* function = registry_.find(key);
        return function != nullptr ? function->place.adapter : nullptr;
    }

    template <typename Key>
    CnaPort* GetCnaPort(Key key) const
    {
        const CnaFunction* function = registry_.find(key);
        return function != nullptr ? function->place.port : nullptr;
    }

    RM_STATUS GetBoardNum(HBA_NAME name, uint32_t& board) const;
    RM_STATUS GetAddress(uint32_t board, HBA_NAME& name) const;

    /// See TvnGetCNATags.
    RM_STATUS GetTags(HBA_NAME name, QunaTag& adapterTag, QunaTag& functionTag, QunaTag* logicalTag,
                      uint32_t* index) const;

    /// `scope` is an RM_REFRESH_ value.
    RM_STATUS RefreshCNAAttrs(HBA_NAME name, uint32_t scope);

    /// The next refresh that would go by the age of the cache, of whichever function, reads regardless.
    void forceNextRefresh();

    /// Asks each function of the port afresh, until one is up.
    bool isLinkUpOnAnySiblingPortFuncs(const CnaPort& port) const;

    const HBAFeatureLogFile& log() const { return m_LogFile; }

private:
    /// The connection to the management library.
    class Connection {
    public:
        explicit Connection(const HBAFeatureLogFile& log) : log_{log} {}
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection();

        bool open();

    private:
        const HBAFeatureLogFile& log_;
        bool m_bQunaInit = false;
    };

    void InitWavebreakerMgmt();
    void WriteDebug(std::span<HbaPort* const> boards) const; // report.cpp
    bool isDueForRefresh(const CnaFunction& function);

    HBAFeatureLogFile m_LogFile;
    Connection connection_{m_LogFile};
    std::vector<std::unique_ptr<CnaAdapter>> m_CnaAdapters;
    CnaRegistry registry_;
    bool m_bCnaInit = false;
    uint32_t m_FCoECount = 0;
    uint32_t m_iSCSICount = 0;
    uint32_t m_NICCount = 0;

    std::mutex m_Lock; ///< guards the two below; never held while an adapter is read
    bool m_bForceRefresh = false;
    std::map<const CnaFunction*, std::time_t> refreshTimes_;
};

} // namespace rized
