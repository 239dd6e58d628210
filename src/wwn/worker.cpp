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

    const auto mode = static_cast<WwnWriteMode>(request.type);
    std::vector<CTvnWWN> records;
    {
        m_Log.entry("[WWNMgmtChange(DiscoveryProc)] Ready to acquire semaphor. Board = %u. ChangeType = %u", board,
                    request.type);
        const PortLock semaphore{port};
        if (!semaphore) {
            m_Log.entry("[WWNMgmtChange(DiscoveryProc)] Failed to acquired semaphor on Board %u", board);
            return {RM_STATUS_ERROR_BUSY};
        }

        if (const uint32_t failure = ChangeAdapterWWN(board, request.names.wwpn, request.names.wwnn, mode);
            failure != 0) {
            m_Log.entry("[WWNMgmtChange(DiscoveryProc)] Low-level error encountered on Board %u. ReturnStat: %u", board,
                        failure);
            return {statusOfAdapterResult(failure)};
        }
        records = notePendingChange(record, request);

        // Volatile names survive a warm reboot, and would hide the new ones.
        if (mode != TVN_WRITE_WWN_VOLATILE) {
            lock.lock();
            const bool runsVolatileNames = record.volatileSupported && record.runningVolatile;
            lock.unlock();
            if (runsVolatileNames) {
                m_Log.entry("[WWNMgmtChange(DiscoveryProc)] Write zeros to Volatile memory on Board %u. ReturnStat: %u",
                            board, ChangeAdapterWWN(board, {}, {}, TVN_WRITE_WWN_VOLATILE));
            }
        }
    }

    // The adapter is done with, so other calls on the port go on while another process may keep the state file's lock
    // for a few seconds. The adapter holds the new names whether or not the file records them.
    storeRecords(records, board);
    return {RM_STATUS_OK,
            mode == TVN_WRITE_WWN_VOLATILE ? RM_WWN_STATUS_VOLATILE_AT_REBOOT : RM_WWN_STATUS_NON_VOLATILE_AT_REBOOT};
}

std::vector<CTvnWWN> CTvnWWNMgmt::notePendingChange(CTvnWWN& record, const ChangeRequest& request)
{
    const std::scoped_lock lock{m_Lock};
    record.configured = request.names;
    record.pending = request.type == RM_WWN_CHANGE_VOLATILE ? PendingChange::Volatile : PendingChange::NonVolatile;
    record.rebootNeeded = true;
    record.unstored = true;
    return TvnWwnArray;
}

// Also while the library unloads: the adapter has the new names, so the next process must learn of them. m_Lock is not
// held, as trying the state file's lock may take seconds; only this thread writes the file, and records only a copy.
// Until the file holds a change, the record keeps it whatever the file says. A change of another board that the file
// could not hold before is not written now: another process may have stored a later one since.
void CTvnWWNMgmt::storeRecords(const std::vector<CTvnWWN>& records, uint32_t changed)
{
    if (WriteExecute(records, changed, m_Log)) {
        const std::scoped_lock lock{m_Lock};
        TvnWwnArray[changed].unstored = false;
    }
    m_Log.comment("Write objects to file. (after a name change or restore). Time: " + todayDate());
    for (const CTvnWWN& each : records)
        m_Log.entry("%s", toString(each).c_str());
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
