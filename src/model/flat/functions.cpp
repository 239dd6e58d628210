// The exported lookups and attribute getters of converged functions.

#include "model/cna/attributes.h"
#include "model/cna/port_speed.h"
#include "model/convert.h"
#include "model/flat/forwarding.h"

#include <rized/model.h>

#include <algorithm>

using namespace rized;

namespace {

template <typename Key>
RM_STATUS GetPortDiscoConfigTags(Key key, uint32_t* adapterTag, uint32_t* portTag)
{
    if (anyNull({adapterTag, portTag}))
        return RM_STATUS_ERROR_ARG;
    return withManager([&](const CTvnCNAMgmt& manager) {
        const CnaPort* port = manager.GetCnaPort(key);
        if (port == nullptr)
            return RM_STATUS_ERROR_NOT_SUPPORTED;
        *adapterTag = port->place.adapter->GetHandle();
        *portTag = port->GetHandle();
        return RM_STATUS_OK;
    });
}

} // namespace

RM_STATUS TvnInitCNAMgmt(uint8_t recreate)
{
    return guarded([&] { return gMainFeatureList.InitCNAMgmt(recreate != 0) ? RM_STATUS_OK : RM_STATUS_ERROR; });
}

RM_STATUS TvnGetCNABoardCount(uint32_t* count)
{
    if (count == nullptr)
        return RM_STATUS_ERROR_ARG;
    *count = 0;
    return withManager([&](const CTvnCNAMgmt& manager) {
        if (!manager.IsInit())
            return RM_STATUS_ERROR;
        if (CTvnCNAMgmt::IsQUNARunning())
            *count = manager.GetiSCSICount() + manager.GetNICCount();
        return RM_STATUS_OK;
    });
}

bool TvnIsQunaRunning()
{
    return guardedOr(false, [] { return gMainFeatureList.GetCNAMgmt() != nullptr && CTvnCNAMgmt::IsQUNARunning(); });
}

RM_STATUS TvnGetCNABoardNum(HBA_NAME name, uint32_t* board)
{
    if (board == nullptr)
        return RM_STATUS_ERROR_ARG;
    return withManager([&](const CTvnCNAMgmt& manager) { return manager.GetBoardNum(name, *board); });
}

RM_STATUS TvnGetCNAHbaName(uint32_t board, HBA_NAME* name)
{
    if (name == nullptr)
        return RM_STATUS_ERROR_ARG;
    return withManager([&](const CTvnCNAMgmt& manager) { return manager.GetAddress(board, *name); });
}

RM_STATUS TvnGetCNATags(HBA_NAME name, uint32_t* adapterTag, uint32_t* functionTag, uint32_t* logicalTag,
                        uint32_t* index)
{
    // The logical HBA's tag and the index are needed for iSCSI only: the manager judges them.
    if (anyNull({adapterTag, functionTag}))
        return RM_STATUS_ERROR_ARG;
    return withManager([&](const CTvnCNAMgmt& manager) {
        return manager.GetTags(name, *adapterTag, *functionTag, logicalTag, index);
    });
}

RM_STATUS TvnGetCNAPortDiscoConfigTags(HBA_NAME name, uint32_t* adapterTag, uint32_t* portTag)
{
    return GetPortDiscoConfigTags(name, adapterTag, portTag);
}

RM_STATUS TvnGetCNAPortDiscoConfigTagsByBoardNum(uint32_t board, uint32_t* adapterTag, uint32_t* portTag)
{
    return GetPortDiscoConfigTags(board, adapterTag, portTag);
}

RM_STATUS TvnCNAGetFunctionsOnPort(HBA_NAME name, HBA_NAME* list, uint32_t* count)
{
    return withManager([&](const CTvnCNAMgmt& manager) {
        const CnaPort* port = manager.GetCnaPort(name);
        if (list == nullptr || count == nullptr || port == nullptr)
            return RM_STATUS_ERROR;
        const std::vector<CnaFunction*>& functions = port->place.functions;
        if (std::exchange(*count, functions.size()) < functions.size())
            return RM_STATUS_ERROR_MORE_DATA;
        std::ranges::transform(functions, list, [](const CnaFunction* function) { return function->place.name; });
        return RM_STATUS_OK;
    });
}

RM_STATUS TvnGetFcoeWwpn(HBA_NAME name, HBA_NAME* wwpn)
{
    if (wwpn == nullptr)
        return RM_STATUS_ERROR_ARG;
    const CnaFunction* function = convergedFunction(name);
    if (function == nullptr || function->place.adapter->fcoeFunctions().empty())
        return RM_STATUS_ERROR;
    *wwpn = function->place.adapter->fcoeFunctions().front()->place.name;
    return RM_STATUS_OK;
}

bool TvnIsWQ2(HBA_NAME name)
{
    return guardedOr(false, [&] {
        const CnaFunction* function = convergedFunction(name);
        return function != nullptr && isIstrelmoorBoardPhase1(function->properties()->ids.deviceId);
    });
}

RM_STATUS TvnRefreshCNAAttrs(HBA_NAME name, uint32_t scope)
{
    return withManager([&](CTvnCNAMgmt& manager) { return manager.RefreshCNAAttrs(name, scope); });
}

RM_STATUS TvnGetCNAAttrString(HBA_NAME name, uint32_t id, void* buffer, uint32_t length)
{
    return withManager([&](const CTvnCNAMgmt& manager) {
        return buffer != nullptr ? GetCNAAttrString(manager, name, id, callersRoom(buffer, length)) : RM_STATUS_ERROR;
    });
}

RM_STATUS TvnGetCNAAttrInt32(HBA_NAME name, uint32_t id, uint32_t* value)
{
    return withManager([&](const CTvnCNAMgmt& manager) {
        return value != nullptr ? GetCNAAttrInt32(manager, name, id, *value) : RM_STATUS_ERROR;
    });
}

RM_STATUS TvnGetCNAAttrInt64(HBA_NAME name, uint32_t id, uint64_t* value)
{
    return withManager([&](const CTvnCNAMgmt& manager) {
        return value != nullptr ? GetCNAAttrInt64(manager, name, id, *value) : RM_STATUS_ERROR;
    });
}

RM_STATUS TvnCNAGetPortSpeed(HBA_NAME name, char* text, uint32_t id, const uint32_t* fcSpeed)
{
    return withManager([&](const CTvnCNAMgmt& manager) {
        if (text == nullptr)
            return RM_STATUS_ERROR;
        const CnaFunction* function = manager.GetCnaFunction(name);
        if (function == nullptr)
            return RM_STATUS_ERROR_NOT_SUPPORTED;

        const auto code = fcSpeed != nullptr ? std::optional{*fcSpeed} : std::nullopt;
        const std::optional<std::string> speed = GetPortSpeed(*function, id, code, manager.log());
        if (!speed)
            return RM_STATUS_ERROR_NOT_SUPPORTED;
        copyTextAnswer(callersRoom(text, RM_PORT_SPEED_TEXT_SIZE), *speed);
        return RM_STATUS_OK;
    });
}

RM_STATUS TvnCNAReadPCIRegisters(HBA_NAME name, void* buffer, uint32_t length)
{
    return withManager([&](const CTvnCNAMgmt& manager) {
        if (buffer == nullptr)
            return RM_STATUS_ERROR;
        const CnaFunction* function = manager.GetCnaFunction(name);
        return function != nullptr ? function->ReadPCIRegisters(callersRoom(buffer, length))
                                   : RM_STATUS_ERROR_NOT_SUPPORTED;
    });
}
