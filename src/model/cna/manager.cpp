// Opening the management library, building the adapters, finding a function by name or board, and refreshing the
// properties that have grown old.
#include "model/cna/manager.h"

#include "base/clock.h"
#include "cnatree/core.h"
#include "cnatree/enumerators.h"
#include "frame/guarded.h"
#include "model/quna_version.h"

#include <rized/model.h>
#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

constexpr std::time_t kCacheSeconds = 3;

// It outlives a manager, so that a daemon which has stopped since is still reported.
std::mutex gVersionMutex;
std::string QunaServiceVersion;

RM_STATUS refreshForDiscovery(CnaFunction& function)
{
    if (const RM_STATUS status = function.place.adapter->GetProps(); status != RM_STATUS_OK)
        return status;
    if (function.place.port == nullptr)
        return RM_STATUS_ERROR;
    if (const RM_STATUS status = function.place.port->GetProps(); status != RM_STATUS_OK)
        return status;
    return function.GetProps(PropertyRead::Discovery);
}

bool GetAdapterAttrs(const CnaFunction& function)
{
    return function.place.adapter->GetProps() == RM_STATUS_OK;
}

bool GetPhysicalAttrs(CnaFunction& function)
{
    if (function.place.port != nullptr)
        function.place.port->GetProps();
    return function.GetProps(PropertyRead::Full) == RM_STATUS_OK;
}

/// The logical HBA of an iSCSI function that has this name or board number. The registry found the function by it.
template <typename Key>
const iSCSILogicalHBA& logicalHbaOf(const iSCSI& function, Key iSCSILogicalHBA::*field, Key key)
{
    return *std::ranges::find(function.logicalHbas, key, field);
}

} // namespace

std::string Feature_GetQunaVersion()
{
    const std::scoped_lock lock{gVersionMutex};
    return QunaServiceVersion;
}

bool CTvnCNAMgmt::Connection::open()
{
    log_.entry("Calling MAL_QUNA_Init(). Time: ", todayDate());
    std::string serviceVersion;
    std::string hierarchyVersion;
    if (const RM_STATUS status = MAL_QUNA_Init(serviceVersion, hierarchyVersion); status != RM_STATUS_OK) {
        log_.entry("[InitWavebreakerMgmt]MAL_QUNA_Init failed. Error= ", status, "\n");
        log_.entry("MAL_QUNA_Init() failed. Time: ", todayDate());
        return false;
    }
    m_bQunaInit = true;
    log_.entry("MAL_QUNA_Init() returned OK. Time: ", todayDate());

    const std::scoped_lock lock{gVersionMutex};
    QunaServiceVersion = std::move(serviceVersion);
    return true;
}

CTvnCNAMgmt::Connection::~Connection()
{
    if (!m_bQunaInit)
        return;
    guardedVoid([this] {
        const RM_STATUS status = MAL_QUNA_Exit();
        log_.entry("[~CTvnCNAMgmt] MAL_QUNA_Exit. rmStatus=", status, " . Time: ", todayDate());
    });
}

CTvnCNAMgmt::CTvnCNAMgmt(std::span<HbaPort* const> boards, const std::string& logPath)
{
    m_LogFile.open(logPath, "CNA Board Management");
    InitWavebreakerMgmt();
    for (const auto& adapter : m_CnaAdapters) {
        adapter->Init(registry_, boards);
        m_NICCount += adapter->nicFunctions().size();
        m_iSCSICount += adapter->logicalHbaCount();
        m_FCoECount += adapter->fcoeFunctions().size();
    }
    AdapterBase::groupByAsic(m_CnaAdapters);
    WriteDebug(boards);
}

void CTvnCNAMgmt::InitWavebreakerMgmt()
{
    if (!connection_.open())
        return;

    std::vector<QunaTag> tags;
    if (const RM_STATUS status = MAL_EnumerateWavebreakers(tags); status != RM_STATUS_OK) {
        m_LogFile.entry("[InitWavebreakerMgmt]MAL_EnumerateWavebreakers failed. Error= ", status, "\n");
        return;
    }
    m_LogFile.entry("[InitWavebreakerMgmt]MAL_EnumerateWavebreakers OK. Number of Wavebreakers=  ", tags.size(), "\n");

    for (const QunaTag tag : tags) {
        auto adapter = std::make_unique<CnaAdapter>(tag, m_LogFile);
        if (const RM_STATUS status = adapter->GetProps(); status == RM_STATUS_OK)
            m_CnaAdapters.push_back(std::move(adapter));
        else
            m_LogFile.entry("[InitWavebreakerMgmt]GetWaveProps failed. Error= ", status, "\n .WaveTag= 0x", InHex{tag},
                            "\n");
    }
    m_bCnaInit = true;
    m_LogFile.entry("[InitWavebreakerMgmt] ***DONE***. Time: ", todayDate());
}

bool CTvnCNAMgmt::IsQUNARunning()
{
    std::vector<uint32_t> controllers;
    return MAL_get_valid_instances(kRootTag, "Wavebreaker", controllers) == RM_STATUS_OK;
}

RM_STATUS CTvnCNAMgmt::GetBoardNum(HBA_NAME name, uint32_t& board) const
{
    const CnaFunction* function = GetCnaFunction(name);
    if (function == nullptr)
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    const auto* iscsi = dynamic_cast<const iSCSI*>(function);
    board = iscsi != nullptr ? logicalHbaOf(*iscsi, &iSCSILogicalHBA::name, name).board : function->place.board;
    return RM_STATUS_OK;
}

RM_STATUS CTvnCNAMgmt::GetAddress(uint32_t board, HBA_NAME& name) const
{
    const CnaFunction* function = GetCnaFunction(board);
    if (function == nullptr)
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    const auto* iscsi = dynamic_cast<const iSCSI*>(function);
    name = iscsi != nullptr ? logicalHbaOf(*iscsi, &iSCSILogicalHBA::board, board).name : function->place.name;
    return RM_STATUS_OK;
}

RM_STATUS CTvnCNAMgmt::GetTags(HBA_NAME name, QunaTag& adapterTag, QunaTag& functionTag, QunaTag* logicalTag,
                               uint32_t* index) const
{
    constexpr uint32_t kIndexLimit = 16;

    const CnaFunction* function = GetCnaFunction(name);
    if (function == nullptr)
        return RM_STATUS_ERROR;
    if (function->GetCNAType() == RM_PROTOCOL_FCOE)
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    adapterTag = function->place.adapter->GetHandle();
    functionTag = function->GetHandle();

    const auto* iscsi = dynamic_cast<const iSCSI*>(function);
    if (iscsi == nullptr)
        return RM_STATUS_OK;
    if (logicalTag == nullptr)
        return RM_STATUS_ERROR;
    if (name != iscsi->place.name) {
        *logicalTag = logicalHbaOf(*iscsi, &iSCSILogicalHBA::name, name).tag;
        return RM_STATUS_OK;
    }

    if (index == nullptr)
        return RM_STATUS_ERROR;
    const uint32_t wanted = std::exchange(*index, iscsi->logicalHbas.size());
    if (wanted >= kIndexLimit || wanted >= iscsi->logicalHbas.size())
        return RM_STATUS_ERROR_ILLEGAL_INDEX;
    *logicalTag = iscsi->logicalHbas[wanted].tag;
    return RM_STATUS_OK;
}

RM_STATUS CTvnCNAMgmt::RefreshCNAAttrs(HBA_NAME name, uint32_t scope)
{
    CnaFunction* function = GetCnaFunction(name);
    if (function == nullptr)
        return RM_STATUS_ERROR;

    if (scope == RM_REFRESH_LINK && function->place.port != nullptr) {
        function->place.port->UpdatePhysicalLinkStatus();
        return function->UpdateLogicalLinkStatus();
    }
    if (scope == RM_REFRESH_DISCOVERY)
        return refreshForDiscovery(*function);
    if (!isDueForRefresh(*function))
        return RM_STATUS_OK;

    const bool adapterRead = (scope == RM_REFRESH_ADAPTER || scope == RM_REFRESH_ALL) && GetAdapterAttrs(*function);
    const bool functionRead = (scope == RM_REFRESH_PHYSICAL || scope == RM_REFRESH_ALL) && GetPhysicalAttrs(*function);
    if (!adapterRead && !functionRead)
        return RM_STATUS_ERROR;

    const std::scoped_lock lock{m_Lock};
    refreshTimes_[function] = clock::wallSeconds();
    return RM_STATUS_OK;
}

bool CTvnCNAMgmt::isDueForRefresh(const CnaFunction& function)
{
    const std::scoped_lock lock{m_Lock};
    if (std::exchange(m_bForceRefresh, false))
        return true;
    const auto refreshed = refreshTimes_.find(&function);
    if (refreshed == refreshTimes_.end())
        return true;

    // A negative age means that the clock was set back, and says nothing about the cache.
    const std::time_t age = clock::wallSeconds() - refreshed->second;
    return age < 0 || age >= kCacheSeconds;
}

void CTvnCNAMgmt::forceNextRefresh()
{
    const std::scoped_lock lock{m_Lock};
    m_bForceRefresh = true;
}

bool CTvnCNAMgmt::isLinkUpOnAnySiblingPortFuncs(const CnaPort& port) const
{
    for (const CnaFunction* sibling : port.place.functions) {
        CnaFunction* function = GetCnaFunction(sibling->place.name);
        if (function == nullptr)
            return false;
        if (function->isLinkUp())
            return true;
    }
    return false;
}

} // namespace rized
