// The exported tests and settings of converged ports and adapters.

#include "model/flat/settings.h"

#include "base/text.h"
#include "model/flat/forwarding.h"

#include <rized/model.h>

using namespace rized;

namespace {

constexpr RM_STATUS kUnsupported = RM_STATUS_ERROR_COMMAND_UNSUPPORTED;

/// For the tests and the beacon: `body(port)`, provided that the caller has given its pointers.
template <typename Body>
RM_STATUS onPhysicalPort(HBA_NAME name, bool pointersGiven, Body&& body)
{
    return withManager([&](const CTvnCNAMgmt& manager) -> RM_STATUS {
        if (!pointersGiven)
            return RM_STATUS_ERROR;
        const CnaPort* port = manager.GetCnaPort(name);
        return port != nullptr ? body(*port) : RM_STATUS_ERROR_NOT_SUPPORTED;
    });
}

/// For the personality: `body(adapter)`, provided that the caller has given its argument.
template <typename Body>
RM_STATUS onAdapter(HBA_NAME name, const void* argument, Body&& body)
{
    return withManager(kUnsupported, [&](const CTvnCNAMgmt& manager) -> RM_STATUS {
        if (argument == nullptr)
            return RM_STATUS_ERROR_ARG;
        const CnaAdapter* adapter = manager.GetCnaAdapter(name);
        return adapter != nullptr ? body(*adapter) : RM_STATUS_ERROR;
    });
}

bool isIstrelmoorGeneration(const CnaPort& port)
{
    return port.place.adapter->generation() == CnaGeneration::Istrelmoor;
}

/// The throttle and VN-Tag went with the first generation. Null for any other, and for a name without a port.
const CnaPort* istrelmoorPort(const CTvnCNAMgmt& manager, HBA_NAME name)
{
    const CnaPort* port = manager.GetCnaPort(name);
    return port != nullptr && isIstrelmoorGeneration(*port) ? port : nullptr;
}

/// `body(port, function number)` for a NIC function on a port of the first generation.
template <typename Body>
RM_STATUS onVNTagFunction(HBA_NAME name, Body&& body)
{
    return withManager(kUnsupported, [&](const CTvnCNAMgmt& manager) {
        const CnaPort* port = istrelmoorPort(manager, name);
        const CnaFunction* function = manager.GetCnaFunction(name);
        if (port == nullptr || function->GetCNAType() != RM_PROTOCOL_NIC)
            return kUnsupported;
        return body(*port, function->properties()->FunctionNumber);
    });
}

} // namespace

RM_STATUS TvnCNABeaconing(HBA_NAME name, uint8_t operation, RM_BEACON_STATE* state)
{
    return onPhysicalPort(name, state != nullptr, [&](const CnaPort& port) {
        const RM_BEACON_STATE current = port.GetBeaconing();
        switch (operation) {
        case RM_BEACON_GET:
            *state = current;
            return RM_STATUS_OK;
        case RM_BEACON_SET:
            return current == RM_BEACON_STATE_UNKNOWN ? kUnsupported : port.SetBeaconing(*state);
        default:
            return RM_STATUS_ERROR_NOT_SUPPORTED;
        }
    });
}

RM_STATUS TvnCNALoopback(HBA_NAME name, RM_DIAG_TEST test, uint32_t cycles, uint32_t stopOnErrors, uint32_t infinite,
                         char* pattern, rm_diag_results* results)
{
    return onPhysicalPort(name, results != nullptr, [&](const CnaPort& port) {
        if (pattern == nullptr)
            return RM_STATUS_ERROR;
        return port.CNALoopback({test, cycles, stopOnErrors, infinite, std::span<char, 8>{pattern, 8}}, *results);
    });
}

RM_STATUS TvnCNAMDIOSelfTest(HBA_NAME name, rm_diag_results* results)
{
    return onPhysicalPort(name, results != nullptr,
                          [&](const CnaPort& port) { return port.CNAMDIOSelfTest(*results); });
}

RM_STATUS TvnCNATDRTest(HBA_NAME name, rm_diag_results* results, _RM_TDR_RESULTS* cable)
{
    return onPhysicalPort(name, results != nullptr && cable != nullptr,
                          [&](const CnaPort& port) { return port.CNATDRTest(*results, *cable); });
}

RM_STATUS TvnCNAGetPfcThrottle(HBA_NAME name, uint32_t* value)
{
    return withManager(kUnsupported, [&](const CTvnCNAMgmt& manager) {
        if (value == nullptr)
            return RM_STATUS_ERROR;
        const CnaPort* port = istrelmoorPort(manager, name);
        return port != nullptr ? port->GetTxThrottle(*value) : kUnsupported;
    });
}

RM_STATUS TvnCNASetPfcThrottle(HBA_NAME name, uint32_t value)
{
    return withManager(kUnsupported, [&](const CTvnCNAMgmt& manager) {
        const CnaPort* port = istrelmoorPort(manager, name);
        return port != nullptr ? port->SetTxThrottle(value) : kUnsupported;
    });
}

RM_STATUS TvnCNASetVNTagState(HBA_NAME /*name*/, uint32_t /*state*/)
{
    return kUnsupported;
}

RM_STATUS TvnCNASetVNTagConfigInfo(HBA_NAME name, const rmvntagconfigInfo* config)
{
    if (config == nullptr)
        return RM_STATUS_ERROR_ARG;
    return onVNTagFunction(name, [&](const CnaPort& port, uint32_t function) {
        const FileToRead file{std::string{rized::fieldText(config->FilePath)}, RM_STATUS_ERROR_OPENING_RESOURCE};
        return port.SetVNTagConfigInfo(*config, function, file);
    });
}

RM_STATUS rized::setVNTagConfigInfoFromFile(HBA_NAME name, const rmvntagconfigInfo& config, const FileToRead& file)
{
    return onVNTagFunction(
        name, [&](const CnaPort& port, uint32_t function) { return port.SetVNTagConfigInfo(config, function, file); });
}

RM_STATUS TvnCNASetPhyPortSpeed(HBA_NAME name, const char* speed, RM_PHY_SPEED_MODE mode, int cableLength)
{
    return withManager(kUnsupported, [&](const CTvnCNAMgmt& manager) {
        const CnaPort* port = manager.GetCnaPort(name);
        if (port == nullptr || isIstrelmoorGeneration(*port))
            return kUnsupported;
        return port->SetPhyPortSpeed(speed != nullptr ? speed : "", mode, cableLength);
    });
}

RM_STATUS TvnCNAGetAdapterPersonalityInfo(HBA_NAME name, RM_PersonalityInfo* info)
{
    return onAdapter(name, info, [&](const CnaAdapter& adapter) { return adapter.GetAdapterPersonalityInfo(*info); });
}

RM_STATUS TvnCNAChangeAdapterPersonality(HBA_NAME name, const char* personality)
{
    return onAdapter(name, personality,
                     [&](const CnaAdapter& adapter) { return adapter.ChangeAdapterPersonality(personality); });
}

RM_STATUS TvnCNAEraseConfig(HBA_NAME name, uint32_t scope, uint32_t /*reserved*/)
{
    return withManager(kUnsupported, [&](const CTvnCNAMgmt& manager) {
        const CnaFunction* function = manager.GetCnaFunction(name);
        if (function == nullptr)
            return kUnsupported;
        const CnaPort* port = function->place.port;
        switch (scope) {
        case RM_ERASE_SCOPE_ADAPTER:
            return port != nullptr ? port->place.adapter->EraseConfig() : RM_STATUS_ERROR;
        case RM_ERASE_SCOPE_PORT:
            return port != nullptr ? port->EraseConfig() : RM_STATUS_ERROR;
        case RM_ERASE_SCOPE_FUNCTION:
            return function->EraseConfig();
        default:
            return RM_STATUS_ERROR_ARG;
        }
    });
}

RM_STATUS TvnGetCNAEventLog(HBA_NAME name, _RM_CNA_EVENT_LOG* log)
{
    return withManager([&](const CTvnCNAMgmt& manager) {
        if (log == nullptr)
            return RM_STATUS_ERROR;
        const CnaAdapter* adapter = manager.GetCnaAdapter(name);
        return adapter != nullptr ? adapter->GetEventLogs(*log) : RM_STATUS_ERROR_NOT_SUPPORTED;
    });
}

RM_STATUS TvnClearCNAEventLog(HBA_NAME name)
{
    return withManager([&](const CTvnCNAMgmt& manager) {
        const CnaAdapter* adapter = manager.GetCnaAdapter(name);
        return adapter != nullptr ? adapter->ClearEventLogs() : RM_STATUS_ERROR_NOT_SUPPORTED;
    });
}

RM_STATUS TvnSetQunaDebugLevel(uint32_t level)
{
    return withManager(RM_STATUS_ERROR_HARDWARE_UNSUPPORTED,
                       [&](const CTvnCNAMgmt& /*manager*/) { return MAL_SetQunaDebugLevel(level); });
}
