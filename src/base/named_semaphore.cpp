// The file of a semaphore is checked and used through one descriptor, so that no name can be swapped in between. A new
// one is written in full in a directory of root's alone before it is renamed into place, where it has one name from the
// first: a process that meets it there finds it whole.
//
// Root may rename anything in /dev/shm, so whatever an account left at the name, a directory too, is swapped out by the
// same rename that puts the new semaphore in. That rename cannot ask what it moves, so the processes of root replace
// only under one lock, and look again once they hold it: a good semaphore that another of them has just put there is
// never moved, and a planted thing is replaced once. A free name takes a rename that replaces nothing, so it needs no
// lock. What came out is removed only once the lock is let go: it stands in a directory of root's alone by then, where
// no one else reaches it, and an account may have left millions of files.
//
// An account may mount a file system of its own at a name, or anywhere in what it left there, and such a file system
// may never answer. Nothing here is opened or looked at across a mount, so no request ever reaches one: the kernel
// refuses the step, and a mount at the name itself is detached, as root may, before what stood beneath is replaced.
#include "base/named_semaphore.h"

#include "base/bytes.h"
#include "base/clock.h"
#include "base/descriptor.h"
#include "base/directory_entry.h"
#include "base/mount_table.h"
#include "base/ownership.h"
#include "base/path_walk.h"
#include "base/private_directory.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rized {
namespace {

// Where glibc keeps the files of named semaphores.
constexpr const char* kDirectory = "/dev/shm";
constexpr std::string_view kPrefix = "sem.";
constexpr mode_t kMode = 0600;
// An account may put a file at the name again each time one is removed; the open gives up after these attempts.
constexpr int kAttempts = 4;

// The names of the directories in which the new semaphores are made (see asideUse).
constexpr std::string_view kAsidePrefix = ".sem-aside.";
constexpr const char* kNewName = "new";

// An account may mount file systems one upon another at a name, as many as fusermount3 lets it mount at all (1000 by
// default); no more are detached at once, so that one that mounts again as fast as they go holds no process for long.
constexpr int kMostMountsDetached = 1100;

// A holder replaces with a rename: /dev/shm is listed before the lock is taken and what came out is removed after it
// is let go, so a holder never keeps the others long. A file lock has no timed wait, so the wait is tries this far
// apart.
constexpr auto kLockPoll = std::chrono::milliseconds{10};
constexpr int kLockPolls = static_cast<int>(kLongestReplacementWait / kLockPoll);
constexpr const char* kLockName = "replacing";

bool isOwnSemaphore(const struct stat& status)
{
    return S_ISREG(status.st_mode) && isRootsAlone(status) && status.st_size == static_cast<off_t>(sizeof(sem_t));
}

// The size was checked, and only this account may change it, so the mapping never reaches past the file's end.
sem_t* mapped(const Descriptor& file)
{
    void* const address = ::mmap(nullptr, sizeof(sem_t), PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
    return address != MAP_FAILED ? static_cast<sem_t*>(address) : nullptr;
}

// What stands at the name: root's own semaphore, mapped, a file system mounted there, or what anything else is, or
// none of these when the name is free.
struct Standing {
    sem_t* semaphore = nullptr;
    bool mounted = false;
    std::optional<struct stat> other;

    bool free() const { return semaphore == nullptr && !mounted && !other; }
};

// Nothing, with errno, when the name cannot be looked at, or holds a file that looks fit and did not open.
std::optional<Standing> lookAt(const Descriptor& shm, const std::string& entry)
{
    // Without O_NONBLOCK a FIFO would wait for a writer, and a file under a lease for its holder.
    const Descriptor file = openEntry(shm.get(), entry.c_str(), O_RDWR | O_NONBLOCK);
    const int reason = errno;
    if (!file && reason == EXDEV)
        return Standing{.mounted = true};
    std::optional<struct stat> status;
    if (file) {
        struct stat facts {};
        if (::fstat(file.get(), &facts) != 0)
            return std::nullopt;
        status = facts;
    } else {
        status = factsOfEntry(shm.get(), entry.c_str());
        if (!status && errno == EXDEV)
            return Standing{.mounted = true}; // mounted after the open
        if (!status)
            return errno == ENOENT ? std::optional<Standing>{Standing{}} : std::nullopt;
    }
    if (!isOwnSemaphore(*status))
        return Standing{.other = status};
    if (!file && reason == ENOENT)
        return Standing{}; // it came after the open: the next look finds it
    if (!file) {
        errno = reason; // a file that looks fit and did not open is not for replacing
        return std::nullopt;
    }
    sem_t* const semaphore = mapped(file);
    return semaphore != nullptr ? std::optional<Standing>{Standing{.semaphore = semaphore}} : std::nullopt;
}

// The name by which the process reaches the open directory, for comparing with the mount table.
std::string pathOf(const Descriptor& directory)
{
    char path[PATH_MAX]{};
    const ssize_t length = ::readlink(nameThroughDescriptor(directory.get()).c_str(), path, sizeof path - 1);
    return length > 0 ? std::string{path, static_cast<size_t>(length)} : kDirectory;
}

// The type of the file system that was mounted last at `path`, as the mount table of the calling thread gives it. An
// account names its own file systems' types, so only letters, digits and a few marks are kept, and the rest shows as
// "?".
std::string typeMountedAt(const std::string& path)
{
    std::string type = "unknown";
    const std::optional<std::vector<Mount>> mounts = readMountTable();
    for (const Mount& mount : mounts.value_or(std::vector<Mount>{}))
        if (mount.point == path)
            type = mount.type;
    for (char& letter : type)
        if (std::isalnum(static_cast<unsigned char>(letter)) == 0 &&
            std::string_view{"._-+"}.find(letter) == std::string_view::npos)
            letter = '?';
    return type;
}

// Detaches every file system mounted at the entry, the last mounted first, telling of each. Only the kernel's own
// record of the mount is touched, so one that never answers is detached like any other. False, with errno, when one
// could not be detached, or more were mounted there than are detached at once.
bool detachMounts(const Descriptor& shm, const std::string& entry, const TakenAway& told)
{
    const std::string mountPoint = pathOf(shm) + "/" + entry;
    // Through the directory that was looked at, whatever its path leads to meanwhile; the last step is no link.
    const std::string target = nameThroughDescriptor(shm.get(), entry);
    for (int detached = 0; detached < kMostMountsDetached; ++detached) {
        const std::optional<bool> mounted = isMountPoint(shm.get(), entry.c_str());
        if (!mounted || !*mounted)
            return mounted.has_value() || errno == ENOENT;
        const std::string type = typeMountedAt(mountPoint);
        beforeDetachingMount(mountPoint);
        if (::umount2(target.c_str(), MNT_DETACH | UMOUNT_NOFOLLOW) != 0) {
            // Its account may take it away as well, or swap the entry for another, between the look and the detach:
            // the entry is looked at again.
            if (errno == EINVAL)
                continue;
            return false;
        }
        if (told.detached)
            told.detached(type);
    }
    errno = EBUSY;
    return false;
}

// The directories in which the new semaphores are made, and into which what stood at their names is moved. An
// account may keep filling what was swapped into one through a descriptor that it holds, so each is emptied as far as
// the process's share reaches (see kMostRemovedByAProcess); what earlier replacements left is listed once a process,
// before the replacement lock.
PrivateDirectoryUse asideUse()
{
    return {.prefix = kAsidePrefix, .suffix = {}, .removesLeftAtMake = false, .mayRemoveOne = takeOneOfProcessShare};
}

// Whether this process has looked for what earlier replacements left. Once is enough: what it finds later was left by
// processes that are still there, or that ended since, and a later process takes that on.
std::atomic<bool> leftAsideListed{false};

// The names of root's directories that may be those of earlier replacements: one that an account kept filling, one
// that a process's share did not reach to the end of, or one that a crash left, known by root's mark whatever its
// name. Listed before the replacement lock is taken; one that a process still uses holds its file lock, and is passed
// by when it comes to be removed.
std::vector<std::string> leftAside(const Descriptor& shm)
{
    beforeListingLeftAside();
    return PrivateDirectory::leftIn(shm.get());
}

// What one attempt at a semaphore takes out of use: the directory into which what stood at the name came out, and
// those that earlier replacements left. All are root's alone, and no process of root's puts anything in them again,
// so they may be removed at leisure: as it goes, which is once the replacement lock is let go.
class Spent {
public:
    explicit Spent(const Descriptor& directory) : shm{directory} {}
    Spent(const Spent&) = delete;
    Spent& operator=(const Spent&) = delete;

    ~Spent()
    {
        if (!aside && leftAside.empty())
            return;
        const int reason = errno;
        beforeRemovingAside();
        aside.reset();
        for (const std::string& name : leftAside)
            PrivateDirectory::removeLeft(shm.get(), name, asideUse());
        errno = reason;
    }

    const Descriptor& shm;
    std::optional<PrivateDirectory> aside;
    std::vector<std::string> leftAside;
};

// Whether the last wait of this process for the replacement lock ran out, and it has not had the lock since.
std::atomic<bool> lockWaitRanOut{false};

// Root's file of the replacement lock, in root's directory alone, which no other account can enter, so nothing but
// root's own can stand in it. Nothing, with errno, when that cannot be had: nothing is replaced then.
Descriptor replacementLockFile()
{
    // Made on the first replacement after a boot; root's umask may narrow the mode, never widen it.
    if (::mkdir(kReplacementLockDirectory, 0700) != 0 && errno != EEXIST)
        return Descriptor{};
    const Descriptor directory{::open(kReplacementLockDirectory, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat facts {};
    if (!directory || ::fstat(directory.get(), &facts) != 0)
        return Descriptor{};
    if (!isPrivateDirectory(facts)) {
        errno = EPERM;
        return Descriptor{};
    }
    Descriptor file{::openat(directory.get(), kLockName, O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kMode)};
    if (!file || ::fstat(file.get(), &facts) != 0)
        return Descriptor{};
    if (!S_ISREG(facts.st_mode) || facts.st_uid != kRoot) {
        errno = EPERM;
        return Descriptor{};
    }
    return file;
}

// Held while a process of root's looks at a name again and replaces what stands there. Each is a file description of
// its own, so the threads of one process exclude each other as processes do.
class ReplacementLock {
public:
    // Nothing, with errno, when it could not be had within its wait.
    static std::optional<ReplacementLock> take()
    {
        Descriptor file = replacementLockFile();
        if (!file)
            return std::nullopt;
        const int polls = lockWaitRanOut ? 0 : kLockPolls;
        for (int poll = 0;; ++poll) {
            if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
                lockWaitRanOut = false;
                return ReplacementLock{std::move(file)};
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return std::nullopt;
            if (poll == polls) {
                lockWaitRanOut = true;
                errno = ETIMEDOUT;
                return std::nullopt;
            }
            clock::sleepFor(kLockPoll);
        }
    }

    ReplacementLock(ReplacementLock&& other) noexcept = default;
    ReplacementLock& operator=(ReplacementLock&&) = delete;
    ReplacementLock(const ReplacementLock&) = delete;
    ReplacementLock& operator=(const ReplacementLock&) = delete;

    // The close lets go in any case; the unlock first lets go also where a child that the process forked meanwhile
    // still holds the same description.
    ~ReplacementLock()
    {
        if (!file_)
            return;
        const int reason = errno;
        ::flock(file_.get(), LOCK_UN);
        file_ = Descriptor{};
        errno = reason;
    }

private:
    explicit ReplacementLock(Descriptor file) : file_{std::move(file)} {}

    Descriptor file_;
};

// A new semaphore at the name, in place of `standing`, or nothing with errno EEXIST when an account changed what
// stands there since the look. What stands is replaced only under the replacement lock; a free name takes the new one
// in a rename that replaces nothing, and what earlier replacements left is then not looked for. What it takes out of
// use is left in `spent`.
sem_t* replace(const std::string& entry, const std::optional<struct stat>& standing, unsigned value,
               const TakenAway& told, Spent& spent)
{
    const Descriptor& shm = spent.shm;
    Descriptor parent{::fcntl(shm.get(), F_DUPFD_CLOEXEC, 0)};
    if (!parent)
        return nullptr;
    std::optional<PrivateDirectory> made = PrivateDirectory::makeIn(std::move(parent), kDirectory, asideUse());
    if (!made)
        return nullptr;
    const PrivateDirectory& aside = spent.aside.emplace(std::move(*made));

    const Descriptor file{::openat(aside.get(), kNewName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kMode)};
    sem_t initial{};
    if (!file || ::sem_init(&initial, 1, value) != 0 || ::fchmod(file.get(), kMode) != 0 ||
        !file.writeAll(bytesOf(initial)))
        return nullptr;

    const unsigned how = standing ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    if (::renameat2(aside.get(), kNewName, shm.get(), entry.c_str(), how) != 0) {
        if (errno == ENOENT || errno == EBUSY)
            errno = EEXIST; // the account took its thing away, or mounted on it: look again
        return nullptr;
    }
    if (!standing)
        return mapped(file);
    // What came out stands where only root reaches it by name, but an account may still mount on it through a
    // descriptor that it holds: it is looked at as it was at the name.
    const std::optional<struct stat> cameOut = factsOfEntry(aside.get(), kNewName);
    if (cameOut && isOwnSemaphore(*cameOut)) {
        // A process of root's made it at the free name meanwhile: it goes back.
        const Descriptor theirs = openEntry(aside.get(), kNewName, O_RDWR | O_NONBLOCK);
        struct stat facts {};
        if (theirs && ::fstat(theirs.get(), &facts) == 0 && isOwnSemaphore(facts) &&
            ::renameat2(aside.get(), kNewName, shm.get(), entry.c_str(), RENAME_EXCHANGE) == 0)
            return mapped(theirs);
    }
    if (told.movedAside)
        told.movedAside(cameOut.value_or(*standing));
    return mapped(file);
}

} // namespace

[[gnu::weak]] void beforeReplacingSemaphore(std::string_view /*path*/) {}
[[gnu::weak]] void beforeDetachingMount(std::string_view /*path*/) {}
[[gnu::weak]] void beforeListingLeftAside() {}
[[gnu::weak]] void beforeRemovingAside() {}

NamedSemaphore::NamedSemaphore(NamedSemaphore&& other) noexcept : semaphore_{std::exchange(other.semaphore_, nullptr)}
{
}

NamedSemaphore& NamedSemaphore::operator=(NamedSemaphore&& other) noexcept
{
    if (this != &other) {
        close();
        semaphore_ = std::exchange(other.semaphore_, nullptr);
    }
    return *this;
}

NamedSemaphore::~NamedSemaphore()
{
    close();
}

NamedSemaphore NamedSemaphore::open(std::string_view name, unsigned value, const TakenAway& told)
{
    const std::string entry = std::string{kPrefix} + std::string{name.starts_with('/') ? name.substr(1) : name};
    const std::string path = std::string{kDirectory} + "/" + entry;
    const Descriptor shm{::open(kDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!shm)
        return {};
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::optional<Standing> standing = lookAt(shm, entry);
        if (!standing)
            return {};
        if (standing->semaphore != nullptr)
            return NamedSemaphore{standing->semaphore};

        // Declared before the lock, so that what the replacement took out of use is removed once the lock is let go.
        Spent spent{shm};
        const bool free = standing->free();
        // Listed before the lock is taken, as a full /dev/shm is slow to list.
        if (!free && !leftAsideListed.exchange(true))
            spent.leftAside = leftAside(shm);
        const std::optional<ReplacementLock> lock = free ? std::nullopt : ReplacementLock::take();
        if (!free) {
            if (!lock)
                return {};
            standing = lookAt(shm, entry); // another process of root's may have put its semaphore there meanwhile
            if (standing && standing->mounted) {
                if (!detachMounts(shm, entry, told))
                    return {};
                standing = lookAt(shm, entry);
            }
            if (!standing)
                return {};
            if (standing->semaphore != nullptr)
                return NamedSemaphore{standing->semaphore};
            if (standing->mounted)
                continue; // mounted again meanwhile
            beforeReplacingSemaphore(path);
        }
        if (sem_t* const made = replace(entry, standing->other, value, told, spent))
            return NamedSemaphore{made};
        if (errno != EEXIST)
            return {};
    }
    return {};
}

bool NamedSemaphore::close()
{
    return semaphore_ == nullptr || ::munmap(std::exchange(semaphore_, nullptr), sizeof(sem_t)) == 0;
}

} // namespace rized
