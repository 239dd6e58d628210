// The dump retention count in the preferences file, and handing the dump directory's names and files to callers.
#include "cnaconfig/dump_directory.h"

#include "base/descriptor.h"
#include "base/file.h"
#include "base/file_door.h"
#include "base/text.h"
#include "frame/door_refusal.h"
#include "frame/guarded.h"
#include "frame/key_value_file.h"
#include "queries/driver/numbers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <mutex>

namespace rized {
namespace {

constexpr mode_t kPreferencesMode = 0660;
constexpr size_t kDirectoryNameRoom = 26; // one more than the name takes; callers have always had to offer it

std::mutex transferMutex;
Descriptor pFile; // the dump file that is being sent

RM_STATUS startTransfer(std::string_view name, uint32_t& fileSize)
{
    pFile = {};
    if (contains(name, "/")) // the name comes from a peer
        return RM_STATUS_ERROR_FILE_NOT_FOUND;

    // Any peer may ask, with no login. Only a regular file with one name is handed out, and never through a link at its
    // name, not even root's: a link or a second name could lead to any file of the host, and a FIFO or a member's lease
    // would hold the transfer's lock. Where hard links are unprotected, only a file that anyone may read goes out, as a
    // name may have outlived its first.
    const std::string path = std::string{kDumpDirectory}.append("/").append(name);
    DoorFile door = openThroughDoor(Purpose::Send, path);
    traceRefusal(path, door);
    struct stat facts {};
    if (!door || ::fstat(door.file.get(), &facts) != 0)
        return RM_STATUS_ERROR_FILE_NOT_FOUND;
    fileSize = htonl(static_cast<uint32_t>(facts.st_size));
    pFile = std::move(door.file);
    return RM_STATUS_OK;
}

RM_STATUS continueTransfer(ByteSpan room, uint32_t& length)
{
    const std::optional<size_t> count = pFile ? pFile.read(room) : std::nullopt;
    length = htonl(static_cast<uint32_t>(count.value_or(0)));
    if (count != room.size())
        pFile = {};
    return count ? RM_STATUS_OK : RM_STATUS_ERROR;
}

} // namespace

RM_STATUS CRM_GetDumpRetentionCount(uint32_t& count)
{
    struct stat facts {};
    if (::stat(kPreferencesFile, &facts) != 0 &&
        (errno != ENOENT || CRM_SetDumpRetentionCount(kDefaultRetention) != RM_STATUS_OK))
        return RM_STATUS_ERROR_OPENING_RESOURCE;

    std::string value;
    if (getKeyValue(kPreferencesFile, kRetentionKey, value) == RM_STATUS_ERROR_OPENING_RESOURCE)
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    count = static_cast<uint32_t>(leadingNumber(value, Radix::Decimal).value_or(0));
    return RM_STATUS_OK;
}

RM_STATUS CRM_SetDumpRetentionCount(uint32_t count)
{
    // In one step: a dump that met an empty file would purge down to the default.
    const std::string line = formatText("%s:%d\n", kRetentionKey, static_cast<int32_t>(count));
    return replaceFile(kPreferencesFile, bytesOf(line), kPreferencesMode) ? RM_STATUS_OK
                                                                          : RM_STATUS_ERROR_OPENING_RESOURCE;
}

RM_STATUS CRM_GetDumpDirectoryA(std::span<char> directory)
{
    if (directory.size() < kDirectoryNameRoom)
        return RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE;
    copyText(directory, kDumpDirectory);
    return RM_STATUS_OK;
}

RM_STATUS CRM_GetDumpFileNames(RM_DUMP_FILE_LIST& list, uint32_t room, uint32_t skip, uint32_t& stored)
{
    const std::span slots{static_cast<RM_DUMP_FILE_NAME*>(list.entries), room};
    list.numberOfEntries = 0;
    list.reserved = 0;
    stored = 0;

    const DoorListing listing = listThroughDoor(kDumpDirectory);
    if (!listing) {
        traceRefusal(kDumpDirectory, listing);
        return RM_STATUS_ERROR;
    }
    for (const DoorEntry& entry : *listing.entries) {
        if (S_ISDIR(entry.facts.st_mode))
            continue;
        if (list.numberOfEntries >= skip && stored < room)
            copyText(slots[stored++].name, entry.name);
        ++list.numberOfEntries;
    }
    return RM_STATUS_OK;
}

} // namespace rized

using namespace rized;

RM_STATUS CRM_GetDumpFile(const char* name, uint32_t position, void* data, uint32_t* length, uint32_t* fileSize)
{
    if (anyNull({name, length, fileSize}) || missingBuffer(data, *length))
        return RM_STATUS_ERROR_ARG;
    return guarded([&]() -> RM_STATUS {
        const std::scoped_lock lock{transferMutex};
        if (position == 0) {
            if (const RM_STATUS status = startTransfer(name, *fileSize); status != RM_STATUS_OK)
                return status;
        }
        return continueTransfer({static_cast<uint8_t*>(data), *length}, *length);
    });
}
