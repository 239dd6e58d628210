// Selecting, recoding and copying lists of driver parameters.
#include "queries/driver/parameter_list.h"

#include "frame/guarded.h"

#include <algorithm>
#include <mutex>

DriverParamEntry gDriverParamsBuf1[RM_MAX_DRIVER_PARAMS];

namespace rized {
namespace {

std::mutex gSharedListLock;

bool belongsTo(ListKind kind, uint16_t flags)
{
    const bool perPort = (flags & RM_DP_PER_PORT) != 0;
    const bool global = (flags & RM_DP_GLOBAL) != 0;
    const bool hidden = (flags & RM_DP_HIDDEN_ON_LINUX) != 0;
    if ((flags & RM_DP_EXPORTED) == 0)
        return false;

    switch (kind) {
    case ListKind::LinuxPort:
        return perPort && !hidden;
    case ListKind::LinuxGlobal:
        return global && !hidden;
    case ListKind::VMwareGlobal:
        return global || !perPort;
    case ListKind::SolarisPort:
        return perPort;
    case ListKind::SolarisGlobal:
        return global;
    }
    return false;
}

uint16_t activationForCallers(uint16_t code, bool solaris)
{
    switch (code) {
    case kAfterReboot:
        return solaris ? RM_DP_ACTIVATION_UNKNOWN : RM_DP_ACTIVATION_REBOOT;
    case kAtOnce:
        return RM_DP_ACTIVATION_AT_ONCE;
    case kAfterReload:
        return solaris ? RM_DP_ACTIVATION_DEFERRED : RM_DP_ACTIVATION_RELOAD;
    case kDeferred:
        return RM_DP_ACTIVATION_DEFERRED;
    default:
        return RM_DP_ACTIVATION_UNKNOWN;
    }
}

} // namespace

RM_STATUS selectParameters(HBA_NAME port, ListKind kind, DriverParamList& list)
{
    list.clear();
    if (const RM_STATUS status = GetCfgParamUnix(port, list); status != RM_STATUS_OK)
        return status;

    const bool solaris = kind == ListKind::SolarisPort || kind == ListKind::SolarisGlobal;
    const bool perPort = kind == ListKind::LinuxPort || kind == ListKind::SolarisPort;
    std::erase_if(list, [&](const DriverParamEntry& entry) { return !belongsTo(kind, entry.exp); });
    for (DriverParamEntry& entry : list) {
        entry.dyn = activationForCallers(entry.dyn, solaris);
        if (!perPort)
            entry.cur = entry.def;
    }
    return RM_STATUS_OK;
}

void publishParameters(const DriverParamList& list)
{
    const std::scoped_lock lock{gSharedListLock};
    CopyDriverParams(gDriverParamsBuf1, list);
}

void CopyDriverParams(std::span<DriverParamEntry> destination, const DriverParamList& list)
{
    std::ranges::copy(list, destination.first(list.size()).begin());
}

} // namespace rized

using namespace rized;

void ConvertDriverParamsToGeneralFormat(DriverParamEntry* destination, const ShortDriverParamEntry* source,
                                        uint32_t count)
{
    if (anyNull({destination, source}))
        return;
    for (uint32_t i = 0; i < count; ++i)
        copyParameter(destination[i], source[i]);
}

void SwapDriverParams(DriverParamEntry* destination, const DriverParamEntry* source, uint32_t count)
{
    if (anyNull({destination, source}))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        DriverParamEntry entry = source[i];
        for (uint32_t* number : {&entry.low, &entry.high, &entry.def, &entry.cur})
            *number = byteSwap(*number);
        entry.exp = byteSwap(entry.exp);
        entry.dyn = byteSwap(entry.dyn);
        destination[i] = entry;
    }
}
