// The names under which the operating system knows LUNs and targets.
#include "queries/luns/device_names.h"

#include "base/clock.h"
#include "base/file.h"
#include "base/text.h"
#include "frame/hba_name.h"
#include "frame/open_adapter.h"
#include "queries/driver/driver_type.h"
#include "queries/work_list.h"

#include <mutex>

namespace rized {
namespace {

constexpr auto kCacheLifetime = 300s;
constexpr uint32_t kFirstMappingRoom = 32;
constexpr size_t kMaxNameLength = 255;

struct CachedName {
    HBA_NAME target;
    uint64_t fcpLun;
    std::string name;
};

/// The mapping of the port that was asked about last.
struct NameCache {
    std::mutex lock;
    HBA_NAME port{};
    clock::Instant filled;
    std::vector<CachedName> entries;
};

NameCache CachedNames;

bool mappingHasNames(uint32_t type)
{
    return isWindowsMiniport(type) || usesModuleOptions(type) || type == RM_DRIVER_SOLARIS_TVFC ||
           type == RM_DRIVER_SOLARIS_TVRNS;
}

RM_STATUS readNames(HBA_NAME port, std::vector<CachedName>& names)
{
    const OpenAdapter adapter{port};
    if (!adapter)
        return RM_STATUS_ERROR_ILLEGAL_WWN;
    uint32_t type = 0;
    if (const RM_STATUS status = GetDriverType(port, type); status != RM_STATUS_OK || !mappingHasNames(type))
        return status;

    WorkList<HBA_FCPTARGETMAPPING> mapping{kFirstMappingRoom};
    HBA_STATUS status = HBA_GetFcpTargetMapping(adapter.handle(), mapping.get());
    if (status == HBA_STATUS_ERROR_MORE_DATA) {
        mapping = WorkList<HBA_FCPTARGETMAPPING>{mapping.count()};
        status = HBA_GetFcpTargetMapping(adapter.handle(), mapping.get());
    }
    if (status != HBA_STATUS_OK)
        return RM_STATUS_ERROR;

    for (const HBA_FCPSCSIENTRY& entry : mapping.entries()) {
        names.push_back({toName(entry.FcpId.PortWWN), static_cast<uint64_t>(entry.FcpId.FcpLun),
                         std::string{fieldText(entry.ScsiId.OSDeviceName).substr(0, kMaxNameLength)}});
    }
    return RM_STATUS_OK;
}

RM_STATUS getCachedOsDeviceName(const Lun& lun, std::string& name, bool force)
{
    const std::scoped_lock lock{CachedNames.lock};
    const clock::Instant now = clock::now();
    if (force || CachedNames.entries.empty() || CachedNames.port != lun.port ||
        now - CachedNames.filled > kCacheLifetime) {
        CachedNames.entries.clear();
        std::vector<CachedName> names;
        if (const RM_STATUS status = readNames(lun.port, names); status != RM_STATUS_OK)
            return status;
        CachedNames.entries = std::move(names);
        CachedNames.port = lun.port;
        CachedNames.filled = now;
    }

    for (const CachedName& entry : CachedNames.entries) {
        if (entry.fcpLun == lun.fcpLun && entry.target == lun.target) {
            name = entry.name;
            return RM_STATUS_OK;
        }
    }
    return RM_STATUS_ERROR_WWN_NOT_FOUND;
}

} // namespace

RM_STATUS getOSDeviceName(const Lun& lun, std::string& name)
{
    name.clear();
    const RM_STATUS status = getCachedOsDeviceName(lun, name, /*force=*/false);
    return status == RM_STATUS_ERROR_WWN_NOT_FOUND ? getCachedOsDeviceName(lun, name, /*force=*/true) : status;
}

std::optional<std::string> getSysfsTargetOSDeviceName(int host, int channel, int target)
{
    constexpr const char* kRemotePorts = "/sys/class/fc_remote_ports/";

    for (const std::string& entry : listDirectory(kRemotePorts).value_or(std::vector<std::string>{})) {
        if (entry.starts_with("rport") &&
            fileExists(formatText("%s%s/device/target%d:%d:%d", kRemotePorts, entry.c_str(), host, channel, target)))
            return entry;
    }
    return std::nullopt;
}

} // namespace rized
