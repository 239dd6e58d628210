// The file of a semaphore is checked and used through one descriptor, so that no name can be swapped in between, and a
// new one is written in full under a name of its own before it is renamed into place, where it has one name from the
// first: a process that meets it there finds it whole.
#include "base/named_semaphore.h"

#include "base/bytes.h"
#include "base/descriptor.h"
#include "base/file.h"
#include "base/ownership.h"
#include "base/random_name.h"
#include "base/scope_exit.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rized {
namespace {

// Where glibc keeps the files of named semaphores.
constexpr std::string_view kDirectory = "/dev/shm/";
constexpr std::string_view kPrefix = "sem.";
constexpr mode_t kMode = 0600;
// An account may put a file at the name again each time one is removed; the open gives up after these attempts.
constexpr int kAttempts = 4;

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

// Removes the file that was found at the path, unless something else stands there by now: another process of the
// account may have replaced it with a good one already. False when it cannot be removed, as a directory cannot.
bool removeFound(const std::string& path, const struct stat& found)
{
    struct stat standing {};
    if (::lstat(path.c_str(), &standing) != 0)
        return errno == ENOENT;
    if (standing.st_dev != found.st_dev || standing.st_ino != found.st_ino)
        return true;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// A semaphore of the account's that stands at the path, or nothing with errno ENOENT once the path is free.
sem_t* openStanding(const std::string& path)
{
    // Without O_NONBLOCK a FIFO would wait for a writer; O_NOFOLLOW leaves a link where it is.
    const Descriptor file = Descriptor::open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
    const int reason = errno;
    struct stat status {};
    if (file ? ::fstat(file.get(), &status) != 0 : ::lstat(path.c_str(), &status) != 0)
        return nullptr;
    if (isOwnSemaphore(status)) {
        if (file)
            return mapped(file);
        errno = reason; // a file that looks fit and did not open is not for removing
        return nullptr;
    }
    if (removeFound(path, status))
        errno = ENOENT;
    return nullptr;
}

// A new semaphore at the path, or nothing with errno EEXIST when a file came first.
sem_t* make(const std::string& path, unsigned value)
{
    const std::optional<std::string> letters = unguessableLetters();
    if (!letters)
        return nullptr;
    const std::string temporary = std::string{kDirectory} + ".new-" + std::string{kPrefix} + *letters;
    const Descriptor file = Descriptor::open(temporary, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, kMode);
    if (!file)
        return nullptr;
    ScopeExit removeTemporary{[&] {
        const int reason = errno;
        ::unlink(temporary.c_str());
        errno = reason;
    }};

    sem_t initial{};
    if (::sem_init(&initial, 1, value) != 0 || ::fchmod(file.get(), kMode) != 0 || !file.writeAll(bytesOf(initial)) ||
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0)
        return nullptr;
    removeTemporary.dismiss();
    return mapped(file);
}

} // namespace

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

NamedSemaphore NamedSemaphore::open(std::string_view name, unsigned value)
{
    const std::string path =
        std::string{kDirectory} + std::string{kPrefix} + std::string{name.starts_with('/') ? name.substr(1) : name};
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (sem_t* const standing = openStanding(path))
            return NamedSemaphore{standing};
        if (errno != ENOENT)
            return {};
        if (sem_t* const made = make(path, value))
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
