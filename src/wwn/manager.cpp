// The name manager's start and end, and setting up the boards' records.
#include "wwn/manager.h"

#include "access/mailbox.h"
#include "access/names.h"
#include "frame/board_map.h"
#include "frame/chip_class.h"
#include "platform/device_ids.h"
#include "platform/nqd.h"
#include "wwn/state_file.h"

namespace rized {
namespace {

bool hasNameManagement(uint32_t board)
{
    return AdapterFamily(static_cast<int>(board)) != kFamilyWithoutWwnManagement;
}

HBA_NAME mappedName(uint32_t board)
{
    HBA_NAME wwpn{};
    TvnGetWwpn(static_cast<int>(board), wwpn);
    return wwpn;
}

std::optional<NqdDriverInfo> askDriver(uint32_t board, const char* prefix, LogFile& log)
{
    NqdDriverInfo info{.drvInfoVer = NQD_DRIVER_INFO_V4};
    if (NQD_GetDrvInfo(board, &info) == 0)
        return info;
    log.entry("%sNQD_GetDrvInfo (v4) failed. Lower the version to v2 and call again.", prefix);

    info = {.drvInfoVer = NQD_DRIVER_INFO_V2};
    if (NQD_GetDrvInfo(board, &info) == 0)
        return info;
    log.entry("%sNQD_GetDrvInfo (v2) failed.", prefix);
    return std::nullopt;
}

void takeDriverFeatures(CTvnWWN& record, const NqdDriverInfo& info, std::string_view prefix, LogFile& log)
{
    const std::string name{trim(prefix)};
    if ((info.featureList & NQD_FEATURE_VOLATILE_WWN) != 0) {
        log.entry("%s drvInfo.featureList has bit VOLATILE_SUPPORTED turned ON.", name.c_str());
        record.jxiMode = info.jxiLevel;
        record.volatileSupported = info.jxiLevel >= kJxi4Level ||
                                   IsPCIExpressUsingBoardNum(static_cast<int>(record.board)) >= ChipClass::Lirrow;
    }
    if ((info.featureList & NQD_FEATURE_RESET) != 0)
        log.entry("%s drvInfo.featureList has bit RESET_SUPPORTED turned ON. Set back to REBOOT_REQUIRED",
                  name.c_str());
}

} // namespace

CTvnWWNMgmt::~CTvnWWNMgmt()
{
    m_bThreadsTerminated = true;
    m_InitThread.TerminateImmediate();
    m_DiscoveryThread.Terminate();
    m_InitThread.WaitForTermination();
}

CTvnWWN* CTvnWWNMgmt::GetWWNObject(HBA_NAME port)
{
    if (!m_bInitialzied)
        WWNMgmtInit(port);

    const auto found = std::ranges::find_if(
        TvnWwnArray, [&](const CTvnWWN& record) { return record.board != kUnsetBoard && record.current.wwpn == port; });
    return found != TvnWwnArray.end() ? &*found : nullptr;
}

RM_STATUS CTvnWWNMgmt::WWNMgmtInit(HBA_NAME port)
{
    if (const RM_STATUS status = startThreads(); status != RM_STATUS_OK)
        return status;

    for (uint32_t board = 0; board < TvnWwnArray.size() && !ThreadsTerminated(); ++board) {
        if (mappedName(board) != port)
            continue;
        if (!TvnWwnArray[board].initialized) {
            setUpRecord(board, port, {"[WWNMgmtInit]", "New object (before resync.)"});
            if (TvnWwnArray[board].available)
                m_InitThread.Signal();
        }
        break;
    }
    return RM_STATUS_OK;
}

RM_STATUS CTvnWWNMgmt::startThreads()
{
    if (!TvnWwnArray.empty())
        return RM_STATUS_OK;

    try {
        TvnWwnArray.resize(TvnGetTavrinBoardCount());
    } catch (const std::bad_alloc&) {
        return RM_STATUS_ERROR_NULL_BUFFER;
    }
    if (TvnWwnArray.empty())
        return RM_STATUS_ERROR;

    m_InitThread.Create([this] { InitializeProc(); });
    m_DiscoveryThread.Create([this] { DiscoveryProc(); });
    return RM_STATUS_OK;
}

void CTvnWWNMgmt::setUpRecord(uint32_t board, HBA_NAME wwpn, const Voice& voice)
{
    CTvnWWN& record = TvnWwnArray[board];
    record.board = board;
    record.current.wwpn = wwpn;
    record.available = hasNameManagement(board);
    if (!record.available)
        return;

    const auto driver = askDriver(board, voice.prefix, m_Log);
    if (driver) {
        record.current.wwnn = toName(driver->wwnn);
        if (driver->drvInfoVer >= NQD_DRIVER_INFO_V4)
            takeDriverFeatures(record, *driver, voice.prefix, m_Log);
    }

    record.FillObject(NameKind::All);
    if (HBA_NAME runningPort{}; !driver)
        ReadAdapterWWN(board, TVN_READ_WWN_VOLATILE, runningPort, record.current.wwnn);
    m_Log.comment(voice.newObject);
    m_Log.entry("%s", toString(record).c_str());

    record.unmerged = !record.unstored;
    Resync(record);
    if (record.volatileSupported && record.nonVolatileValid && record.volatileValid &&
        record.current != record.nonVolatile)
        record.runningVolatile = true;
}

// A change that the file does not hold is newer than anything the file says of that board. A file that stands but
// could not be read leaves the record as it is.
void CTvnWWNMgmt::Resync(CTvnWWN& record)
{
    if (ThreadsTerminated() || record.unstored)
        return;
    const StoredRecords stored = readStateFile(TvnWwnArray.size(), m_Log);
    if (!stored.readable)
        return;
    record.unmerged = false;
    mergeStoredState(record, stored.records[record.board], m_Log);
}

void CTvnWWNMgmt::logRecords()
{
    for (const CTvnWWN& record : TvnWwnArray)
        m_Log.entry("%s", toString(record).c_str());
}

void CTvnWWNMgmt::InitializeProc()
{
    while (m_InitThread.WaitForSignal(CTvnThread::kForever) && !ThreadsTerminated()) {
        for (uint32_t board = 0; board < TvnWwnArray.size() && !ThreadsTerminated(); ++board) {
            const std::scoped_lock lock{m_Lock}; // callers get their turn between two boards
            if (!TvnWwnArray[board].initialized)
                setUpRecord(board, mappedName(board),
                            {"[InitializeProc] ", "[InitializeProc] New object (before resync)"});
        }

        const std::scoped_lock lock{m_Lock};
        m_Log.comment("[InitializeProc] All objects (after resync.)");
        logRecords();
        m_bInitialzied = true;
    }
}

} // namespace rized
