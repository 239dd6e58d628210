// The file of a semaphore is checked and used through one descriptor, so that no name can be swapped in between. A new
// one is written in full in a directory of root's alone before it is renamed into place, where it has one name from the
// first: a process that meets it there finds it whole.
//
// Root may rename anything in /dev/shm, so whatever an account left at the name, a directory too, is swapped out by the
// same rename that puts the new semaphore in. That rename cannot ask what it moves, so the processes of root replace
// only under one lock, and look again once they hold it: a good semaphore that another of them has just put there is
// never moved, and a planted thing is replaced once. What came out is removed only once the lock is let go: it stands
// in a directory of root's alone by then, where no one else reaches it, and an account may have left millions of files.
#include "base/named_semaphore.h"

#include "base/bytes.h"
#include "base/clock.h"
#include "base/descriptor.h"
#include "base/ownership.h"
#include "base/random_name.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/sem.h>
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

// The directories in which the new semaphores are made, and into which what stood at their names is moved.
constexpr std::string_view kAsidePrefix = ".sem-aside.";
constexpr const char* kNewName = "new";
// What an account nests deeper than this in a directory that it left at a name stays in root's directory for a later
// process to try again; no descriptor or stack is spent on more.
constexpr int kDeepestRemoved = 32;

// Replacing takes a rename, and the first replacement of a process a listing of /dev/shm; what came out is removed
// after, so a holder never keeps the others long.
constexpr auto kLockWait = 10s;
constexpr mode_t kLockMode = 0600;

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

// What stands at the name: root's own semaphore, mapped, or what anything else is, or neither when the name is free.
struct Standing {
    sem_t* semaphore = nullptr;
    std::optional<struct stat> other;
};

// Nothing, with errno, when the name cannot be looked at, or holds a file that looks fit and did not open.
std::optional<Standing> lookAt(const std::string& path)
{
    // Without O_NONBLOCK a FIFO would wait for a writer; O_NOFOLLOW leaves a link where it is.
    const Descriptor file = Descriptor::open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
    const int reason = errno;
    struct stat status {};
    if (file ? ::fstat(file.get(), &status) != 0 : ::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::optional<Standing>{Standing{}} : std::nullopt;
    if (!isOwnSemaphore(status))
        return Standing{.other = status};
    if (!file && reason == ENOENT)
        return Standing{}; // it came after the open: the look under the lock finds it
    if (!file) {
        errno = reason; // a file that looks fit and did not open is not for replacing
        return std::nullopt;
    }
    sem_t* const semaphore = mapped(file);
    return semaphore != nullptr ? std::optional<Standing>{Standing{.semaphore = semaphore}} : std::nullopt;
}

// Whether the directory opened in `parent` lies on the parent's mount. Root may have mounted something, a bind mount
// of any folder of the host too, on a directory that an account left at a name, and what is removed there is never
// that mount's.
bool onSameMount(int parent, int directory)
{
    struct statx above {};
    struct statx below {};
    if (::statx(parent, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &above) != 0 ||
        ::statx(directory, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &below) != 0)
        return false;
    if ((below.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 && (below.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0)
        return false;
    return above.stx_dev_major == below.stx_dev_major && above.stx_dev_minor == below.stx_dev_minor;
}

// What this process may still remove, of kMostRemovedByAProcess.
std::atomic<int> removalsLeft{kMostRemovedByAProcess};

// Takes one removal from the process's share, or none when it is spent.
bool mayRemoveOne()
{
    int left = removalsLeft.load(std::memory_order_relaxed);
    while (left > 0 && !removalsLeft.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
    }
    return left > 0;
}

void removeTree(int parent, const char* name, int depth);

// Removes what the open directory holds, as far as the process's share reaches. An account that still holds a
// descriptor of a directory in it can add to it meanwhile; what is left then stays.
void removeEntries(int directory, int depth)
{
    // A descriptor of its own, so that the listing starts at the beginning and the caller's stays open.
    const int listed = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (listing == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const dirent* const entry = ::readdir(listing)) {
        const std::string_view entryName = entry->d_name;
        if (entryName != "." && entryName != "..")
            removeTree(::dirfd(listing), entry->d_name, depth);
        if (removalsLeft.load(std::memory_order_relaxed) <= 0)
            break;
    }
    ::closedir(listing);
}

// Removes the entry and, when it is a directory, what it holds, never following a link: unlinkat takes a link itself.
void removeTree(int parent, const char* name, int depth)
{
    struct stat facts {};
    if (!mayRemoveOne() || ::fstatat(parent, name, &facts, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(facts.st_mode)) {
        ::unlinkat(parent, name, 0);
        return;
    }
    if (depth < kDeepestRemoved) {
        const Descriptor directory{::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        if (directory && onSameMount(parent, directory.get()))
            removeEntries(directory.get(), depth + 1);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Removes root's directory `name` of /dev/shm, open as `directory`, with what it holds as far as the process's share
// reaches. Another process of root's may have removed it meanwhile, and an account put its own under the freed name:
// the name goes only while it is still that directory's.
void removeAside(const Descriptor& shm, const std::string& name, const Descriptor& directory)
{
    removeEntries(directory.get(), 1);
    struct stat opened {};
    struct stat named {};
    if (::fstat(directory.get(), &opened) == 0 &&
        ::fstatat(shm.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino)
        ::unlinkat(shm.get(), name.c_str(), AT_REMOVEDIR);
}

// Whether this process has looked for what earlier replacements left. Once is enough: what it finds later was left by
// processes that are still there, or that ended since, and a later process takes that on.
std::atomic<bool> leftAsideListed{false};

// The names of root's directories of earlier replacements that are still there, as one that an account kept filling,
// one that a process's share did not reach to the end of, or one that a crash left. Listed under the replacement lock,
// so none of them is one that a holder of the lock uses.
std::vector<std::string> leftAside(const Descriptor& shm)
{
    beforeListingLeftAside();
    std::vector<std::string> names;
    const int listed = ::openat(shm.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (listing == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    while (const dirent* const entry = ::readdir(listing)) {
        struct stat facts {};
        if (std::string_view{entry->d_name}.starts_with(kAsidePrefix) &&
            ::fstatat(shm.get(), entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) == 0 && isPrivateDirectory(facts))
            names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    return names;
}

// Removes one that leftAside named, if it is still root's directory alone and on /dev/shm's own mount.
void removeLeftAside(const Descriptor& shm, const std::string& name)
{
    const Descriptor directory{::openat(shm.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat facts {};
    if (directory && ::fstat(directory.get(), &facts) == 0 && isPrivateDirectory(facts) &&
        onSameMount(shm.get(), directory.get()))
        removeAside(shm, name, directory);
}

// A new directory of root's alone in /dev/shm, under a name that no account can take beforehand. Whatever is swapped
// into it is out of every other account's reach by name, and it goes with the directory.
class AsideDirectory {
public:
    static std::optional<AsideDirectory> makeIn(const Descriptor& shm)
    {
        const std::optional<std::string> letters = unguessableLetters();
        if (!letters)
            return std::nullopt;
        std::string name = std::string{kAsidePrefix} + *letters;
        if (::mkdirat(shm.get(), name.c_str(), 0700) != 0)
            return std::nullopt;
        AsideDirectory made{shm, std::move(name)};
        made.directory_ =
            Descriptor{::openat(shm.get(), made.name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        struct stat facts {};
        if (!made.directory_ || ::fstat(made.directory_.get(), &facts) != 0 || !isPrivateDirectory(facts)) {
            made.directory_ = Descriptor{};
            return std::nullopt;
        }
        return made;
    }

    AsideDirectory(AsideDirectory&& other) noexcept
        : shm_{other.shm_}, name_{std::move(other.name_)}, directory_{std::move(other.directory_)}
    {
        other.name_.clear();
    }
    AsideDirectory& operator=(AsideDirectory&&) = delete;
    AsideDirectory(const AsideDirectory&) = delete;
    AsideDirectory& operator=(const AsideDirectory&) = delete;

    ~AsideDirectory()
    {
        if (name_.empty())
            return;
        const int reason = errno;
        if (directory_)
            removeAside(shm_, name_, directory_);
        else
            ::unlinkat(shm_.get(), name_.c_str(), AT_REMOVEDIR); // it was not ours to open: at most an empty one goes
        errno = reason;
    }

    int get() const { return directory_.get(); }

private:
    AsideDirectory(const Descriptor& shm, std::string name) : shm_{shm}, name_{std::move(name)} {}

    const Descriptor& shm_;
    std::string name_;
    Descriptor directory_;
};

// What one attempt at a semaphore takes out of use: the directory into which what stood at the name came out, and
// those that earlier replacements left. All are root's alone, and no process of root's puts anything in them again,
// so they may be removed at leisure: as it goes, which is once the replacement lock is let go.
class Spent {
public:
    Spent() = default;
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
            removeLeftAside(shm, name);
        errno = reason;
    }

    Descriptor shm;
    std::optional<AsideDirectory> aside;
    std::vector<std::string> leftAside;
};

// As semctl(2) takes its fourth argument.
union SemaphoreSetArgument {
    int value;
    semid_ds* facts;
};

// Root's set at the key, made when there is none. One that another account made first is removed by its number: the
// system gives that number to no set made after it, so root's own is never the one removed.
int lockSet()
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int made = ::semget(kReplacementLockKey, 1, IPC_CREAT | IPC_EXCL | kLockMode);
        if (made >= 0 || errno != EEXIST)
            return made;
        const int standing = ::semget(kReplacementLockKey, 0, 0);
        semid_ds facts{};
        if (standing < 0 || ::semctl(standing, 0, IPC_STAT, SemaphoreSetArgument{.facts = &facts}) != 0)
            continue; // removed meanwhile
        if (facts.sem_perm.cuid == kRoot && facts.sem_perm.uid == kRoot && (facts.sem_perm.mode & 077) == 0 &&
            facts.sem_nsems == 1)
            return standing;
        ::semctl(standing, 0, IPC_RMID);
    }
    errno = EEXIST;
    return -1;
}

// Held while a process of root's looks at a name again and replaces what stands there. A process that ends holding it
// lets it go with its end, as the system undoes its hold.
class ReplacementLock {
public:
    static std::optional<ReplacementLock> take()
    {
        const int set = lockSet();
        if (set < 0)
            return std::nullopt;
        // Wait until it is free and take it, in one step.
        sembuf steps[] = {{.sem_num = 0, .sem_op = 0, .sem_flg = 0},
                          {.sem_num = 0, .sem_op = 1, .sem_flg = static_cast<short>(SEM_UNDO)}};
        const clock::Duration limit = clock::blockingTime(kLockWait);
        const timespec wait{.tv_sec = limit / 1s, .tv_nsec = (limit % 1s).count()};
        while (::semtimedop(set, steps, std::size(steps), &wait) != 0)
            if (errno != EINTR)
                return std::nullopt;
        return ReplacementLock{set};
    }

    ReplacementLock(ReplacementLock&& other) noexcept : set_{std::exchange(other.set_, -1)} {}
    ReplacementLock& operator=(ReplacementLock&&) = delete;
    ReplacementLock(const ReplacementLock&) = delete;
    ReplacementLock& operator=(const ReplacementLock&) = delete;

    ~ReplacementLock()
    {
        if (set_ < 0)
            return;
        const int reason = errno;
        sembuf release{.sem_num = 0, .sem_op = -1, .sem_flg = static_cast<short>(SEM_UNDO | IPC_NOWAIT)};
        ::semop(set_, &release, 1);
        errno = reason;
    }

private:
    explicit ReplacementLock(int set) : set_{set} {}

    int set_;
};

// A new semaphore at the name, in place of `standing`, or nothing with errno EEXIST when an account changed what
// stands there since the look. Something that stands is replaced only under the replacement lock; without it a free
// name is taken, and what earlier replacements left is not looked for. What it takes out of use is left in `spent`.
sem_t* replace(const std::string& entry, const std::optional<struct stat>& standing, unsigned value,
               const MovedAside& movedAside, bool locked, Spent& spent)
{
    spent.shm = Descriptor::open(kDirectory, O_RDONLY | O_DIRECTORY);
    const Descriptor& shm = spent.shm;
    if (!shm)
        return nullptr;
    if (locked && !leftAsideListed.exchange(true))
        spent.leftAside = leftAside(shm);
    std::optional<AsideDirectory> made = AsideDirectory::makeIn(shm);
    if (!made)
        return nullptr;
    const AsideDirectory& aside = spent.aside.emplace(std::move(*made));

    const Descriptor file{::openat(aside.get(), kNewName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kMode)};
    sem_t initial{};
    if (!file || ::sem_init(&initial, 1, value) != 0 || ::fchmod(file.get(), kMode) != 0 ||
        !file.writeAll(bytesOf(initial)))
        return nullptr;

    const unsigned how = standing ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    if (::renameat2(aside.get(), kNewName, shm.get(), entry.c_str(), how) != 0) {
        if (errno == ENOENT)
            errno = EEXIST; // the account took its thing away: look again
        return nullptr;
    }
    struct stat cameOut {};
    if (!standing || ::fstatat(aside.get(), kNewName, &cameOut, AT_SYMLINK_NOFOLLOW) != 0)
        return mapped(file);
    if (isOwnSemaphore(cameOut)) {
        // A process of root's that could not have the lock made it at the free name meanwhile: it goes back.
        const Descriptor theirs{::openat(aside.get(), kNewName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
        struct stat facts {};
        if (theirs && ::fstat(theirs.get(), &facts) == 0 && isOwnSemaphore(facts) &&
            ::renameat2(aside.get(), kNewName, shm.get(), entry.c_str(), RENAME_EXCHANGE) == 0)
            return mapped(theirs);
    }
    if (movedAside)
        movedAside(cameOut);
    return mapped(file);
}

} // namespace

[[gnu::weak]] void beforeReplacingSemaphore(std::string_view /*path*/) {}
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

NamedSemaphore NamedSemaphore::open(std::string_view name, unsigned value, const MovedAside& movedAside)
{
    const std::string entry = std::string{kPrefix} + std::string{name.starts_with('/') ? name.substr(1) : name};
    const std::string path = std::string{kDirectory} + "/" + entry;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::optional<Standing> standing = lookAt(path);
        if (!standing)
            return {};
        if (standing->semaphore != nullptr)
            return NamedSemaphore{standing->semaphore};

        // Declared before the lock, so that what the replacement took out of use is removed once the lock is let go.
        Spent spent;
        const std::optional<ReplacementLock> lock = ReplacementLock::take();
        if (!lock) {
            // An account can keep the lock from root: it makes a set at the key again each time root removes one, or
            // fills the system's sets. A free name still takes a new semaphore, in a rename that replaces nothing;
            // only what stands at a name waits for the lock, so that no good semaphore is moved aside.
            if (standing->other)
                return {};
        } else {
            standing = lookAt(path); // another process of root's may have put its semaphore there meanwhile
            if (!standing)
                return {};
            if (standing->semaphore != nullptr)
                return NamedSemaphore{standing->semaphore};
            beforeReplacingSemaphore(path);
        }
        if (sem_t* const made = replace(entry, standing->other, value, movedAside, lock.has_value(), spent))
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
