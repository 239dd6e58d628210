// Waiting for many sockets at once.
#include "remote/oob/socket_watcher.h"

#include <array>
#include <sys/epoll.h>

namespace rized::oob {

bool SocketWatcher::open()
{
    queue_ = Descriptor{::epoll_create1(EPOLL_CLOEXEC)};
    return static_cast<bool>(queue_);
}

ReadySlots SocketWatcher::wait(std::chrono::milliseconds limit) const
{
    std::array<epoll_event, kMaxSlots> events{};
    const int count = ::epoll_wait(queue_.get(), events.data(), kMaxSlots, static_cast<int>(limit.count()));
    ReadySlots ready;
    for (int i = 0; i < count; ++i)
        ready.set(events[static_cast<size_t>(i)].data.u64);
    return ready;
}

void Watch::set(Interest interest)
{
    const uint32_t events = (interest.readable ? uint32_t{EPOLLIN} : 0) | (interest.writable ? uint32_t{EPOLLOUT} : 0);
    if (events == events_)
        return;

    // A socket that is left in with no events would still report a hang-up, again and again.
    int operation = EPOLL_CTL_MOD;
    if (events == 0)
        operation = EPOLL_CTL_DEL;
    else if (events_ == 0)
        operation = EPOLL_CTL_ADD;

    epoll_event entry{.events = events, .data = {.u64 = slot_}};
    if (::epoll_ctl(watcher_.queue_.get(), operation, socket_.get(), &entry) == 0)
        events_ = events;
}

} // namespace rized::oob
