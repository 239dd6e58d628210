// Stands in for the C library's socket functions, and fails them on request. The real function is the next one that
// the dynamic linker finds, which under a sanitizer is its interceptor.
#include "support/socket_faults.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <type_traits>

namespace rized::test::sockets {
namespace {

// An error that the call can really return, and that does not ask for the call to be repeated at once.
struct Failure {
    const char* name;
    int error;
};

constexpr Failure kFailures[] = {
    {"socket", EMFILE},        {"bind", EADDRINUSE},   {"listen", EADDRINUSE},  {"connect", ECONNREFUSED},
    {"accept4", EMFILE},       {"setsockopt", ENOMEM}, {"getsockopt", ENOBUFS}, {"poll", ENOMEM},
    {"epoll_create1", EMFILE}, {"epoll_ctl", ENOMEM},  {"epoll_wait", ENOMEM},  {"send", ECONNRESET},
    {"recv", ECONNRESET},      {"shutdown", ENOTCONN},
};

struct Faults {
    std::mutex mutex;
    // Read without the lock, so that calls made while no test looks are not ordered by it for the thread sanitizer.
    std::atomic<bool> journaling = false;
    std::vector<sim::Json> journal;
    std::string name;
    unsigned skip = 0;
    unsigned times = 0;
};

// Never destroyed, since the library's threads make their last calls as the process ends.
Faults& faults()
{
    static Faults& instance = *new Faults;
    return instance;
}

// The error that this call is to fail with; 0 to make it.
int strike(const char* name)
{
    Faults& state = faults();
    if (!state.journaling.load(std::memory_order_relaxed))
        return 0;
    const std::lock_guard lock{state.mutex};
    if (!state.journaling)
        return 0;
    state.journal.push_back({{"call", name}});
    if (state.times == 0 || state.name != name)
        return 0;
    if (state.skip > 0) {
        --state.skip;
        return 0;
    }
    if (state.times != sim::kAlways)
        --state.times;
    for (const Failure& failure : kFailures) {
        if (state.name == failure.name)
            return failure.error;
    }
    return EIO;
}

// Calls the real function unless this call is to fail.
template <auto& function, typename... Arguments>
auto passOn(const char* name, Arguments... arguments)
{
    using Function = std::remove_reference_t<decltype(function)>;
    if (const int error = strike(name)) {
        errno = error;
        return decltype(function(arguments...)){-1};
    }
    static Function* const next = reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
    return next(arguments...);
}

} // namespace

void clearJournal()
{
    Faults& state = faults();
    const std::lock_guard lock{state.mutex};
    state.journal.clear();
    state.journaling = true;
    state.times = 0;
}

std::vector<sim::Json> journal()
{
    Faults& state = faults();
    const std::lock_guard lock{state.mutex};
    return state.journal;
}

void failCalls(const std::string& name, unsigned nth, unsigned times)
{
    Faults& state = faults();
    const std::lock_guard lock{state.mutex};
    state.name = name;
    state.skip = nth - 1;
    state.times = times;
}

void clearFaults()
{
    Faults& state = faults();
    const std::lock_guard lock{state.mutex};
    state.journaling = false;
    state.times = 0;
}

size_t openSockets()
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator{"/proc/self/fd"}) {
        std::error_code gone;
        count += std::filesystem::read_symlink(entry.path(), gone).native().starts_with("socket:");
    }
    return count;
}

} // namespace rized::test::sockets

using rized::test::sockets::passOn;

extern "C" {

int socket(int domain, int type, int protocol) noexcept
{
    return passOn<::socket>("socket", domain, type, protocol);
}

int bind(int socket, const sockaddr* address, socklen_t length) noexcept
{
    return passOn<::bind>("bind", socket, address, length);
}

int listen(int socket, int backlog) noexcept
{
    return passOn<::listen>("listen", socket, backlog);
}

int connect(int socket, const sockaddr* address, socklen_t length)
{
    return passOn<::connect>("connect", socket, address, length);
}

int accept4(int socket, sockaddr* address, socklen_t* length, int flags)
{
    return passOn<::accept4>("accept4", socket, address, length, flags);
}

int setsockopt(int socket, int level, int option, const void* value, socklen_t length) noexcept
{
    return passOn<::setsockopt>("setsockopt", socket, level, option, value, length);
}

int getsockopt(int socket, int level, int option, void* value, socklen_t* length) noexcept
{
    return passOn<::getsockopt>("getsockopt", socket, level, option, value, length);
}

int poll(pollfd* entries, nfds_t count, int timeout)
{
    return passOn<::poll>("poll", entries, count, timeout);
}

int epoll_create1(int flags) noexcept
{
    return passOn<::epoll_create1>("epoll_create1", flags);
}

int epoll_ctl(int queue, int operation, int socket, epoll_event* event) noexcept
{
    return passOn<::epoll_ctl>("epoll_ctl", queue, operation, socket, event);
}

int epoll_wait(int queue, epoll_event* events, int count, int timeout)
{
    return passOn<::epoll_wait>("epoll_wait", queue, events, count, timeout);
}

ssize_t send(int socket, const void* bytes, size_t count, int flags)
{
    return passOn<::send>("send", socket, bytes, count, flags);
}

ssize_t recv(int socket, void* room, size_t count, int flags)
{
    return passOn<::recv>("recv", socket, room, count, flags);
}

int shutdown(int socket, int how) noexcept
{
    return passOn<::shutdown>("shutdown", socket, how);
}

} // extern "C"
