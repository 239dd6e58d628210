// Stands in for the C library's open and read functions, and fails them on request. The real function is the next one
// that the dynamic linker finds, which under a sanitizer is its interceptor.
#include "support/file_faults.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace rized::test::files {
namespace {

struct Faults {
    std::mutex mutex;
    // Read without the lock, so that opens made while no test looks are not ordered by it for the thread sanitizer.
    std::atomic<bool> armed = false;
    std::string name;
    int error = 0;
    unsigned skip = 0;
    unsigned times = 0;
    unsigned failed = 0;
};

// Never destroyed, since the library's threads open and read files as the process ends.
Faults& openFaults()
{
    static Faults& instance = *new Faults;
    return instance;
}

Faults& readFaults()
{
    static Faults& instance = *new Faults;
    return instance;
}

bool hasLastName(const char* path, const std::string& name)
{
    const char* const slash = std::strrchr(path, '/');
    return name == (slash != nullptr ? slash + 1 : path);
}

// The error that this call on the file at `path` is to fail with; 0 to make it.
int strike(Faults& state, const char* path)
{
    if (!state.armed.load(std::memory_order_relaxed) || path == nullptr)
        return 0;
    const std::lock_guard lock{state.mutex};
    if (state.times == 0 || !hasLastName(path, state.name))
        return 0;
    if (state.skip > 0) {
        --state.skip;
        return 0;
    }
    if (state.times != sim::kAlways)
        --state.times;
    ++state.failed;
    return state.error;
}

// A mode follows the flags only where a file may be made.
bool takesMode(int flags)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

template <typename Function, typename... Arguments>
int passOn(const char* name, const char* path, Arguments... arguments)
{
    if (const int error = strike(openFaults(), path)) {
        errno = error;
        return -1;
    }
    static Function* const next = reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
    return next(arguments...);
}

// The error that a read of the descriptor is to fail with; 0 to make it. The name is looked up only while reads are
// to fail, and a descriptor without one, such as a pipe's, never fails.
int strikeRead(int descriptor)
{
    Faults& state = readFaults();
    if (!state.armed.load(std::memory_order_relaxed))
        return 0;
    const int reason = errno;
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX]{};
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    errno = reason;
    return length > 0 && path[0] == '/' ? strike(state, path) : 0;
}

template <typename Function, typename... Arguments>
ssize_t readOn(const char* name, int descriptor, Arguments... arguments)
{
    if (const int error = strikeRead(descriptor)) {
        errno = error;
        return -1;
    }
    static Function* const next = reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
    return next(descriptor, arguments...);
}

void arm(Faults& state, const std::string& name, int error, unsigned nth, unsigned times)
{
    const std::lock_guard lock{state.mutex};
    state.name = name;
    state.error = error;
    state.skip = nth - 1;
    state.times = times;
    state.failed = 0;
    state.armed = true;
}

unsigned failedIn(Faults& state)
{
    const std::lock_guard lock{state.mutex};
    return state.failed;
}

void disarm(Faults& state)
{
    const std::lock_guard lock{state.mutex};
    state.armed = false;
    state.times = 0;
}

using Open = int(const char*, int, ...);
using OpenAt = int(int, const char*, int, ...);
using OpenChecked = int(const char*, int);
using OpenAtChecked = int(int, const char*, int);
using Read = ssize_t(int, void*, size_t);
using ReadChecked = ssize_t(int, void*, size_t, size_t);

} // namespace

void failOpens(const std::string& name, int error, unsigned nth, unsigned times)
{
    arm(openFaults(), name, error, nth, times);
}

unsigned failedOpens()
{
    return failedIn(openFaults());
}

void failReads(const std::string& name, int error, unsigned nth, unsigned times)
{
    arm(readFaults(), name, error, nth, times);
}

unsigned failedReads()
{
    return failedIn(readFaults());
}

void clearFaults()
{
    disarm(openFaults());
    disarm(readFaults());
}

} // namespace rized::test::files

using rized::test::files::Open;
using rized::test::files::OpenAt;
using rized::test::files::OpenAtChecked;
using rized::test::files::OpenChecked;
using rized::test::files::passOn;
using rized::test::files::Read;
using rized::test::files::ReadChecked;
using rized::test::files::readOn;
using rized::test::files::takesMode;

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = takesMode(flags) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return passOn<Open>("open", path, path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = takesMode(flags) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return passOn<Open>("open64", path, path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = takesMode(flags) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return passOn<OpenAt>("openat", path, directory, path, flags, mode);
}

int openat64(int directory, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = takesMode(flags) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return passOn<OpenAt>("openat64", path, directory, path, flags, mode);
}

// The checked forms that a fortified build calls where the flags are not known when it is compiled.
int __open_2(const char* path, int flags) // NOLINT(bugprone-reserved-identifier)
{
    return passOn<OpenChecked>("__open_2", path, path, flags);
}

int __openat_2(int directory, const char* path, int flags) // NOLINT(bugprone-reserved-identifier)
{
    return passOn<OpenAtChecked>("__openat_2", path, directory, path, flags);
}

ssize_t read(int descriptor, void* buffer, size_t size)
{
    return readOn<Read>("read", descriptor, buffer, size);
}

ssize_t __read_chk(int descriptor, void* buffer, size_t size, size_t room) // NOLINT(bugprone-reserved-identifier)
{
    return readOn<ReadChecked>("__read_chk", descriptor, buffer, size, room);
}

} // extern "C"
