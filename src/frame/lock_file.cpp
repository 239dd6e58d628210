// A lock file is a file under misc/ that is locked with flock(2), tried a few times a second apart.
#include "frame/lock_file.h"

#include "base/clock.h"
#include "base/descriptor.h"
#include "base/file.h"
#include "base/ownership.h"
#include "base/path_walk.h"
#include "base/random_name.h"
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

// The regular file of that name, or a new one. The management groups may write the lock files, so a link that anyone
// but root made, a FIFO, a device or a file with a second name under the name is refused.
Descriptor openLockFile(const std::string& path)
{
    return openOrCreateFile(path, O_RDWR, kLockFileMode);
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

// misc/, reached through root's links alone. Where it stands at its own name and is root's own, the accounts outside
// the groups lose every right to it: whoever may write it can put a file of theirs at a lock's name. A directory that
// root's link leads to keeps its mode, as it may serve others too.
Descriptor closedLockDirectory()
{
    if (::mkdir(lockDirectoryPath().c_str(), kLockDirectoryMode) != 0 && errno != EEXIST)
        return {};
    const Descriptor standing = walkPath(lockDirectoryPath(), LastName::AsItStands);
    struct stat facts {};
    if (!standing || ::fstat(standing.get(), &facts) != 0)
        return {};
    const bool ownName = S_ISDIR(facts.st_mode);
    const Descriptor found = ownName ? Descriptor{} : walkPath(lockDirectoryPath(), LastName::Followed);
    Descriptor directory =
        Descriptor::open(nameThroughDescriptor((ownName ? standing : found).get()), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!directory || ::fstat(directory.get(), &facts) != 0)
        return {};
    if (ownName && isRootsOwn(facts) && (facts.st_mode & S_IRWXO) != 0)
        ::fchmod(directory.get(), facts.st_mode & ~S_IRWXO & 07777);
    return directory;
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Takes what was found at the name away, unless something else stands there by now: another process of root's may
// have put its own lock file there already. A directory cannot be removed as a file is, so it is moved aside.
void removeFound(const Descriptor& directory, const std::string& name, const struct stat& found)
{
    struct stat standing {};
    if (::fstatat(directory.get(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(standing, found))
        return;
    if (!S_ISDIR(standing.st_mode)) {
        ::unlinkat(directory.get(), name.c_str(), 0);
    } else if (const std::optional<std::string> letters = unguessableLetters()) {
        ::renameat(directory.get(), name.c_str(), directory.get(), ("." + name + ".moved-" + *letters).c_str());
    }
}

// Root's own lock file at the name, made anew where anything else stands there. Nothing found there is opened before
// it has passed, so no FIFO is waited on and no device touched.
Descriptor openRootsLockFile(const Descriptor& directory, const std::string& name)
{
    struct stat facts {};
    if (::fstatat(directory.get(), name.c_str(), &facts, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return {};
        return Descriptor{
            ::openat(directory.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kLockFileMode)};
    }
    // A file that no other account may open, and so lock.
    if (!isPrivateFile(facts)) {
        traceStamped(Log::Locks, "RM_createSemaphore: replacing what stood at %s", name.c_str());
        removeFound(directory, name, facts);
        return {};
    }
    Descriptor file{::openat(directory.get(), name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat opened {};
    return file && ::fstat(file.get(), &opened) == 0 && sameFile(opened, facts) ? std::move(file) : Descriptor{};
}

bool stillStandsAt(const Descriptor& directory, const std::string& name, const Descriptor& file)
{
    struct stat standing {};
    struct stat held {};
    return ::fstatat(directory.get(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(file.get(), &held) == 0 && sameFile(standing, held);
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
