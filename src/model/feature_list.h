// The root of the adapter model. It owns the records of the boards, the Fibre Channel adapters and the manager of the
// converged adapters, and routes each capability question to whoever can answer it.
#pragma once

#include "model/debug_log.h"
#include "model/fc/hba_adapter.h"
#include "model/fc/hba_port.h"

#include <rized/features.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

namespace rized {

class CTvnCNAMgmt;

/// The boards are examined once, under a lock. After that nothing here changes, and nothing takes the lock.
class CTvnFeatureList {
public:
    /// Runs when the library loads, and touches no adapter.
    CTvnFeatureList();
    CTvnFeatureList(const CTvnFeatureList&) = delete;
    CTvnFeatureList& operator=(const CTvnFeatureList&) = delete;
    ~CTvnFeatureList();

    // A question examines the boards first if need be, or waits for the thread that is doing so.
    RM_STATUS GetHbaFeature(HBA_NAME name, HbaFeatureTag tag, uint32_t& value);
    RM_STATUS GetHbaFeatureList(HBA_NAME name, ByteSpan list);

    /// Creates the manager of the converged adapters, or with `recreate` replaces it. True when it could list them.
    bool InitCNAMgmt(bool recreate);

    /// Null before InitCNAMgmt.
    CTvnCNAMgmt* GetCNAMgmt() const { return manager_; }

    // The mailbox code calls these two while it examines the boards, so they never wait and never start anything. The
    // examining thread finds the boards that are done; any other finds none until all are.
    const HbaPort* GetHbaPortObject(HBA_NAME name) const;
    const HbaPort* GetHbaPortObject(uint32_t board) const;

    /// In their sort order.
    std::span<HbaPort* const> GetHbaPortList() { return m_HbaPorts; }

    void SetRunningInVM() { m_RunningInVM = true; }
    bool IsRunningInVM() const { return m_RunningInVM; }
    bool IsSriovSupportedByOs() const { return m_SriovSupportedByOs; }

private:
    bool isBuilder() const { return builder_.load() == std::this_thread::get_id(); }
    bool recordsAreVisible() const { return m_bInit || isBuilder(); }

    void buildIfBoardsAreKnown();
    void InitFeatureList();
    void readPorts();
    void readHostProperties();

    /// The manager, if it is the one to answer for a name with this record or with none.
    CTvnCNAMgmt* managerFor(const HbaPort* port) const;
    FeatureAnswers answersOf(const HbaPort& port);

    HBAFeatureLogFile m_LogFile;

    std::mutex m_Lock;
    std::atomic<bool> m_bInit = false;
    std::atomic<std::thread::id> builder_{}; ///< the thread that is examining the boards, if any
    std::vector<std::unique_ptr<HbaPort>> m_PortsByBoard;
    std::vector<HbaPort*> m_HbaPorts;
    std::unordered_map<uint64_t, HbaPort*> portsByName_; ///< an attribute query asks a dozen times
    std::vector<std::unique_ptr<HbaAdapter>> m_HbaAdapters;
    std::mutex cacheLock_; ///< taken to fill a port's cached answers

    std::mutex managerLock_; ///< taken to create the manager
    std::unique_ptr<CTvnCNAMgmt> m_CnaMgmt;
    std::atomic<CTvnCNAMgmt*> manager_ = nullptr; ///< m_CnaMgmt, once its discovery is complete

    std::atomic<bool> m_RunningInVM = false;
    std::atomic<bool> m_SriovSupportedByOs = false;
    std::atomic<bool> m_SecureMgmtEnabled = false;
};

extern CTvnFeatureList gMainFeatureList;

/// Whether the name is that of a function of a converged Brisko adapter.
bool is_Brisko_CNA(HBA_NAME name);

} // namespace rized
