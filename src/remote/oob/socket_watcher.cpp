// Waiting for many sockets at once.
#include "remote/oob/socket_watcher.h"

#include "base/clock.h"

#include <array>
#include <sys/epoll.h>
#include <sys/eventfd.h>

namespace rized::oob {
namespace {

// Beyond every slot, so that the alarm is never taken for a socket.
constexpr uint64_t kAlarmMark = kMaxSlots;

} // namespace

bool SocketWatcher::open()
{
    queue_ = Descriptor{::epoll_create1(EPOLL_CLOEXEC)};
    alarm_ = Descriptor{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    if (!queue_ || !alarm_)
        return false;
    epoll_event entry{.events = EPOLLIN, .data = {.u64 = kAlarmMark}};
    return ::epoll_ctl(queue_.get(), EPOLL_CTL_ADD, alarm_.get(), &entry) == 0;
}

void SocketWatcher::close()
{
    queue_.close();
    alarm_.close();
}

ReadySlots SocketWatcher::wait(std::chrono::milliseconds limit) const
{
    // One more event than there are slots, so that the alarm cannot crowd out a socket.
    std::array<epoll_event, kMaxSlots + 1> events{};
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(clock::blockingTime(limit));
    const int count =
        ::epoll_wait(queue_.get(), events.data(), static_cast<int>(events.size()), static_cast<int>(wait.count()));
    ReadySlots ready;
    for (int i = 0; i < count; ++i) {
        const uint64_t mark = events[static_cast<size_t>(i)].data.u64;
        if (mark == kAlarmMark) {
            eventfd_t wakes = 0;
            ::eventfd_read(alarm_.get(), &wakes); // the count is of no interest, only that it is back to zero
        } else {
            ready.set(mark);
        }
    }
    return ready;
}

void SocketWatcher::wake() const
{
    ::eventfd_write(alarm_.get(), 1);
}

bool Watch::set(Interest interest)
{
    const uint32_t events = (interest.readable ? uint32_t{EPOLLIN} : 0) | (interest.writable ? uint32_t{EPOLLOUT} : 0);
    if (events == events_)
        return true;

    // A socket that is left in with no events would still report a hang-up, again and again.
    int operation = EPOLL_CTL_MOD;
    if (events == 0)
        operation = EPOLL_CTL_DEL;
    else if (events_ == 0)
        operation = EPOLL_CTL_ADD;

    epoll_event entry{.events = events, .data = {.u64 = slot_}};
    if (::epoll_ctl(watcher_.queue_.get(), operation, socket_.get(), &entry) != 0)
        return false;
    events_ = events;
    return true;
}

} // namespace rized::oob
