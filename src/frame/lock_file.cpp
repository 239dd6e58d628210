// A lock file is a file under misc/ that is locked with flock(2), tried a few times a second apart.
#include "frame/lock_file.h"

#include "base/access_list.h"
#include "base/clock.h"
#include "base/descriptor.h"
#include "base/directory_entry.h"
#include "base/file_door.h"
#include "base/ownership.h"
#include "frame/door_refusal.h"
#include "frame/guarded.h"
#include "frame/host_config.h"
#include "frame/log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rized {
namespace {

constexpr int kLockAttempts = 5;
constexpr auto kLockRetryPause = 1s;

// Root's own lock file of that name. An older install may have left misc/ open, so whatever else stands there, a link
// that anyone but root made, a FIFO, a device, a file with a second name or one that holds anything, is first
// replaced by a new lock file of root's; a missing one is made where root's links lead.
Descriptor openLockFile(const std::string& path)
{
    DoorFile door = openThroughDoor(Purpose::Lock, path);
    traceRefusal(path, door);
    return std::move(door.file);
}

// Tried, never waited on: false when the lock is still held after the last attempt, or cannot be taken at all. The
// attempts are a pause apart, and none follows the last here.
bool lockWithinAttempts(int descriptor)
{
    for (int attempt = 1;; ++attempt) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (attempt == kLockAttempts)
            return false;
        clock::sleepFor(kLockRetryPause);
    }
}

std::string lockDirectoryPath()
{
    return std::string{kInstallDir} + "misc";
}

// Takes from the directory every right that its owning group and the others have: the groups get in through the
// entries that AddGroupPrivileges gives them alone. Where it has an access list, the mode's group bits are its mask,
// which those entries need, so the owning group's entry is closed instead.
void closeToGroupAndOthers(const Descriptor& directory, const struct stat& facts)
{
    std::optional<std::vector<AccessEntry>> entries = accessListOf(directory);
    if (!entries || entries->empty()) {
        if ((facts.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            ::fchmod(directory.get(), facts.st_mode & ~(S_IRWXG | S_IRWXO) & 07777);
        return;
    }
    bool open = false;
    for (AccessEntry& entry : *entries) {
        if ((entry.tag == AccessTag::OwningGroup || entry.tag == AccessTag::Others) && entry.rights != 0) {
            entry.rights = 0;
            open = true;
        }
    }
    if (open)
        static_cast<void>(setAccessList(directory, *entries));
}

// misc/, reached through root's links alone, once it is made. Where it stands at its own name and is root's own, its
// group and the accounts outside the groups lose every right to it: whoever may write it can put a file of theirs at a
// lock's name, and root's next process would take the lock on the new lock file that replaces it while another still
// holds the old one. A directory that root's link leads to keeps its mode, as it may serve others too. Nothing, with
// the door's refusal where it gave one, where misc/ is no directory that the door opens.
DoorFile closeLockDirectory()
{
    const std::string path = lockDirectoryPath();
    struct stat standing {};
    if (::lstat(path.c_str(), &standing) != 0)
        return {};
    DoorFile door = openThroughDoor(Purpose::TakeEntries, path);
    struct stat facts {};
    if (!door || ::fstat(door.file.get(), &facts) != 0 || !S_ISDIR(facts.st_mode)) {
        door.file = {};
        return door;
    }
    if (S_ISDIR(standing.st_mode) && isSameFile(standing, facts))
        closeToGroupAndOthers(door.file, facts);
    return door;
}

Descriptor closedLockDirectory()
{
    const std::string path = lockDirectoryPath();
    if (::mkdir(path.c_str(), kLockDirectoryMode) != 0 && errno != EEXIST)
        return {};
    DoorFile door = closeLockDirectory();
    traceRefusal(path, door);
    return std::move(door.file);
}

// What stands at the name, looked at as it stands: never inside a file system mounted there, which a member may have
// mounted over a lock file that the groups' entries let her write, and which may never answer.
std::optional<struct stat> standingAt(const Descriptor& directory, const std::string& name)
{
    return factsOfEntry(directory.get(), name.c_str());
}

// Takes what was found at the name away, unless something else stands there by now: another process of root's may
// have put its own lock file there already. The door itself moves a directory at the name aside.
void removeFound(const Descriptor& directory, const std::string& path, const std::string& name,
                 const struct stat& found)
{
    const std::optional<struct stat> standing = standingAt(directory, name);
    if (standing && isSameFile(*standing, found) && !S_ISDIR(standing->st_mode))
        static_cast<void>(removeThroughDoor(path));
}

// Root's own lock file at the name, made anew where anything else stands there: the door replaces what is no lock file
// of root's, and what another account may still open, as an older install left it, is removed here. Nothing found
// there is opened before it has passed, so no FIFO is waited on and no device touched.
Descriptor openRootsLockFile(const Descriptor& directory, const std::string& name)
{
    const std::string path = lockDirectoryPath() + "/" + name;
    DoorFile door = openThroughDoor(Purpose::Lock, path);
    const std::optional<struct stat> standing = standingAt(directory, name);
    if (!standing)
        return {};
    // A file that no other account may open, and so lock.
    if (door && isPrivateFile(door.facts) && isSameFile(*standing, door.facts))
        return std::move(door.file);
    if (S_ISREG(standing->st_mode) && isPrivateFile(*standing))
        return {};
    traceStamped(Log::Locks, "RM_createSemaphore: replacing what stood at %s", name.c_str());
    removeFound(directory, path, name, *standing);
    return {};
}

bool stillStandsAt(const Descriptor& directory, const std::string& name, const Descriptor& file)
{
    const std::optional<struct stat> standing = standingAt(directory, name);
    struct stat held {};
    return standing && ::fstat(file.get(), &held) == 0 && isSameFile(*standing, held);
}

// Root's own lock file, locked where it stands: one that another process of root's replaced while this one was opening
// it is given up for the one at the name. A few turns settle a race of processes that meet one planted file.
Descriptor lockOfRootAlone(const std::string& name)
{
    const Descriptor directory = closedLockDirectory();
    if (!directory)
        return {};
    constexpr int kTurns = 4;
    for (int turn = 0; turn < kTurns; ++turn) {
        Descriptor file = openRootsLockFile(directory, name);
        if (!file)
            continue;
        if (!lockWithinAttempts(file.get()))
            return {};
        if (stillStandsAt(directory, name, file))
            return file;
    }
    return {};
}

} // namespace

LockFile::LockFile(const char* name, Holders holders)
{
    if (holders == Holders::None) {
        Descriptor file = lockOfRootAlone(std::string{name} + ".sem");
        held_ = static_cast<bool>(file);
        descriptor_ = file.release();
        if (!held_)
            traceStamped(Log::Error, "RM_acquireSemaphore: no lock of root's alone at %s.sem.", name);
        return;
    }
    held_ =
        RM_createSemaphore(0, name, &descriptor_) == RM_LOCK_DONE && RM_acquireSemaphore(descriptor_) == RM_LOCK_DONE;
}

LockFile::~LockFile()
{
    if (held_)
        RM_releaseSemaphore(descriptor_);
    if (opened())
        RM_closeSemaphore(descriptor_);
}

} // namespace rized

using namespace rized;

uint32_t RM_createSemaphore(uint32_t /*unused*/, const char* name, int* descriptor)
{
    if (anyNull({name, descriptor}))
        return RM_STATUS_ERROR_ARG;
    return guardedOr(RM_LOCK_FAILED, [&] {
        const std::string directory = std::string{kInstallDir} + "misc/";
        if (::mkdir(directory.c_str(), kLockDirectoryMode) != 0 && errno != EEXIST)
            return RM_STATUS_ERROR_DUMP_CREATE;
        // A shared lock, as one of root's alone: an older install may have left misc/ open.
        static_cast<void>(closeLockDirectory());

        Descriptor file = openLockFile(directory + name + ".sem");
        if (!file) {
            traceStamped(Log::Locks, "RM_createSemaphore: ERROR creating semaphore: ");
            return RM_LOCK_FAILED;
        }
        *descriptor = file.release();
        return RM_LOCK_DONE;
    });
}

uint32_t RM_acquireSemaphore(int descriptor)
{
    if (lockWithinAttempts(descriptor))
        return RM_LOCK_DONE;
    // Callers rely on about five seconds: the last failed attempt is paused after, as each one before it.
    clock::sleepFor(kLockRetryPause);
    traceStamped(Log::Error, "RM_acquireSemaphore: timeout or error acquiring semaphore %x.", descriptor);
    return RM_LOCK_FAILED;
}

uint32_t RM_releaseSemaphore(int descriptor)
{
    if (::flock(descriptor, LOCK_UN) == 0)
        return RM_LOCK_DONE;
    traceStamped(Log::Error, "releaseSem: FAILURE releasing security semaphore:");
    return RM_LOCK_FAILED;
}

uint32_t RM_closeSemaphore(int descriptor)
{
    ::close(descriptor);
    return RM_LOCK_DONE;
}
