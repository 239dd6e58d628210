// Stands in for the C library's open functions, and fails them on request. The real function is the next one that the
// dynamic linker finds, which under a sanitizer is its interceptor.
#include "support/file_faults.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>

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

// Never destroyed, since the library's threads open files as the process ends.
Faults& faults()
{
    static Faults& instance = *new Faults;
    return instance;
}

bool hasLastName(const char* path, const std::string& name)
{
    const char* const slash = std::strrchr(path, '/');
    return name == (slash != nullptr ? slash + 1 : path);
}

// The error that this open is to fail with; 0 to make it.
int strike(const char* path)
{
    Faults& state = faults();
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
    if (const int error = strike(path)) {
        errno = error;
        return -1;
    }
    static Function* const next = reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
    return next(arguments...);
}

using Open = int(const char*, int, ...);
using OpenAt = int(int, const char*, int, ...);
using OpenChecked = int(const char*, int);
using OpenAtChecked = int(int, const char*, int);

} // namespace

void failOpens(const std::string& name, int error, unsigned nth, unsigned times)
{
    Faults& state = faults();
    const std::lock_guard lock{state.mutex};
    state.name = name;
    state.error = error;
    state.skip = nth - 1;
    state.times = times;
    state.failed = 0;
    state.armed = true;
}

unsigned failedOpens()
{
    Faults& state = faults();
    const std::lock_guard lock{state.mutex};
    return state.failed;
}

void clearFaults()
{
    Faults& state = faults();
    const std::lock_guard lock{state.mutex};
    state.armed = false;
    state.times = 0;
}

} // namespace rized::test::files

using rized::test::files::Open;
using rized::test::files::OpenAt;
using rized::test::files::OpenAtChecked;
using rized::test::files::OpenChecked;
using rized::test::files::passOn;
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

} // extern "C"
