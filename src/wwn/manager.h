// The engine behind the world-wide-name calls: one record for each board, and two threads.
//
// The first call for a port fills that port's record on the caller's thread, and the initialisation thread fills the
// others. The discovery thread looks at the SAN and makes the changes, one at a time, while callers poll.
//
// m_Lock guards everything here. It is held while names are read from an adapter, but not during a change, a discovery
// pass or the wait for the state file's lock. A port's semaphore is taken before it, never under it, and is let go
// before the state file's lock is tried.
#pragma once

#include "frame/thread.h"
#include "wwn/discovery.h"
#include "wwn/log_file.h"
#include "wwn/record.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace rized {

class CTvnWWNMgmt {
public:
    CTvnWWNMgmt() = default;
    CTvnWWNMgmt(const CTvnWWNMgmt&) = delete;
    CTvnWWNMgmt& operator=(const CTvnWWNMgmt&) = delete;
    /// Waits for a change that the adapter is making.
    ~CTvnWWNMgmt();

    // <rized/wwn.h> describes these. An unknown port is reported before a null pointer.
    RM_STATUS WWNMgmtChange(HBA_NAME port, const WwnPair& names, uint32_t type, RM_WWN_STATUS* detail);
    RM_STATUS WWNMgmtRestore(HBA_NAME port, uint32_t type, RM_WWN_STATUS* detail);
    RM_STATUS WWNMgmtRead(HBA_NAME port, uint32_t kind, HBA_NAME* wwpn, HBA_NAME* wwnn, RM_WWN_STATUS* detail);
    RM_STATUS WWNMgmtGetCapability(HBA_NAME port, uint32_t* capability);
    /// `version` may be null.
    RM_STATUS WWNMgmtAvailable(HBA_NAME port, uint32_t* version);

private:
    /// How the lazy start and the initialisation thread word their log lines.
    struct Voice {
        const char* prefix;
        const char* newObject;
    };

    template <typename Operation>
    RM_STATUS withRecord(HBA_NAME port, std::initializer_list<const void*> required, Operation operation);

    // The threads.
    void InitializeProc();
    void DiscoveryProc();
    void carryOutChange(CTvnWWN& record, const ChangeRequest& request);
    ChangeResult changeAdapter(CTvnWWN& record, const ChangeRequest& request);
    void runDiscoveryPass();
    bool ThreadsTerminated() const { return m_bThreadsTerminated; }
    /// Notes the change that the adapter made in the record, and gives a copy of all records.
    std::vector<CTvnWWN> notePendingChange(CTvnWWN& record, const ChangeRequest& request);
    /// Writes the copy to the state file, where board `changed` takes the place of what the file holds for it.
    void storeRecords(const std::vector<CTvnWWN>& records, uint32_t changed);

    // The rest needs m_Lock.
    CTvnWWN* GetWWNObject(HBA_NAME port);
    RM_STATUS WWNMgmtInit(HBA_NAME port);
    RM_STATUS startThreads();
    void setUpRecord(uint32_t board, HBA_NAME wwpn, const Voice& voice);
    void Resync(CTvnWWN& record);
    void logRecords();
    /// Changes handed to the discovery thread and not yet carried out, of any port.
    int GetPendingChangeCount() const { return std::max(m_nPendingChanges, 0); }
    void IncrementPendingChangeCount() { ++m_nPendingChanges; }
    void DecrementPendingChangeCount() { --m_nPendingChanges; }

    ChangeResult change(CTvnWWN& record, const WwnPair& names, uint32_t type);
    ChangeResult checkRequest(const CTvnWWN& record, const ChangeRequest& request, bool checkNames);
    ChangeResult checkSan(const CTvnWWN& record, const WwnPair& names);
    ChangeResult ValidateWWN(const CTvnWWN& record, const WwnPair& names);
    ChangeResult answer(ChangeResult result, const char* logLine);

    static constexpr uint32_t m_nMgmtVersion = 1;
    static constexpr bool m_bReadOnly = false; ///< no product sets it

    LogFile m_Log;
    CTvnThreadLock m_Lock;
    std::vector<CTvnWWN> TvnWwnArray; ///< by board number; empty until the threads are started, and then never resized
    bool m_bInitialzied = false;      ///< the initialisation thread has been through all boards
    int m_nPendingChanges = 0;
    bool m_bDoingDiscovery = false;
    std::optional<DiscoveredNames> m_Discovered; ///< the result of a pass, until a change uses it up
    std::atomic<bool> m_bThreadsTerminated = false;
    CTvnThread m_InitThread;
    CTvnThread m_DiscoveryThread;
};

template <typename Operation>
RM_STATUS CTvnWWNMgmt::withRecord(HBA_NAME port, std::initializer_list<const void*> required, Operation operation)
{
    const std::scoped_lock lock{m_Lock};
    CTvnWWN* const record = GetWWNObject(port);
    if (record == nullptr)
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;
    if (std::ranges::find(required, nullptr) != required.end())
        return RM_STATUS_ERROR_NULL_BUFFER;
    return operation(*record);
}

} // namespace rized
