// Reading and changing parameters in /etc/tvfc.conf.
#include "queries/driver/conf_file.h"

#include "base/file.h"
#include "frame/board_map.h"
#include "queries/driver/assignment.h"
#include "queries/driver/parameter_list.h"

#include <algorithm>
#include <filesystem>

namespace rized {
namespace {

constexpr std::string_view kDriverName = "tvfc";
constexpr mode_t kFileMode = 0644;

std::string keySuffix(std::string_view name)
{
    std::string suffix = '_' + std::string{name};
    std::ranges::replace(suffix, '-', '_');
    return suffix;
}

/// A new value is written the way that the global line is.
Radix radixOfLine(std::string_view line)
{
    return contains(line, kHexPrefix) ? Radix::Hexadecimal : Radix::Decimal;
}

/// The last global line that holds a number counts.
uint32_t globalValue(const Lines& lines, const DriverParamEntry& parameter)
{
    const std::string key = globalKey(parameter.name);
    uint32_t value = parameter.def;
    for (const std::string& line : lines) {
        if (keyOf(line) == key)
            value = assignedValue(line).value_or(value);
    }
    return value;
}

RM_STATUS LinuxWriteConfFile(const Lines& lines)
{
    const auto target = confFileTarget();
    if (!target)
        return RM_STATUS_ERROR_DP_CONF_WRITE;
    const auto old = readTextFile(kConfFile);
    if (!old)
        return RM_STATUS_ERROR_DP_CONF_OPEN;

    const std::string content = joinLines(lines);
    if (!writeWorkFile(*target + ".old", *old, *target) ||
        !replaceFile(*target, bytesOf(std::string_view{content}), kFileMode))
        return RM_STATUS_ERROR_DP_CONF_WRITE;
    return RM_STATUS_OK;
}

/// Returns whether the new value holds afterwards.
bool setGlobalValue(Lines& lines, const ParameterChange& change)
{
    const std::string key = globalKey(change.parameter.name);
    const std::string suffix = keySuffix(change.parameter.name);
    bool stored = false;
    for (std::string& line : lines) {
        if (keyOf(line) == key) {
            line = withValue(line, ' ' + valueText(change.value(), radixOfLine(line)));
            stored = true;
        } else if (isPerAdapterKey(keyOf(line), kDriverName, suffix)) {
            line = withValue(line, " -1");
        }
    }
    return stored || change.restoresDefault();
}

/// Likewise.
bool setAdapterValue(Lines& lines, const ParameterChange& change, unsigned instance)
{
    const std::string global = globalKey(change.parameter.name);
    const std::string own = perAdapterKey(instance, change.parameter.name);
    Radix radix = Radix::Decimal;
    bool stored = false;
    for (std::string& line : lines) {
        if (keyOf(line) == global) {
            radix = radixOfLine(line);
        } else if (keyOf(line) == own) {
            line = withValue(line, ' ' + valueText(change.value(), radix));
            stored = true;
        }
    }
    return stored || change.value() == globalValue(lines, change.parameter);
}

template <typename Edit>
RM_STATUS changeFile(HBA_NAME port, std::string_view assignment, Edit edit)
{
    ParameterChange change;
    if (const RM_STATUS status = preparePermanentChange(port, assignment, change); status != RM_STATUS_OK)
        return status;

    const DriverFilesLock lock;
    Lines lines;
    if (const RM_STATUS status = LinuxReadConfFile(lines); status != RM_STATUS_OK)
        return status;
    return edit(lines, change) ? LinuxWriteConfFile(lines) : RM_STATUS_ERROR_DP_CONF_WRITE;
}

} // namespace

std::string globalKey(std::string_view name)
{
    return std::string{kDriverName} + keySuffix(name);
}

std::string perAdapterKey(unsigned instance, std::string_view name)
{
    return std::string{kDriverName} + std::to_string(instance) + keySuffix(name);
}

std::optional<std::string> confFileTarget()
{
    const std::filesystem::path link{kConfFile};
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(link, error);
    if (error)
        return std::nullopt;
    return link.parent_path() / target; // an absolute target stands as it is
}

RM_STATUS LinuxReadConfFile(Lines& lines)
{
    auto read = readLines(kConfFile);
    if (!read)
        return RM_STATUS_ERROR_DP_CONF_OPEN;
    lines = std::move(*read);
    return RM_STATUS_OK;
}

RM_STATUS GetDriverParamsGlobalLinuxV1(HBA_NAME port, DriverParamList& list)
{
    if (const RM_STATUS status = selectParameters(port, ListKind::LinuxGlobal, list); status != RM_STATUS_OK)
        return status;
    if (Lines lines; LinuxReadConfFile(lines) == RM_STATUS_OK) {
        for (DriverParamEntry& entry : list)
            entry.cur = globalValue(lines, entry);
    }
    return RM_STATUS_OK;
}

RM_STATUS SdpLinuxPermGlobalV1(HBA_NAME port, std::string_view assignment)
{
    return changeFile(port, assignment, setGlobalValue);
}

RM_STATUS SdpLinuxPermSpecific(HBA_NAME port, std::string_view assignment)
{
    // The driver's list was read through the port's board, so by then it is known to have one.
    return changeFile(port, assignment, [&](Lines& lines, const ParameterChange& change) {
        return setAdapterValue(lines, change, driverInstance(TvnGetBoardNumber(port)));
    });
}

} // namespace rized
