// Adding hosts to hbahosts.lst and removing them.
#include <rized/host_list.h>

#include "base/file_door.h"
#include "base/text.h"
#include "base/whole_file.h"
#include "cnaconfig/host_entry.h"
#include "frame/door_refusal.h"
#include "frame/guarded.h"
#include "frame/host_config.h"
#include "frame/ip_text.h"
#include "frame/lock_file.h"

#include <cerrno>

namespace rized {
namespace {

constexpr size_t kLongestLine = 1023;
constexpr mode_t kListMode = 0666;

struct Host {
    std::string address;
    std::string_view name;
};

/// The list without a host's entries, and what those were.
struct Remainder {
    std::string text;
    unsigned exact = 0;
    unsigned conflicting = 0; ///< the address or the name, but not both
};

Remainder without(const Host& host, std::string_view list)
{
    Remainder remainder;
    for (const std::string_view whole : splitLines(list)) {
        // The other programs that use the list read a longer line as several.
        for (size_t start = 0; start < whole.size(); start += kLongestLine) {
            const std::string_view line = whole.substr(start, kLongestLine);
            const auto entry = CRM_ParseHostFileEntry(line);
            if (!entry)
                continue;
            if (entry->address == host.address && entry->name == host.name)
                ++remainder.exact;
            else if (entry->address == host.address || (entry->name == host.name && !host.name.empty()))
                ++remainder.conflicting;
            else
                remainder.text += line;
        }
    }
    return remainder;
}

/// Replaces the list with `edit(list)`, unless that gives nothing. A missing list is given as nothing.
template <typename Edit>
RM_STATUS editList(Edit edit)
{
    const LockFile lock{"hbahost_lock"};
    if (!lock)
        return RM_STATUS_ERROR;

    // The administrator groups may write the install directory: only root's link there is read through, and none is
    // written through, as the new list takes the name. Root's own list there keeps its group and entries. Where hard
    // links are unprotected, the name may be a member's for any file of the host, which is read only where anyone
    // could read it or the library wrote it: the new list would carry its content on as the library's own.
    const std::string path = std::string{kInstallDir} + "hbahosts.lst";
    std::optional<std::string> list;
    if (const DoorFile door = openThroughDoor(Purpose::ReadForCaller, path)) {
        const std::optional<FileContent> content = readWholeFile(door.file);
        if (!content)
            return RM_STATUS_ERROR;
        list = std::string{charsOf(content->bytes())};
    } else if (errno != ENOENT) {
        traceRefusal(path, door);
        return RM_STATUS_ERROR;
    }

    const std::optional<std::string> edited = edit(list);
    if (!edited)
        return RM_STATUS_OK;
    const DoorOutcome written =
        writeThroughDoor(path, bytesOf(*edited), kListMode, Mark::WrittenHere, Lend::RootsOwnFile);
    traceRefusal(path, written);
    return written ? RM_STATUS_OK : RM_STATUS_ERROR;
}

RM_STATUS addHost(const Host& host)
{
    const std::string line = formatText("%-48s# %s\n", host.address.c_str(), std::string{host.name}.c_str());
    if (host.name.find_first_of("\r\n") != std::string_view::npos || line.size() > kLongestLine)
        return RM_STATUS_ERROR;

    return editList([&](const std::optional<std::string>& list) -> std::optional<std::string> {
        const Remainder others = without(host, list.value_or(""));
        if (others.conflicting == 0 && others.exact == 1)
            return std::nullopt;

        const std::string kept = others.conflicting + others.exact == 0 ? list.value_or("") : others.text;
        return kept + (kept.empty() || kept.ends_with('\n') ? "" : "\n") + line;
    });
}

RM_STATUS removeHost(const Host& host)
{
    return editList([&](const std::optional<std::string>& list) {
        return list ? std::optional{without(host, *list).text} : std::nullopt;
    });
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS CRM_AddOrReplaceHostInHostFile(RM_IP_INFO address, const char* name)
{
    return guarded([&] { return name != nullptr ? addHost({CRM_IPtoStrA(address), name}) : RM_STATUS_ERROR_ARG; });
}

RM_STATUS CRM_RemoveHostInHostFile(RM_IP_INFO address, const char* name)
{
    return guarded([&] { return name != nullptr ? removeHost({CRM_IPtoStrA(address), name}) : RM_STATUS_ERROR_ARG; });
}
