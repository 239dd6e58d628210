// The checks before a name change, and handing it to the discovery thread.
#include "frame/wwn_checks.h"
#include "frame/wwn_text.h"
#include "wwn/manager.h"

namespace rized {
namespace {

constexpr ChangeResult kInProgress{RM_STATUS_ERROR_WWN_MGMT_IN_PROGRESS};
constexpr ChangeResult kNotSupported{RM_STATUS_ERROR_WWN_NOT_SUPPORTED};
constexpr ChangeResult kDuplicate{RM_STATUS_ERROR_WWN_DUPLICATE, RM_WWN_STATUS_DUPLICATE_CURRENT};

constexpr uint16_t withoutFlags(uint32_t type)
{
    return static_cast<uint16_t>(type);
}

RM_STATUS deliver(const ChangeResult& result, RM_WWN_STATUS& detail)
{
    detail = result.detail;
    return result.status;
}

} // namespace

RM_STATUS CTvnWWNMgmt::WWNMgmtChange(HBA_NAME port, const WwnPair& names, uint32_t type, RM_WWN_STATUS* detail)
{
    return withRecord(port, {detail}, [&](CTvnWWN& record) { return deliver(change(record, names, type), *detail); });
}

RM_STATUS CTvnWWNMgmt::WWNMgmtRestore(HBA_NAME port, uint32_t type, RM_WWN_STATUS* detail)
{
    return withRecord(port, {detail}, [&](CTvnWWN& record) -> RM_STATUS {
        *detail = RM_WWN_STATUS_NONE;
        m_Log.comment("Restore WWN. Time: " + todayDate());
        if (!record.available) {
            m_Log.entry("[WWNMgmtRestore] Returning RM_STATUS_ERROR_WWN_MGMT_NOT_AVAIL");
            return RM_STATUS_ERROR_WWN_MGMT_NOT_AVAIL;
        }

        const bool toFactory = withoutFlags(type) == RM_WWN_RESTORE_FACTORY;
        if (!toFactory && withoutFlags(type) != RM_WWN_RESTORE_NON_VOLATILE)
            return RM_STATUS_OK;

        if (!record.initialized) {
            const RM_STATUS status = record.FillObject(toFactory ? NameKind::Manufacturer : NameKind::NonVolatile);
            if (status != RM_STATUS_OK)
                return status;
        }
        const WwnPair names = toFactory ? record.original : record.nonVolatile;
        return deliver(change(record, names, RM_WWN_CHANGE_NON_VOLATILE | (type & RM_WWN_SKIP_CHECKS)), *detail);
    });
}

ChangeResult CTvnWWNMgmt::change(CTvnWWN& record, const WwnPair& names, uint32_t type)
{
    if (record.request)
        return answer(kInProgress,
                      "[WWNMgmtChange] Callback (change) in progress. Returning RM_STATUS_ERROR_WWN_MGMT_IN_PROGRESS");
    if (const auto result = std::exchange(record.result, std::nullopt)) {
        m_Log.entry("[WWNMgmtChange] Callback (change) DONE. rmStatus=%u .wwnStatus=%d", result->status,
                    result->detail);
        return *result;
    }
    if (GetPendingChangeCount() > 0)
        return answer(kInProgress, "[WWNMgmtChange] WWNMgmt is performing changes on other port(s). Returning  "
                                   "RM_STATUS_ERROR_WWN_MGMT_IN_PROGRESS.");
    if (!record.available)
        return answer({RM_STATUS_ERROR_WWN_MGMT_NOT_AVAIL},
                      "[WWNMgmtChange] Returning RM_STATUS_ERROR_WWN_MGMT_NOT_AVAIL");
    if (m_bReadOnly)
        return answer(kNotSupported, "[WWNMgmtChange] isReadOnly() TRUE. Returning RM_STATUS_ERROR_WWN_NOT_SUPPORTED");

    // The checks need the change that may wait for this board, which the state file could not tell when the record
    // was filled.
    if (record.unmerged)
        Resync(record);

    const ChangeRequest request{names, withoutFlags(type)};
    const ChangeResult verdict = checkRequest(record, request, (type & RM_WWN_SKIP_CHECKS) == 0);
    if (verdict.status != RM_STATUS_OK)
        return verdict;

    record.request = request;
    IncrementPendingChangeCount();
    m_DiscoveryThread.Signal();
    return kInProgress;
}

ChangeResult CTvnWWNMgmt::checkRequest(const CTvnWWN& record, const ChangeRequest& request, bool checkNames)
{
    // Names that could not be read are zeros, and a request for zeros is no restore.
    const bool toFactory = record.originalValid && request.names == record.original;
    const bool toNonVolatile = record.nonVolatileValid && request.names == record.nonVolatile;

    if (request.type == RM_WWN_CHANGE_VOLATILE) {
        if (record.pending == PendingChange::Volatile)
            return answer(kNotSupported, "[WWNMgmtChange] No volatile change allowed when volatile is pending. "
                                         "Returning RM_STATUS_ERROR_WWN_NOT_SUPPORTED");
        if (toFactory)
            return answer(
                {RM_STATUS_ERROR_WWN_NOT_SUPPORTED, RM_WWN_STATUS_EQUALS_FACTORY},
                "[WWNMgmtChange] Restore Defaults with Volatile flag. Returning RM_STATUS_ERROR_WWN_NOT_SUPPORTED");
        if (toNonVolatile)
            return answer({RM_STATUS_ERROR_WWN_NOT_SUPPORTED, RM_WWN_STATUS_EQUALS_NON_VOLATILE},
                          "[WWNMgmtChange] Restore NV with Volatile flag. Returning RM_STATUS_ERROR_WWN_NOT_SUPPORTED");
        if (!record.volatileSupported)
            return answer(kNotSupported, "[WWNMgmtChange] Returning RM_STATUS_ERROR_WWN_NOT_SUPPORTED");
    } else if (toFactory || (toNonVolatile && request.names != record.current)) {
        // A restore: the names are the port's own, and need no checking.
        if (!m_bInitialzied)
            return answer(kInProgress,
                          "[WWNMgmtChange(Restore)] m_bInitialzied == TVN_FALSE. RM_STATUS_ERROR_WWN_MGMT_IN_PROGRESS");
        return {};
    }

    if (!checkNames)
        return {};
    const ChangeResult san = checkSan(record, request.names);
    return san.status != RM_STATUS_OK ? san : ValidateWWN(record, request.names);
}

// Each change needs a discovery pass of its own, which the caller waits for by polling.
ChangeResult CTvnWWNMgmt::checkSan(const CTvnWWN& record, const WwnPair& names)
{
    if (const auto discovered = std::exchange(m_Discovered, std::nullopt))
        return isInUseOnSan(*discovered, record.board, names, m_Log) ? kDuplicate : ChangeResult{};

    if (m_bDoingDiscovery)
        return answer(kInProgress,
                      "[WWNMgmtChange] Discovery in progress. Returning RM_STATUS_ERROR_WWN_MGMT_IN_PROGRESS");
    if (!m_bInitialzied)
        return answer(kInProgress, "[WWNMgmtChange] m_bInitialzied == TVN_FALSE. RM_STATUS_ERROR_WWN_MGMT_IN_PROGRESS");

    m_bDoingDiscovery = true;
    m_DiscoveryThread.Signal();
    return answer(kInProgress, "[WWNMgmtChange] Discovery not started. Starting Discovery. Returning "
                               "RM_STATUS_ERROR_WWN_MGMT_IN_PROGRESS");
}

ChangeResult CTvnWWNMgmt::ValidateWWN(const CTvnWWN& record, const WwnPair& names)
{
    if (ValidateWwn(names.wwpn) != RM_STATUS_OK || ValidateWwn(names.wwnn) != RM_STATUS_OK) {
        m_Log.entry("[ValidateWWN] ValidateWwn() FALSE on Board %u", record.board);
        m_Log.entry("[ValidateWWN] newPortName:  %s. newNodeName: %s", wwnText(names.wwpn).c_str(),
                    wwnText(names.wwnn).c_str());
        return {RM_STATUS_ERROR_ILLEGAL_WWN};
    }
    if (names.wwpn == names.wwnn) {
        m_Log.entry("[ValidateWWN] RM_WWN_STATUS_DUPLICATE_CURRENT on Board (newPortName == newNodeName)%u",
                    record.board);
        return {RM_STATUS_ERROR_WWN_NOT_VALID};
    }
    for (const CTvnWWN& other : TvnWwnArray) {
        if (other != record && other.CheckExisting(names.wwpn)) {
            m_Log.entry("[ValidateWWN] RM_STATUS_ERROR_WWN_DUPLICATE on Board %u with Board %u", record.board,
                        other.board);
            return kDuplicate;
        }
    }
    return {};
}

ChangeResult CTvnWWNMgmt::answer(ChangeResult result, const char* logLine)
{
    m_Log.entry("%s", logLine);
    return result;
}

} // namespace rized
