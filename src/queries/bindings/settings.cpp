// The driver's binding method, its automatic mapping, and the SCSI numbers that it accepts.
#include "queries/bindings/settings.h"

#include "access/identity.h"
#include "base/text.h"
#include "frame/board_map.h"
#include "queries/driver/conf_file.h"
#include "queries/driver/driver_type.h"

#include <algorithm>

namespace rized {
namespace {

constexpr std::string_view kAutomap = "automap";
constexpr std::string_view kBindMethod = "fcp-bind-method";

struct Method {
    uint32_t parameterValue;
    uint32_t capability;
};

constexpr Method kByPortName{2, HBA_CAN_BIND_TO_WWPN};
constexpr std::array kMethods{Method{1, HBA_CAN_BIND_TO_WWNN}, kByPortName, Method{3, HBA_CAN_BIND_TO_D_ID},
                              Method{4, RM_CAN_BIND_TO_ADDRESS}};

constexpr uint32_t kMaxWindowsTarget = 127;
constexpr uint32_t kMaxSolarisTarget = 511;
constexpr uint32_t kMaxLinuxTarget = 254;
constexpr uint32_t kMaxMiniportBus = 3;
constexpr uint32_t kMaxLargeMiniportBus = 7;

std::string declaration(const std::string& key, uint32_t value)
{
    return formatText("int %s = %u;\n", key.c_str(), value);
}

/// Returns whether both lines were there. Whatever follows the two is left alone.
bool declareSettings(Lines& lines, unsigned instance, std::optional<uint32_t> method, bool automap)
{
    const std::string methodKey = perAdapterKey(instance, kBindMethod);
    const std::string automapKey = perAdapterKey(instance, kAutomap);
    bool methodSeen = false;
    bool automapSeen = false;
    for (std::string& line : lines) {
        if (keyOf(line) == methodKey) {
            methodSeen = true;
            if (method)
                line = declaration(methodKey, *method);
        } else if (keyOf(line) == automapKey) {
            automapSeen = true;
            line = declaration(automapKey, automap ? 1 : 0);
        }
        if (methodSeen && automapSeen)
            return true;
    }
    return false;
}

} // namespace

RM_STATUS GetCurrentBindingSupport(HBA_NAME port, uint32_t& support)
{
    support = 0;
    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_INVALID_HANDLE;
    if (IsTargetModeUsingBoardNum(board))
        return RM_STATUS_ERROR_TARGET_MODE;
    uint32_t type = 0;
    if (const RM_STATUS status = GetDriverType(port, type); status != RM_STATUS_OK || !isUnixDriver(type))
        return status;
    if (type == RM_DRIVER_SOLARIS_TVNFC)
        return RM_STATUS_ERROR_TARGET_MODE;

    // The driver tvrns need not have either parameter, and then binds by port name.
    const bool optional = type == RM_DRIVER_SOLARIS_TVRNS;
    uint32_t automap = 0;
    if (const RM_STATUS status = GetDriverParamValue(port, kAutomap, automap); status != RM_STATUS_OK && !optional)
        return status;
    uint32_t value = kByPortName.parameterValue;
    const RM_STATUS status = GetDriverParamValue(port, kBindMethod, value);
    if (status != RM_STATUS_OK && !(optional && status == RM_STATUS_ERROR_DP_INTERNAL))
        return status;

    const auto* const method = std::ranges::find(kMethods, value, &Method::parameterValue);
    support = (automap != 0 ? HBA_CAN_BIND_AUTOMAP : 0) | (method != kMethods.end() ? method->capability : 0);
    return RM_STATUS_OK;
}

RM_STATUS GetLinuxBindingSupport()
{
    return RM_STATUS_ERROR_NOT_SUPPORTED;
}

RM_STATUS SetLinuxBindingSupport(HBA_NAME port, uint32_t support)
{
    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_INVALID_HANDLE;
    std::optional<uint32_t> value;
    if (const uint32_t capability = support & ~uint32_t{HBA_CAN_BIND_AUTOMAP}; capability != 0) {
        const auto* const method = std::ranges::find(kMethods, capability, &Method::capability);
        if (method == kMethods.end())
            return RM_STATUS_ERROR_ARG;
        value = method->parameterValue;
    }

    const DriverFilesLock lock;
    const auto target = confFileTarget();
    Lines lines;
    if (!target || LinuxReadConfFile(lines) != RM_STATUS_OK)
        return RM_STATUS_ERROR;
    const bool complete = declareSettings(lines, driverInstance(board), value, (support & HBA_CAN_BIND_AUTOMAP) != 0);

    const std::string work = *target + ".tmp";
    const bool replaced =
        writeWorkFile(work, joinLines(lines), *target) && swapInWorkFile(*target, work, *target + ".old");
    return replaced && complete ? RM_STATUS_OK : RM_STATUS_ERROR;
}

RM_STATUS GetRangeValue(HBA_NAME port, std::span<uint32_t, RM_RANGE_WORDS> range)
{
    uint32_t type = 0;
    if (const RM_STATUS status = GetDriverType(port, type);
        status != RM_STATUS_OK || type > RM_DRIVER_VMWARE_MODPROBE_2)
        return status;

    std::ranges::fill(range, 0);
    if (isUnixDriver(type))
        range[RM_RANGE_MAX_TARGET] = isSolarisDriver(type) ? kMaxSolarisTarget : kMaxLinuxTarget;
    else
        range[RM_RANGE_MAX_TARGET] = kMaxWindowsTarget;

    if (isWindowsMiniport(type)) {
        const int board = TvnGetBoardNumber(port);
        const bool large = isOrvelaBlade(board) || IsOrvelaEnterprise(board) || IsIstrelmoorUsingBoardNum(board);
        range[RM_RANGE_MAX_BUS] = large ? kMaxLargeMiniportBus : kMaxMiniportBus;
    }
    return RM_STATUS_OK;
}

} // namespace rized
