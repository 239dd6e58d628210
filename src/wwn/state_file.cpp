// Reading, writing and merging wwnmgmt.dat.
#include "wwn/state_file.h"

#include "base/descriptor.h"
#include "base/file_door.h"
#include "frame/door_refusal.h"
#include "frame/lock_file.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace rized {
namespace {

// Fixed: the repository setting does not move it.
constexpr const char* kStateFile = "/usr/sbin/qvmanager/RMRepository/wwnmgmt.dat";
constexpr mode_t kStateFileMode = 0644;
// Under misc/, which only root and the groups may enter, and root's alone.
constexpr const char* kStoreLock = "wwnmgmt";

/// One stored record: the board number, the names below, and three flag words.
using IOBuffer = std::array<uint8_t, 96>;

constexpr std::array kStoredNames{&CTvnWWN::current, &CTvnWWN::volatileNames, &CTvnWWN::nonVolatile, &CTvnWWN::original,
                                  &CTvnWWN::configured};

IOBuffer pack(const CTvnWWN& record)
{
    IOBuffer buffer{};
    ByteWriter writer{buffer, ByteOrder::Host};
    writer.u32(record.board);
    for (const auto names : kStoredNames) {
        writer.bytes((record.*names).wwpn.bytes);
        writer.bytes((record.*names).wwnn.bytes);
    }
    writer.u32(static_cast<uint32_t>(record.pending));
    writer.u32(record.volatileSupported);
    writer.u32(record.runningVolatile);
    return buffer;
}

CTvnWWN unpack(const IOBuffer& buffer)
{
    CTvnWWN record;
    ByteReader reader{buffer, ByteOrder::Host};
    record.board = reader.u32();
    for (const auto names : kStoredNames) {
        (record.*names).wwpn = toName(reader.bytes(sizeof(HBA_NAME)));
        (record.*names).wwnn = toName(reader.bytes(sizeof(HBA_NAME)));
    }
    record.pending = static_cast<PendingChange>(reader.u32());
    record.volatileSupported = reader.u32() != 0;
    record.runningVolatile = reader.u32() != 0;
    return record;
}

void dropPendingChange(CTvnWWN& record)
{
    record.pending = PendingChange::None;
    record.configured = {};
}

// The records, the facts of the file that they were read from, if any was, and whether the new file may carry the
// mark: only where that file could have been sent, or none was read.
struct ReadFile {
    StoredRecords stored;
    std::optional<struct stat> source;
    Mark copyMark = Mark::WrittenHere;
};

// An open that failed because nothing stands at the name, or because what stands there is read as nothing on purpose:
// a link of another account's, anything but a regular file, a file with a second name, one leased by another account
// or one that may not be passed on. Any other failure, such as a process out of descriptors or an open that a security
// module refuses root, leaves a file unread that may hold the changes of other processes.
bool foundNothingToRead(const DoorFile& door, int error)
{
    return door.judged || error == ENOENT || error == ENOTDIR;
}

// The management groups may write the repository, and may move any of root's files there to this name, so it is read
// as a file that is copied into their folder: a regular file, through no link but root's, so that a FIFO cannot hold
// the caller, nor a member's lease. Its records go into a new file that others may read, so a file with a second name,
// which may be any file of the host, is read as none too. Where hard links are unprotected a name there may have
// outlived the first name of any file of the host, so only a file that every account may read, or one that the
// library wrote there, is read; any other is read as none.
DoorFile openStateFile()
{
    DoorFile door = openThroughDoor(Purpose::CopyIn, kStateFile);
    if (door && door.facts.st_nlink != 1) {
        door = DoorFile{.refusal = "a file with a second name", .judged = true};
        errno = EMLINK;
    }
    if (!door && errno != ENOENT) {
        // The log's write must not take the open's reason.
        const int reason = errno;
        traceRefusal(kStateFile, door);
        errno = reason;
    }
    return door;
}

ReadFile readStored(size_t count, LogFile& log)
{
    ReadFile read{{std::vector<CTvnWWN>(count)}, std::nullopt};
    const DoorFile door = openStateFile();
    const Descriptor& file = door.file;
    const bool opened = static_cast<bool>(door);
    if (opened) {
        read.source = door.facts;
        read.copyMark = door.copyMark;
    } else
        read.stored.readable = foundNothingToRead(door, errno);
    for (CTvnWWN& record : read.stored.records) {
        IOBuffer buffer{};
        const std::optional<size_t> size = opened ? file.read(buffer) : std::nullopt;
        if (size != buffer.size()) {
            log.entry("[ReadExecute] Failed to do buff->read(inFile)");
            read.stored.readable = read.stored.readable && (!opened || size.has_value());
            break;
        }
        record = unpack(buffer);
    }
    // A file that failed part way is not known as a whole: none of its records is taken.
    if (!read.stored.readable)
        read.stored.records.assign(count, CTvnWWN{});
    return read;
}

} // namespace

StoredRecords readStateFile(size_t count, LogFile& log)
{
    return readStored(count, log).stored;
}

std::vector<CTvnWWN> ReadExecute(size_t count, LogFile& log)
{
    return readStateFile(count, log).records;
}

bool WriteExecute(std::span<const CTvnWWN> records, uint32_t changed, LogFile& log)
{
    // Another process may be storing another board's change, which this one must keep. The adapter has the new names
    // by now, so a lock that another process keeps for longer than the attempts only delays the file, never stops it.
    const LockFile lock{kStoreLock, Holders::None};
    if (!lock)
        log.entry("[WriteExecute] Failed to lock the state file. Writing it all the same");

    if (records[changed].unmerged) {
        log.entry("[WriteExecute] The state file was not read for board %u. It is left as it is", changed);
        return false;
    }
    const auto [read, source, copyMark] = readStored(records.size(), log);
    if (!read.readable) {
        log.entry("[WriteExecute] The state file could not be read. It is left as it is");
        return false;
    }
    const std::vector<CTvnWWN>& stored = read.records;
    std::vector<IOBuffer> content;
    for (size_t board = 0; board < records.size(); ++board) {
        const bool keepStored = board != changed && stored[board].board != kUnsetBoard;
        content.push_back(pack(keepStored ? stored[board] : records[board]));
    }
    // Whatever stands under the name is replaced, and a link is never written through. The new file is never more open
    // than the one whose records it holds.
    const DoorOutcome written =
        writeCopyThroughDoor(kStateFile, bytesOf(std::span{content}), kStateFileMode, source, copyMark);
    if (written)
        return true;
    traceRefusal(kStateFile, written);
    log.entry("[WriteExecute] Failed to do buff->write(outFile)");
    return false;
}

void mergeStoredState(CTvnWWN& running, const CTvnWWN& stored, LogFile& log)
{
    if (!(running == stored))
        return;

    const bool volatileNamesGone = running.volatileSupported && running.volatileNames == running.nonVolatile;
    if (volatileNamesGone && running.pending == PendingChange::None && stored.pending == PendingChange::Volatile) {
        dropPendingChange(running);
        log.entry(
            "[Resync] Non-Volalatile = Running WWNs (cold reboot detected. Configured Volatile WWN lost!). Board %u",
            running.board);
    } else if (running.current == stored.configured) {
        dropPendingChange(running);
        log.entry("[Resync] Configured = Running WWNs (activation detected). Board %u", running.board);
    } else if (stored.pending != PendingChange::None) {
        running.configured = stored.configured;
        running.pending = stored.pending;
        // Flash may hold the new names already, but until the reboot callers are shown the old ones.
        if (running.configured != stored.nonVolatile)
            running.nonVolatile = stored.nonVolatile;
    }
}

} // namespace rized
