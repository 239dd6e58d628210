// POSIX named semaphores that only the process's own account can reach. Their files stand in /dev/shm, where every
// account may leave a file under any name that is free: an empty one, a link, a FIFO, a directory, a semaphore that it
// holds, or a file system of its own mounted on one of those.
#pragma once

#include <semaphore.h>
#include <string_view>
#include <sys/stat.h>

#include <chrono>
#include <functional>

namespace rized {

// The lock that the processes of root hold while they replace what stands at a semaphore's name, so that two of them
// never replace one thing twice: a file lock on root's file in a directory of root's alone, mode 0700, which no other
// account can reach. It is let go as the file is closed, also by the end of its process.
inline constexpr const char* kReplacementLockDirectory = "/run/rized-semaphores";
inline constexpr const char* kReplacementLockFile = "/run/rized-semaphores/replacing";

// How long a replacement waits for that lock. A process that once waited so long in vain tries it only once from then
// on, until it has had it again, so that a holder that does not let go delays no start by more than this.
inline constexpr std::chrono::seconds kLongestReplacementWait{10};

// What a replacement tells of what it took away from the name.
struct TakenAway {
    // A thing that stood at the name and was moved aside: what lstat(2) said of it.
    std::function<void(const struct stat& facts)> movedAside;
    // A file system that was mounted at the name and was detached, by its type as the mount table gives it.
    std::function<void(std::string_view type)> detached;
};

class NamedSemaphore {
public:
    NamedSemaphore() = default;
    NamedSemaphore(NamedSemaphore&& other) noexcept;
    NamedSemaphore& operator=(NamedSemaphore&& other) noexcept;
    ~NamedSemaphore();

    // The semaphore `name` ("/" and a name, as sem_open takes it), shared with every process that opens it so. One that
    // stands is taken only when it is this account's regular file with one name, writable by no one else and of a
    // semaphore's size, as sem_open makes one: a holder of it keeps it. A free name takes a new one with mode 0600 and
    // `value` at once. Anything else at the name is swapped for a new one under the replacement lock: a file system
    // mounted there is first detached, without a request to it, and a directory goes with whatever is in it. Once the
    // lock is let go, what came out is removed, as far as the process's share reaches (kMostRemovedByAProcess in
    // base/private_directory.h), without following any link in it or entering a mount. Nothing when that fails; errno
    // tells why.
    static NamedSemaphore open(std::string_view name, unsigned value, const TakenAway& told = {});

    explicit operator bool() const { return semaphore_ != nullptr; }
    // For sem_wait(3) and the like, never for sem_close(3).
    sem_t* get() const { return semaphore_; }

    // False when the system could not let go of it. The semaphore stays in the system for the other processes.
    bool close();

private:
    explicit NamedSemaphore(sem_t* semaphore) : semaphore_{semaphore} {}

    sem_t* semaphore_ = nullptr;
};

// Called under the replacement lock, once a look at `path` has found something to replace and before it is replaced.
// It does nothing; the tests link one of their own, which can hold a process there.
void beforeReplacingSemaphore(std::string_view path);

// Called under the replacement lock, once a file system has been found mounted at `path` and before it is detached.
// It does nothing; the tests link one of their own, which can take the mount away there, as its account may.
void beforeDetachingMount(std::string_view path);

// Called before /dev/shm is listed for the directories that earlier replacements left. It does nothing; the tests link
// one of their own, which counts the listings.
void beforeListingLeftAside();

// Called before the directories that a replacement took out of use are removed. It does nothing; the tests link one
// of their own, which sees whether the replacement lock is held then.
void beforeRemovingAside();

} // namespace rized
