// The name manager's discovery thread: it makes the submitted changes and looks at the SAN.
#include "access/names.h"
#include "frame/guarded.h"
#include "frame/port_lock.h"
#include "wwn/manager.h"
#include "wwn/state_file.h"

namespace rized {

void CTvnWWNMgmt::DiscoveryProc()
{
    while (m_DiscoveryThread.WaitForSignal(CTvnThread::kForever) && !ThreadsTerminated()) {
        for (CTvnWWN& record : TvnWwnArray) {
            std::unique_lock lock{m_Lock};
            const std::optional<ChangeRequest> request = record.request;
            lock.unlock();
            if (request && !ThreadsTerminated())
                carryOutChange(record, *request);
        }
        runDiscoveryPass();
    }
}

void CTvnWWNMgmt::carryOutChange(CTvnWWN& record, const ChangeRequest& request)
{
    // Whatever happens, the caller that polls must get a result.
    const ChangeResult result =
        guardedOr(ChangeResult{RM_STATUS_ERROR}, [&] { return changeAdapter(record, request); });

    const std::scoped_lock lock{m_Lock};
    record.request.reset();
    record.result = result;
    DecrementPendingChangeCount();
}

ChangeResult CTvnWWNMgmt::changeAdapter(CTvnWWN& record, const ChangeRequest& request)
{
    std::unique_lock lock{m_Lock};
    const uint32_t board = record.board;
    const HBA_NAME port = record.current.wwpn;
    lock.unlock();

    m_Log.entry("[WWNMgmtChange(DiscoveryProc)] Ready to acquire semaphor. Board = %u. ChangeType = %u", board,
                request.type);
    const PortLock semaphore{port};
    if (!semaphore) {
        m_Log.entry("[WWNMgmtChange(DiscoveryProc)] Failed to acquired semaphor on Board %u", board);
        return {RM_STATUS_ERROR_BUSY};
    }

    const auto mode = static_cast<WwnWriteMode>(request.type);
    if (const uint32_t failure = ChangeAdapterWWN(board, request.names.wwpn, request.names.wwnn, mode); failure != 0) {
        m_Log.entry("[WWNMgmtChange(DiscoveryProc)] Low-level error encountered on Board %u. ReturnStat: %u", board,
                    failure);
        return {statusOfAdapterResult(failure)};
    }

    lock.lock();
    recordPendingChange(record, request);
    const bool runsVolatileNames = record.volatileSupported && record.runningVolatile;
    lock.unlock();
    if (mode == TVN_WRITE_WWN_VOLATILE)
        return {RM_STATUS_OK, RM_WWN_STATUS_VOLATILE_AT_REBOOT};

    // Volatile names survive a warm reboot, and would hide the new ones.
    if (runsVolatileNames) {
        m_Log.entry("[WWNMgmtChange(DiscoveryProc)] Write zeros to Volatile memory on Board %u. ReturnStat: %u", board,
                    ChangeAdapterWWN(board, {}, {}, TVN_WRITE_WWN_VOLATILE));
    }
    return {RM_STATUS_OK, RM_WWN_STATUS_NON_VOLATILE_AT_REBOOT};
}

// Also while the library unloads: the adapter has the new names, so the next process must learn of them.
void CTvnWWNMgmt::recordPendingChange(CTvnWWN& record, const ChangeRequest& request)
{
    record.configured = request.names;
    record.pending = request.type == RM_WWN_CHANGE_VOLATILE ? PendingChange::Volatile : PendingChange::NonVolatile;
    record.rebootNeeded = true;

    WriteExecute(TvnWwnArray, record.board, m_Log);
    m_Log.comment("Write objects to file. (after a name change or restore). Time: " + todayDate());
    logRecords();
}

void CTvnWWNMgmt::runDiscoveryPass()
{
    std::unique_lock lock{m_Lock};
    if (!m_bDoingDiscovery)
        return;
    lock.unlock();

    m_Log.entry("[WWNMgmtChange(DiscoveryProc)] m_bDoingDiscovery == TVN_TRUE ");
    DiscoveredNames names;
    for (uint32_t board = 0; board < TvnWwnArray.size() && !ThreadsTerminated(); ++board)
        discoverNames(board, m_bThreadsTerminated, names, m_Log);

    lock.lock();
    m_Discovered = std::move(names);
    m_bDoingDiscovery = false;
}

} // namespace rized
