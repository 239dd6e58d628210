// Listing and changing the parameters of the Solaris drivers.
//
// Solaris 10 has one file for each driver, under /kernel/drv. Later releases read that legacy file and then the main
// one under /etc/driver/drv, so a change also takes out of the legacy file whatever would compete with it.
#include "frame/board_map.h"
#include "frame/guarded.h"
#include "frame/operating_system.h"
#include "platform/nqd.h"
#include "queries/driver/assignment.h"
#include "queries/driver/dynamic_change.h"
#include "queries/driver/parameter_list.h"
#include "queries/driver/solaris_file.h"

#include <utility>

namespace rized {
namespace {

/// A property of the system that the driver's list does not have.
constexpr std::string_view kForceAttach = "ddi-forceattach";

struct SolarisDriver {
    uint32_t type = RM_DRIVER_SOLARIS_TVFC;
    std::string name = "tvfc";
};

std::optional<SolarisDriver> driverOfBoard(int board)
{
    NqdDriverInfo info{.drvInfoVer = NQD_DRIVER_INFO_V2};
    if (NQD_GetDrvInfo(board, &info) != NQD_OK)
        return std::nullopt;
    if (info.drvType == NQD_DRIVER_TYPE_SOLARIS)
        return SolarisDriver{RM_DRIVER_SOLARIS_TVRNS, std::string{fieldText(info.driverName)}};
    if (info.drvType == NQD_DRIVER_TYPE_COMSTAR)
        return SolarisDriver{RM_DRIVER_SOLARIS_TVNFC, std::string{fieldText(info.driverName)}};
    return SolarisDriver{};
}

RM_STATUS findDriver(HBA_NAME port, SolarisDriver& driver)
{
    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_INVALID_HANDLE;
    const auto found = driverOfBoard(board);
    if (!found)
        return RM_STATUS_ERROR;
    driver = *found;
    return RM_STATUS_OK;
}

/// The files of one driver, locked for as long as this lives.
struct DriverFiles {
    explicit DriverFiles(const SolarisDriver& driver) : main{driver.type, driver.name + std::string{kLegacySuffix}}
    {
        if (!contains(CRM_GetOsVersionStr(), "5.10"))
            legacy = std::exchange(main, {driver.type, driver.name});
    }

    RM_STATUS readLegacy() { return legacy ? legacy->read() : RM_STATUS_OK; }

    /// Calls `edit()` between reading and writing. After a failure both files are as they were.
    template <typename Edit>
    RM_STATUS change(Edit edit)
    {
        RM_STATUS status = main.read();
        if (status == RM_STATUS_OK)
            status = readLegacy();
        if (status != RM_STATUS_OK)
            return status;
        edit();

        // The driver tvfc has the same file for both.
        if (!legacy || !legacyChanged || legacy->path == main.path)
            return main.write();
        if (status = legacy->write(); status != RM_STATUS_OK)
            return status;
        if (status = main.write(); status != RM_STATUS_OK)
            std::rename(legacy->backupPath().c_str(), legacy->path.c_str());
        return status;
    }

    DriverFilesLock lock;
    SolarisFile main;
    std::optional<SolarisFile> legacy;
    bool legacyChanged = false;
};

std::optional<uint32_t> globalValue(const SolarisFile& file, std::string_view name)
{
    std::optional<uint32_t> value;
    for (const std::string& line : file.lines) {
        if (const auto assigned = keyOf(line) == name ? assignedValue(line) : std::nullopt)
            value = assigned;
    }
    return value;
}

/// Removes every line with the key but the first, and returns that one, or null.
std::string* keepFirst(SolarisFile& file, std::string_view key)
{
    std::string* first = nullptr;
    for (std::string& line : file.lines) {
        if (keyOf(line) != key)
            continue;
        if (first == nullptr)
            first = &line;
        else
            line.clear();
    }
    return first;
}

/// Returns whether there was one.
bool removePerAdapterLines(SolarisFile& file, const std::string& name)
{
    const std::string suffix = '-' + name;
    return std::erase_if(file.lines, [&](const std::string& line) {
               return isPerAdapterKey(keyOf(line), file.driverName, suffix);
           }) != 0;
}

void setGlobalValue(DriverFiles& files, const ParameterChange& change)
{
    const std::string name = change.parameter.name;
    if (files.legacy) {
        files.legacyChanged = removePerAdapterLines(*files.legacy, name);
        if (std::string* const line = keepFirst(*files.legacy, name)) {
            *line = withValue(*line, valueText(change.parameter.def, change.radix));
            files.legacyChanged = true;
        }
    }

    removePerAdapterLines(files.main, name);
    std::string* const line = keepFirst(files.main, name);
    const bool needed = !files.legacy || !change.restoresDefault();
    if (line != nullptr)
        *line = needed ? withValue(*line, valueText(change.value(), change.radix)) : "";
    else if (needed)
        files.main.added.push_back(withValue(name + '=', valueText(change.value(), Radix::Decimal)));
}

void setAdapterValue(DriverFiles& files, const ParameterChange& change, unsigned instance)
{
    const std::string key = formatText("%s%u-%s", files.main.driverName.c_str(), instance, change.parameter.name);
    if (files.legacy) {
        files.legacyChanged =
            std::erase_if(files.legacy->lines, [&](const std::string& line) { return keyOf(line) == key; }) != 0;
    }

    uint32_t inherited = change.parameter.def;
    Radix radix = Radix::Decimal;
    if (const std::string* const global = keepFirst(files.main, change.parameter.name)) {
        inherited = assignedValue(*global).value_or(inherited);
        radix = contains(*global, kHexPrefix) ? Radix::Hexadecimal : Radix::Decimal;
    }

    std::string* const line = keepFirst(files.main, key);
    const bool needed = change.value() != inherited;
    if (line != nullptr)
        *line = needed ? withValue(*line, valueText(change.value(), radix)) : "";
    else if (needed)
        files.main.added.push_back(withValue(key + '=', valueText(change.value(), radix)));
}

RM_STATUS prepareGlobalChange(HBA_NAME port, std::string_view text, ParameterChange& change)
{
    const auto assignment = parseAssignment(text);
    if (!assignment || assignment->name != kForceAttach)
        return preparePermanentChange(port, text, change);

    change = {*assignment};
    copyText(change.parameter.name, kForceAttach);
    DriverParamList unused; // the port must have a driver all the same
    return GetCfgParamUnix(port, unused);
}

RM_STATUS applyFileValues(HBA_NAME port, DriverParamList& list)
{
    SolarisDriver driver;
    if (const RM_STATUS status = findDriver(port, driver); status != RM_STATUS_OK)
        return status;
    DriverFiles files{driver};
    if (files.main.read() != RM_STATUS_OK)
        return RM_STATUS_OK; // the defaults stand
    if (const RM_STATUS status = files.readLegacy(); status != RM_STATUS_OK)
        return status;

    for (DriverParamEntry& entry : list) {
        const auto legacy = files.legacy ? globalValue(*files.legacy, entry.name) : std::nullopt;
        entry.cur = globalValue(files.main, entry.name).value_or(legacy.value_or(entry.def));
    }
    return RM_STATUS_OK;
}

RM_STATUS deliverList(HBA_NAME port, ListKind kind, uint32_t& count)
{
    count = 0;
    DriverParamList list;
    RM_STATUS status = selectParameters(port, kind, list);
    if (status == RM_STATUS_OK && kind == ListKind::SolarisGlobal)
        status = applyFileValues(port, list);
    if (status == RM_STATUS_OK) {
        publishParameters(list);
        count = list.size();
    }
    return status;
}

template <typename Edit>
RM_STATUS changeFiles(HBA_NAME port, Edit edit)
{
    SolarisDriver driver;
    if (const RM_STATUS status = findDriver(port, driver); status != RM_STATUS_OK)
        return status;
    DriverFiles files{driver};
    return files.change([&] { edit(files); });
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS GetDriverParamsSolaris(HBA_NAME port, uint32_t* count)
{
    if (count == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] { return deliverList(port, ListKind::SolarisPort, *count); });
}

RM_STATUS GetDriverParamsGlobalSolaris(HBA_NAME port, uint32_t* count)
{
    if (count == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] { return deliverList(port, ListKind::SolarisGlobal, *count); });
}

RM_STATUS SetDriverParamSolaris(HBA_NAME port, const char* assignment, uint32_t flags)
{
    if (assignment == nullptr)
        return RM_STATUS_ERROR_ARG;
    if (const RM_STATUS status = SdpSolarisDynamic(port, assignment, flags); !goesOnToFile(status, flags))
        return status;
    return (flags & RM_DP_SET_GLOBAL) != 0 ? SdpSolarisPermGlobal(port, assignment, flags)
                                           : SdpSolarisPermSpecific(port, assignment, flags);
}

RM_STATUS SdpSolarisDynamic(HBA_NAME port, const char* assignment, uint32_t flags)
{
    if (assignment == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        if ((flags & RM_DP_SET_GLOBAL) == 0)
            return changeOnePort(port, assignment, DriverFamily::Solaris);

        SolarisDriver driver;
        if (const RM_STATUS status = findDriver(port, driver); status != RM_STATUS_OK)
            return status;
        return changeEveryBoard(assignment, DriverFamily::Solaris, [&](int board) {
            const auto other = driverOfBoard(board);
            return other && other->name == driver.name;
        });
    });
}

RM_STATUS SdpSolarisPermGlobal(HBA_NAME port, const char* assignment, uint32_t /*flags*/)
{
    if (assignment == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        ParameterChange change;
        if (const RM_STATUS status = prepareGlobalChange(port, assignment, change); status != RM_STATUS_OK)
            return status;
        return changeFiles(port, [&](DriverFiles& files) { setGlobalValue(files, change); });
    });
}

RM_STATUS SdpSolarisPermSpecific(HBA_NAME port, const char* assignment, uint32_t /*flags*/)
{
    if (assignment == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        ParameterChange change;
        if (const RM_STATUS status = preparePermanentChange(port, assignment, change); status != RM_STATUS_OK)
            return status;
        const unsigned instance = driverInstance(TvnGetBoardNumber(port));
        return changeFiles(port, [&](DriverFiles& files) { setAdapterValue(files, change, instance); });
    });
}
