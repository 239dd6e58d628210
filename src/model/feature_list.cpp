// Building the model once the boards are known, finding a board's record, and answering capability questions; a Fibre
// Channel port's answers are worked out once and kept in its record.
#include "model/feature_list.h"

#include "base/scope_exit.h"
#include "base/text.h"
#include "frame/board_map.h"
#include "frame/debug_log_file.h"
#include "frame/hba_name.h"
#include "frame/host_config.h"
#include "frame/operating_system.h"
#include "frame/secure_mode.h"
#include "model/cna/capabilities.h"
#include "model/cna/manager.h"
#include "model/fc/capability_rules.h"
#include "model/tag_names.h"

#include <algorithm>

namespace rized {

CTvnFeatureList gMainFeatureList;

namespace {

std::string installedFile(std::string_view name)
{
    return std::string{kInstallDir}.append(name);
}

bool is_Sriov_SupportedByOs()
{
    const std::string system = CRM_GetOsVersionStr();
    if (contains(system, "SL11") || contains(system, "RH6"))
        return true;
    return contains(system, "VMware") && (contains(system, "5.1.") || contains(system, "5.5."));
}

void logAnswers(const HBAFeatureLogFile& log, const HbaPort& port, bool cached, ByteView list)
{
    if (!log.isLogValid())
        return;
    std::string lines = logText("[GetHbaFeatureList] ", cached ? "Cached. " : "", "Board ", port.m_BoardNum);
    for (HbaFeatureTag tag = 0; tag < list.size(); ++tag) {
        if (isNamedTag(tag))
            lines += logText("\ntag[", ConvertTagToString(tag), ":", tag, "]:", InHex{list[tag]});
    }
    log.entry(lines);
}

} // namespace

CTvnFeatureList::CTvnFeatureList()
{
    if (debugLogsWanted())
        m_LogFile.open(installedFile("featuremgmt.log"), "HBA Feature Management");
}

CTvnFeatureList::~CTvnFeatureList()
{
    manager_ = nullptr;
    m_bInit = false;
}

// The boards are examined only once, so a question that comes before start-up has found them must not be what does it.
void CTvnFeatureList::buildIfBoardsAreKnown()
{
    if (m_bInit)
        return;
    if (isBoardMapBuilt())
        InitFeatureList();
    else
        readHostProperties();
}

void CTvnFeatureList::InitFeatureList()
{
    if (builder_.load() != std::thread::id{})
        m_LogFile.comment(
            "[InitFeatureList]***Someone else is calling this routine !!! Return now & let the other thread finish. ");
    if (isBuilder())
        return; // reading a board's VPD asks questions too

    const std::scoped_lock lock{m_Lock};
    if (m_bInit)
        return;
    builder_ = std::this_thread::get_id();
    const ScopeExit done{[this] { builder_ = std::thread::id{}; }};

    readPorts();
    readHostProperties();
    m_HbaAdapters = InitHBAMgmt(m_HbaPorts);
    m_bInit = true;
}

void CTvnFeatureList::readPorts()
{
    // Running out of memory may have cut an earlier attempt short.
    m_HbaPorts.clear();
    portsByName_.clear();
    m_PortsByBoard.clear();

    const uint32_t boardCount = TvnGetTavrinBoardCount();
    m_LogFile.comment("[InitFeatureList]m_bInit: false. m_AdapterCount = ", boardCount);
    std::vector<NqdBoardRow> rows(NQD_MAX_BOARDS);
    const uint32_t rowCount = NQD_InitDiagEnv(rows.data(), NQD_MAX_BOARDS);
    m_LogFile.comment("[InitFeatureList]NQD_InitDiagEnv returned: ", rowCount);

    for (uint32_t board = 0; board < boardCount; ++board) {
        m_PortsByBoard.push_back(readHbaPort(board, board < rowCount ? &rows[board] : nullptr, m_LogFile));
        m_HbaPorts.push_back(m_PortsByBoard.back().get());
        portsByName_.emplace(nameKey(m_HbaPorts.back()->m_HbaName), m_HbaPorts.back());
        m_LogFile.entry(*m_HbaPorts.back());
    }
    std::ranges::stable_sort(m_HbaPorts, {}, &HbaPort::m_SortKey);
    m_LogFile.comment("[InitFeatureList]Done Port initialization.");
}

void CTvnFeatureList::readHostProperties()
{
    m_SriovSupportedByOs = is_Sriov_SupportedByOs();
    m_SecureMgmtEnabled = getSecureEnabled();
}

bool CTvnFeatureList::InitCNAMgmt(bool recreate)
{
    const std::scoped_lock lock{managerLock_};
    if (m_CnaMgmt == nullptr || recreate) {
        // The old manager has to close the management library before the new one opens it.
        manager_ = nullptr;
        m_CnaMgmt.reset();

        InitFeatureList();
        for (HbaPort* port : m_HbaPorts)
            port->m_FCoEMapped = false;
        m_CnaMgmt = std::make_unique<CTvnCNAMgmt>(m_HbaPorts, installedFile("cnaboardmgmt.log"));
        manager_ = m_CnaMgmt.get();
    }
    return m_CnaMgmt->IsInit();
}

const HbaPort* CTvnFeatureList::GetHbaPortObject(HBA_NAME name) const
{
    if (!recordsAreVisible())
        return nullptr;
    const auto port = portsByName_.find(nameKey(name));
    return port != portsByName_.end() ? port->second : nullptr;
}

const HbaPort* CTvnFeatureList::GetHbaPortObject(uint32_t board) const
{
    return recordsAreVisible() && board < m_PortsByBoard.size() ? m_PortsByBoard[board].get() : nullptr;
}

CTvnCNAMgmt* CTvnFeatureList::managerFor(const HbaPort* port) const
{
    CTvnCNAMgmt* manager = manager_;
    const bool isConverged = port == nullptr || port->isFcoe();
    return isConverged && manager != nullptr && manager->IsInit() ? manager : nullptr;
}

FeatureAnswers CTvnFeatureList::answersOf(const HbaPort& port)
{
    if (port.m_IsInit)
        return port.m_FeatureCache;

    FeatureAnswers answers = workOutAnswers(port);
    answers[RM_FEATURE_OS_SUPPORTS_SRIOV] = m_SriovSupportedByOs ? 1 : 0;
    answers[RM_FEATURE_SECURE_MGMT] = m_SecureMgmtEnabled ? 1 : 0;

    const std::scoped_lock lock{cacheLock_};
    if (m_bInit && !port.m_IsInit) {
        port.m_FeatureCache = answers;
        port.m_IsInit = true;
    }
    return answers;
}

RM_STATUS CTvnFeatureList::GetHbaFeature(HBA_NAME name, HbaFeatureTag tag, uint32_t& value)
{
    if (tag >= RM_FEATURE_TAG_COUNT)
        return RM_STATUS_ERROR_ARG;
    buildIfBoardsAreKnown();

    const auto answer = [&value](bool yes) {
        value = yes ? 1 : 0;
        return RM_STATUS_OK;
    };
    if (tag == RM_FEATURE_OS_SUPPORTS_SRIOV)
        return answer(m_SriovSupportedByOs);
    if (tag == RM_FEATURE_SECURE_MGMT)
        return answer(m_SecureMgmtEnabled);
    if (tag == RM_FEATURE_BRISKO_CNA)
        return answer(is_Brisko_CNA(name));

    const HbaPort* port = GetHbaPortObject(name);
    if (CTvnCNAMgmt* manager = managerFor(port))
        return GetCNAFeature(*manager, name, tag, value);
    if (port == nullptr)
        return RM_STATUS_ERROR;

    const bool cached = port->m_IsInit;
    if (cached) {
        value = port->m_FeatureCache[tag];
    } else {
        const FeatureAnswers answers = answersOf(*port);
        logAnswers(m_LogFile, *port, cached, answers);
        value = answers[tag];
    }
    if (m_LogFile.isLogValid())
        m_LogFile.entry("[GetHbaFeature] ", cached ? "Cached. " : "", "Board ", port->m_BoardNum, "\ntag[",
                        ConvertTagToString(tag), ":", tag, "]:", value);
    return RM_STATUS_OK;
}

RM_STATUS CTvnFeatureList::GetHbaFeatureList(HBA_NAME name, ByteSpan list)
{
    if (list.size() > RM_FEATURE_TAG_COUNT)
        return RM_STATUS_ERROR_ARG;
    buildIfBoardsAreKnown();

    const HbaPort* port = GetHbaPortObject(name);
    if (CTvnCNAMgmt* manager = managerFor(port))
        return GetCNAFeatureList(*manager, name, list);
    if (port == nullptr)
        return RM_STATUS_ERROR;

    const bool cached = port->m_IsInit;
    copyBytes(list, answersOf(*port));
    logAnswers(m_LogFile, *port, cached, list);
    return RM_STATUS_OK;
}

bool is_Brisko_CNA(HBA_NAME name)
{
    if (const CTvnCNAMgmt* manager = gMainFeatureList.GetCNAMgmt()) {
        if (const CnaAdapter* adapter = manager->GetCnaAdapter(name))
            return adapter->isBrisko();
    }
    const HbaPort* port = gMainFeatureList.GetHbaPortObject(name);
    return port != nullptr && port->m_PortType == HbaPortType::BriskoFcoe;
}

} // namespace rized
