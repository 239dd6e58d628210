// The names that udev gives to devices. Each script's output is left in a file, where the management tools find it.
#include <rized/udev_names.h>

#include "base/file_door.h"
#include "base/process.h"
#include "base/text.h"
#include "frame/door_refusal.h"
#include "frame/guarded.h"
#include "frame/host_config.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace rized {
namespace {

constexpr size_t kMaxLine = RM_UDEV_NAME_SIZE - 1;
constexpr size_t kMaxValue = kMaxLine - 1;
constexpr size_t kMaxDeviceName = 15;
constexpr mode_t kOutputMode = 0644;

std::mutex gTableLock;
std::map<std::string, std::string> udev_table;
bool g_first_time = true;

/// Where a script's output is left: in the install directory, which only the administrators may write, or in
/// RMRepository/, where every member may move any of root's files onto its name.
enum class Folder { Install, Repository };

/// A script that cannot be started says nothing. Nothing at all when its output cannot be stored, and then the tools
/// still find the output of the last run that was.
std::optional<std::string> runScript(std::vector<std::string> command, const std::string& outputFile, Folder folder)
{
    command.front().insert(0, kInstallDir);
    std::string output = runProgram(command, Output::Capture).value_or(ProgramResult{}).output;
    // The management groups may write both directories, so whatever stands under the name is replaced, never written
    // through. Root's own file in the install directory keeps its group and entries, as a file in /etc does.
    const std::string path = kInstallDir + outputFile;
    const ByteView content = bytesOf(std::string_view{output});
    const Lend lend = folder == Folder::Install ? Lend::RootsOwnFile : Lend::Nothing;
    const DoorOutcome written = writeThroughDoor(path, content, kOutputMode, Mark::WrittenHere, lend);
    traceRefusal(path, written);
    if (!written)
        return std::nullopt;
    return output;
}

/// The part of a line that should read "key:value" and a line feed.
std::string_view entryOf(std::string_view line)
{
    if (line.starts_with('3'))
        return line.substr(1);

    const auto blanks = static_cast<size_t>(std::ranges::count(line, ' '));
    if (!line.starts_with('0') || blanks == 0)
        return line;
    const auto words = splitWords(line, " ");
    return blanks <= words.size() ? words[blanks - 1] : std::string_view{};
}

/// The caller holds gTableLock.
RM_STATUS fillTable()
{
    const auto pairs = runScript({"get_udev_name.pl"}, "udev.txt", Folder::Install);
    if (!pairs)
        return RM_STATUS_ERROR_FILE_NOT_FOUND;

    RM_STATUS status = RM_STATUS_OK;
    for (const std::string_view line : splitLines(*pairs)) {
        if (line.size() > kMaxLine)
            return RM_STATUS_ERROR;
        if (!line.ends_with('\n'))
            break;
        if (line == "\n") {
            status = RM_STATUS_ERROR;
            continue;
        }
        const std::string_view entry = entryOf(line);
        const size_t colon = entry.find(':');
        if (colon == std::string_view::npos || !entry.ends_with('\n'))
            return RM_STATUS_ERROR;
        udev_table.emplace(entry.substr(0, colon), trimRight(entry.substr(colon + 1), "\n"));
    }
    return status;
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS establish_udev_hash_table()
{
    return guarded([] {
        const std::scoped_lock lock{gTableLock};
        return fillTable();
    });
}

RM_STATUS find_udev_name(char* name, char* value)
{
    if (anyNull({name, value}))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        const std::scoped_lock lock{gTableLock};
        if (std::exchange(g_first_time, false))
            fillTable();

        const std::string key = withCase(name, LetterCase::Lower);
        if (key.empty() || key.size() > kMaxLine)
            return RM_STATUS_ERROR;
        std::ranges::copy(key, name);

        const auto pair = udev_table.find(key);
        if (pair == udev_table.end() || pair->second.empty() || pair->second.size() > kMaxValue)
            return RM_STATUS_ERROR;
        copyText({value, RM_UDEV_NAME_SIZE}, pair->second);
        return RM_STATUS_OK;
    });
}

RM_STATUS get_udev_name(const char* deviceName, char* answer)
{
    if (anyNull({deviceName, answer}))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        const std::string device = deviceName;
        if (device.empty() || device.size() > kMaxDeviceName || contains(device, "/"))
            return RM_STATUS_ERROR;

        const auto output =
            runScript({"get_udev_name", device}, "RMRepository/udev_" + device + ".dev", Folder::Repository);
        if (!output)
            return RM_STATUS_ERROR_FILE_NOT_FOUND;
        if (output->empty())
            return RM_STATUS_ERROR_READING_FILE;
        copyText({answer, RM_UDEV_NAME_SIZE}, splitLines(*output).front());
        return RM_STATUS_OK;
    });
}
