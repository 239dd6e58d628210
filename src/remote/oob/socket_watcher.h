// Lets one thread wait for many sockets while other threads add, change and close them.
#pragma once

#include "base/descriptor.h"

#include <bitset>
#include <chrono>

namespace rized::oob {

inline constexpr size_t kMaxSlots = 32;

// The slots of a connection table whose sockets are ready. It can be out of date by the time a slot is locked, which
// does no harm to a socket that never blocks.
using ReadySlots = std::bitset<kMaxSlots>;

// This is epoll because a socket closed during a poll() would stay open, and keep its port, until that call returned.
class SocketWatcher {
public:
    [[nodiscard]] bool open();
    void close();

    // Returns early when a socket is ready or when woken, also by a wake that came before.
    ReadySlots wait(std::chrono::milliseconds limit) const;
    void wake() const;

private:
    friend class Watch;

    Descriptor queue_;
    Descriptor alarm_; // an eventfd, always in the queue
};

// What one watcher wants to know of one socket. The socket must outlive it.
class Watch {
public:
    struct Interest {
        bool readable = false;
        bool writable = false;
    };

    Watch(const SocketWatcher& watcher, const Descriptor& socket, size_t slot)
        : watcher_{watcher}, socket_{socket}, slot_{static_cast<uint32_t>(slot)}
    {
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch() { set({}); }

    // Costs nothing when nothing changes. A change that the system refuses is tried again by the next call; false
    // until one succeeds.
    bool set(Interest interest);

private:
    const SocketWatcher& watcher_;
    const Descriptor& socket_;
    uint32_t slot_;
    uint32_t events_ = 0;
};

} // namespace rized::oob
