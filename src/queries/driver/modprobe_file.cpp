// Reading and changing parameters in the modprobe file.
#include "queries/driver/modprobe_file.h"

#include "base/file.h"
#include "queries/driver/assignment.h"
#include "queries/driver/conf_file.h"
#include "queries/driver/module_options.h"
#include "queries/driver/parameter_list.h"
#include "queries/driver/ram_disk.h"

#include <algorithm>
#include <filesystem>

namespace rized {
namespace {

struct ModprobeFile {
    const char* path;
    const char* backup;
};

// Backups and work files stay out of /etc/modprobe.d, where modprobe would read them too.
constexpr ModprobeFile kOwnFile{"/etc/modprobe.d/tvn-tvfc.conf", "/etc/tvn-tvfc.conf.old"};
constexpr ModprobeFile kSharedFile{"/etc/modprobe.conf", "/etc/modprobe.conf.old"};
constexpr const char* kWorkFile = "/etc/modprobe.conf.new";
constexpr const char* kCleanedWorkFile = "/etc/modprobe.conf.new.clean";

constexpr std::string_view kHeader = "# Tavrin tvfc options";
constexpr std::string_view kNewFileContent = "# This file is used to configure tvfc parameters and aliases\n";
constexpr mode_t kNewFileMode = 0644;

std::optional<ModprobeFile> getDriverParamFileType()
{
    for (const ModprobeFile& file : {kOwnFile, kSharedFile}) {
        if (std::error_code error; std::filesystem::is_regular_file(file.path, error))
            return file;
    }
    if (!writeFile(kOwnFile.path, bytesOf(kNewFileContent), kNewFileMode))
        return std::nullopt;
    return kOwnFile;
}

RM_STATUS readChosenFile(ModprobeFile& file, Lines& lines)
{
    const auto chosen = getDriverParamFileType();
    auto read = chosen ? readLines(chosen->path) : std::nullopt;
    if (!chosen || !read)
        return RM_STATUS_ERROR_DP_CONF_OPEN;
    file = *chosen;
    lines = std::move(*read);
    return RM_STATUS_OK;
}

bool isHeader(const std::string& line)
{
    return contains(line, kHeader);
}

/// Takes the header and every options line out of the file, and returns the one line that replaces them.
std::string extractOptions(Lines& lines, const ParameterChange& change)
{
    const std::string key = globalKey(change.parameter.name);
    const auto applyChange = [&](std::string_view line) {
        return change.restoresDefault() ? removeEntry(line, key) : updateEntry(line, key, change.value());
    };

    std::erase_if(lines, isHeader);
    std::optional<std::string> options;
    for (const std::string& line : lines) {
        if (isOptionsLine(line))
            options = options ? mergeEntry(*options, line, key) : applyChange(line);
    }
    std::erase_if(lines, isOptionsLine);
    return options ? *options : applyChange("");
}

/// Takes a header that no options follow out of the work file.
bool LinuxCleanupModprobeFile(Lines lines)
{
    if (std::ranges::any_of(lines, [](const std::string& line) { return contains(line, kOptionsPrefix); }))
        return true;
    std::erase_if(lines, isHeader);
    return writeWorkFile(kCleanedWorkFile, joinLines(lines), kWorkFile) &&
           swapInWorkFile(kWorkFile, kCleanedWorkFile, kSharedFile.backup);
}

RM_STATUS LinuxWriteModprobeFile(const ModprobeFile& file, Lines lines, const std::string& options)
{
    lines.push_back(std::string{kHeader} + '\n');
    if (!options.empty())
        lines.push_back(options + '\n');

    const bool replaced = writeWorkFile(kWorkFile, joinLines(lines), file.path) && LinuxCleanupModprobeFile(lines) &&
                          swapInWorkFile(file.path, kWorkFile, file.backup);
    return replaced ? RM_STATUS_OK : RM_STATUS_ERROR_DP_CONF_WRITE;
}

RM_STATUS storeChange(const ParameterChange& change)
{
    const DriverFilesLock lock;
    ModprobeFile file{};
    Lines lines;
    if (const RM_STATUS status = readChosenFile(file, lines); status != RM_STATUS_OK)
        return status;
    const std::string options = extractOptions(lines, change);
    return LinuxWriteModprobeFile(file, std::move(lines), options);
}

} // namespace

RM_STATUS LinuxReadModprobeFile(Lines& lines)
{
    // Between the two renames of a change the file is missing, and a reader would create it anew.
    const DriverFilesLock lock;
    ModprobeFile file{};
    return readChosenFile(file, lines);
}

RM_STATUS GetDriverParamsGlobalLinuxV2(HBA_NAME port, DriverParamList& list)
{
    if (const RM_STATUS status = selectParameters(port, ListKind::LinuxGlobal, list); status != RM_STATUS_OK)
        return status;
    Lines lines;
    LinuxReadModprobeFile(lines);
    for (DriverParamEntry& entry : list) {
        const std::string key = globalKey(entry.name);
        for (const std::string& line : lines)
            entry.cur = findEntry(line, key).value_or(entry.cur);
    }
    return RM_STATUS_OK;
}

RM_STATUS SdpLinuxPermGlobalV2(HBA_NAME port, std::string_view assignment)
{
    ParameterChange change;
    RM_STATUS status = preparePermanentChange(port, assignment, change);
    if (status == RM_STATUS_OK)
        status = storeChange(change);
    if (status == RM_STATUS_OK)
        fork_ramdisk_task();
    return status;
}

} // namespace rized
