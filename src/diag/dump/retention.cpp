// Finding an adapter's or a controller's files by pattern, and keeping no more than the retention count of them.
#include "diag/dump/retention.h"

#include "access/identity.h"
#include "base/file.h"
#include "base/file_door.h"
#include "base/private_directory.h"
#include "base/text.h"
#include "cnaconfig/dump_directory.h"
#include "diag/dump/naming.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/guarded.h"
#include "frame/log.h"
#include "queries/driver/numbers.h"

#include <rized/model.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace rized {
namespace {

constexpr int64_t kMaxRetention = 500;

struct DumpFile {
    std::string path;
    std::chrono::nanoseconds modified;
    bool writable;
};

// The patterns take in the separators, or the id "AB1" would also claim the files of "AB12".

std::string adapterPattern(const std::string& id)
{
    return '_' + id + '_';
}

std::string controllerPattern(const std::string& id)
{
    return Dump_GetHostName() + adapterPattern(id);
}

bool belongsTo(std::string_view name, std::string_view pattern, std::string_view extension)
{
    return contains(name, pattern) && name.ends_with(extension) &&
           name.find(extension) == name.size() - extension.size();
}

std::vector<DumpFile> findFiles(std::string_view pattern, std::string_view extension)
{
    std::vector<DumpFile> files;
    for (const DoorEntry& entry : listThroughDoor(kDumpDirectory).entries.value_or(std::vector<DoorEntry>{})) {
        const std::string& name = entry.name;
        traceLine(Log::Dump, "Dump directory entry: %s", name.c_str());
        if (!belongsTo(name, pattern, extension))
            continue;

        // Only a regular file is a dump file. A link here, whoever made it, is neither followed, nor counted with what
        // it points at, nor removed. A name that went while the directory was read is not listed.
        std::string path = std::string{kDumpDirectory} + '/' + name;
        const struct stat& facts = entry.facts;
        trace(Log::Dump, ", candidate: stat=%d, mode=%o", 0, facts.st_mode);
        if (!S_ISREG(facts.st_mode))
            continue;
        const auto modified =
            std::chrono::seconds{facts.st_mtim.tv_sec} + std::chrono::nanoseconds{facts.st_mtim.tv_nsec};
        files.push_back({std::move(path), modified, (facts.st_mode & S_IWUSR) != 0});
    }
    return files;
}

bool removeFile(const DumpFile& file)
{
    traceLine(Log::Dump, "Removing dump file: %s", file.path.c_str());
    return static_cast<bool>(removeThroughDoor(file.path));
}

size_t retentionCount()
{
    const int64_t count = GetRmPreference(kRetentionKey).value_or(kDefaultRetention);
    return count < 0 || count > kMaxRetention ? kDefaultRetention : static_cast<size_t>(count);
}

void Dump_PurgeDumpFilesUnix(std::string_view pattern, std::string_view extension)
{
    const size_t retention = retentionCount();
    std::vector<DumpFile> files = findFiles(pattern, extension);
    const size_t total = files.size();
    const size_t readOnly = std::erase_if(files, [](const DumpFile& file) { return !file.writable; });

    size_t surplus = total < retention ? 0 : std::min(total - retention + 1, files.size());
    if (extension == kFatFile && surplus > 0) // the dump that purges these adds none
        --surplus;
    traceLine(Log::Dump, "Dump_PurgeDumpFilesUnix: retention=%zu, files=%zu, read-only=%zu, writable=%zu, remove=%zu",
              retention, total, readOnly, files.size(), surplus);

    std::ranges::stable_sort(files, {}, &DumpFile::modified);
    for (const DumpFile& file : std::span{files}.first(surplus)) {
        if (!removeFile(file))
            return; // a newer file does not go in its place
    }
}

void Dump_DeleteDumpFilesUnix(std::string_view pattern, std::initializer_list<std::string_view> extensions)
{
    for (const std::string_view extension : extensions) {
        for (const DumpFile& file : findFiles(pattern, extension)) {
            if (file.writable)
                removeFile(file);
        }
    }
}

void Dump_CleanupDumpDirUnix()
{
    for (const DumpFile& file : findFiles({}, kPartFile)) {
        if (file.writable)
            removeFile(file);
        else
            trace(Log::Dump, "\n Dump_CleanupDumpDirUnix: Skipping read-only file: %s", file.path.c_str());
    }
    removeAbandonedPrivateDirectories(kDumpDirectory);
}

} // namespace

std::optional<int64_t> GetRmPreference(std::string_view name)
{
    const std::string content = readTextFile(kPreferencesFile).value_or("");
    for (const std::string_view line : splitLines(content)) {
        if (!contains(line, name))
            continue;
        const size_t colon = line.find(':');
        return colon == std::string_view::npos ? std::nullopt : leadingNumber(line.substr(colon + 1), Radix::Decimal);
    }
    return std::nullopt;
}

void Dump_PurgeDumpFiles(const std::string& id, uint32_t family)
{
    const std::string pattern = adapterPattern(id);
    Dump_PurgeDumpFilesUnix(pattern, kTextFile);
    Dump_PurgeDumpFilesUnix(pattern, kRecordFile);
    if (kGorvikIds.contains(family))
        Dump_PurgeDumpFilesUnix(pattern, kAsicLogFile);
    else if (isBriskoBoard(family))
        Dump_PurgeDumpFilesUnix(pattern, kImageFile);
}

void Dump_PurgeCnaDumpFiles(const std::string& id, ControllerDump dump)
{
    const std::string pattern = controllerPattern(id);
    if (dump == ControllerDump::Core) {
        Dump_PurgeDumpFilesUnix(pattern, kCoreFile);
        return;
    }
    for (const char* extension : {kFatFile, kEfdFile, kTextFile})
        Dump_PurgeDumpFilesUnix(pattern, extension);
}

void Dump_DeleteDumpFiles(HBA_NAME port)
{
    const bool briskoConverged = hasCapability(port, RM_FEATURE_BRISKO_CNA);
    if (hasCapability(port, RM_FEATURE_ISTRELMOOR) && !briskoConverged) {
        Dump_DeleteDumpFilesUnix(controllerPattern(serialNumberId(Dump_GetCNASerialNumber(port))),
                                 {kFatFile, kEfdFile, kTextFile, kCoreFile});
        Dump_DeleteDumpFilesUnix(adapterPattern(portId(port)), {kTextFile});
        return;
    }

    const int board = TvnGetBoardNumber(port);
    if (HBA_NAME fcoe{};
        briskoConverged && board >= kFirstConvergedBoard && TvnGetFcoeWwpn(port, &fcoe) == RM_STATUS_OK)
        port = fcoe;
    const bool brisko = briskoConverged || isBriskoFC(static_cast<uint32_t>(board));
    Dump_DeleteDumpFilesUnix(adapterPattern(brisko ? briskoId(port) : portId(port)),
                             {kTextFile, kRecordFile, kAsicLogFile, kImageFile, kCoreFile});
}

} // namespace rized

RM_STATUS Dump_CleanupDumpDir()
{
    rized::guardedVoid(rized::Dump_CleanupDumpDirUnix);
    return RM_STATUS_OK;
}
