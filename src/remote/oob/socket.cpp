// The non-blocking TCP sockets of the transport.
#include "remote/oob/socket.h"

#include "base/clock.h"
#include "frame/log.h"
#include "remote/addresses/ip_address.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>

namespace rized::oob {
namespace {

using namespace std::chrono;

constexpr auto kIpv4ConnectTime = 400ms;
constexpr auto kIpv6ConnectTime = 800ms;
constexpr int kMaxDrainReads = 1024; // a peer that keeps sending must not hold a thread

// What the kernel may hold of the answers that a peer does not read. The kernel doubles it for its own bookkeeping,
// and takes no more once that is used, so a write is cut short there and the stall close applies.
constexpr int kPeerSendBuffer = 128 * 1024;

// A peer that vanished without a word frees its slot within three minutes: an idle connection is probed after a
// minute and then every 15 s, and a peer that answers no probe, or leaves sent bytes unacknowledged or its window
// shut, for two minutes is given up.
constexpr int kKeepAliveIdleSeconds = 60;
constexpr int kKeepAliveIntervalSeconds = 15;
constexpr int kKeepAliveProbes = 8;
constexpr unsigned kUserTimeoutMilliseconds = 120'000;

Descriptor createSocket(Family family)
{
    return Descriptor{
        ::socket(family == Family::Ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
}

template <typename Value>
bool setOption(const Descriptor& socket, int level, int option, Value value)
{
    return ::setsockopt(socket.get(), level, option, &value, sizeof value) == 0;
}

bool enableOption(const Descriptor& socket, int level, int option)
{
    return setOption(socket, level, option, 1);
}

// Frames leave at once, and a close drops unsent data instead of lingering.
bool setOperatingMode(const Descriptor& socket)
{
    setOption(socket, SOL_SOCKET, SO_LINGER, linger{.l_onoff = 1, .l_linger = 0});
    return enableOption(socket, IPPROTO_TCP, TCP_NODELAY);
}

// A peer holds a slot and kernel memory only while it is there and reads.
void limitWhatAPeerHolds(const Descriptor& socket)
{
    setOption(socket, SOL_SOCKET, SO_SNDBUF, kPeerSendBuffer);
    enableOption(socket, SOL_SOCKET, SO_KEEPALIVE);
    setOption(socket, IPPROTO_TCP, TCP_KEEPIDLE, kKeepAliveIdleSeconds);
    setOption(socket, IPPROTO_TCP, TCP_KEEPINTVL, kKeepAliveIntervalSeconds);
    setOption(socket, IPPROTO_TCP, TCP_KEEPCNT, kKeepAliveProbes);
    setOption(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, kUserTimeoutMilliseconds);
}

bool bindToPort(const Descriptor& socket, Family family, uint16_t port)
{
    RM_IP_INFO any{};
    any.port = port;
    any.flags = family == Family::Ipv6 ? RM_IP_FLAG_IPV6 : 0;
    const SocketAddress address = toSocketAddress(any);
    return ::bind(socket.get(), address.get(), address.length) == 0;
}

// As poll for one socket, but a signal for the hosting process does not cut the wait short.
int waitFor(const Descriptor& socket, short events, milliseconds limit)
{
    const clock::Instant end = clock::now() + limit;
    pollfd entry{.fd = socket.get(), .events = events, .revents = 0};
    int ready = 0;
    const auto pollTime = [](clock::Duration left) {
        return static_cast<int>(std::max(0ms, ceil<milliseconds>(clock::blockingTime(left))).count());
    };
    while ((ready = ::poll(&entry, 1, pollTime(limit))) < 0 && errno == EINTR)
        limit = ceil<milliseconds>(end - clock::now());
    return ready;
}

RM_STATUS awaitConnection(const Descriptor& socket, milliseconds limit)
{
    const int ready = waitFor(socket, POLLOUT, limit);
    if (ready == 0)
        return RM_STATUS_OOB_CONNECT_TIMED_OUT;

    // A refused connect makes the socket writable too.
    int error = 0;
    socklen_t size = sizeof error;
    if (ready < 0 || ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return RM_STATUS_OOB_CONNECT_FAILED;
    if (error == ECONNREFUSED)
        return RM_STATUS_OOB_REFUSED;
    return error == 0 ? RM_STATUS_OK : RM_STATUS_OOB_CONNECT_FAILED;
}

RM_STATUS transferStatus(int error)
{
    switch (error) {
    case EAGAIN:
    case EINPROGRESS:
    case EINTR:
        return RM_STATUS_OK;
    case ECONNREFUSED:
    case EPIPE:
        return RM_STATUS_OOB_REFUSED;
    case ECONNRESET:
        return RM_STATUS_OOB_CONNECTION_RESET;
    default:
        return RM_STATUS_OOB_CONNECTION_LOST;
    }
}

} // namespace

RM_STATUS connectSocket(const RM_IP_INFO& remote, uint16_t localPort, Descriptor& socket)
{
    const Family family = isIpv6(remote) ? Family::Ipv6 : Family::Ipv4;
    socket = createSocket(family);
    if (!socket)
        return RM_STATUS_OOB_SOCKET_FAILED;
    if (localPort != 0 && !bindToPort(socket, family, localPort))
        return RM_STATUS_OOB_BIND_FAILED;
    if (!setOperatingMode(socket))
        return RM_STATUS_OOB_SOCKET_FAILED;

    const SocketAddress address = toSocketAddress(remote);
    if (::connect(socket.get(), address.get(), address.length) == 0)
        return RM_STATUS_OK;
    if (errno != EINPROGRESS)
        return RM_STATUS_OOB_CONNECT_FAILED;
    return awaitConnection(socket, family == Family::Ipv6 ? kIpv6ConnectTime : kIpv4ConnectTime);
}

ListenResult openListener(Family family, uint16_t port, Descriptor& listener)
{
    Descriptor socket = createSocket(family);
    if (!socket)
        return ListenResult::NoSocket;
    setOperatingMode(socket);
    enableOption(socket, SOL_SOCKET, SO_REUSEADDR);
    if (family == Family::Ipv6)
        enableOption(socket, IPPROTO_IPV6, IPV6_V6ONLY);
    if (!bindToPort(socket, family, port))
        return ListenResult::BindFailed;
    // The kernel's usual backlog: a connect that finds the backlog full waits a second or more for the kernel to try
    // again, longer than a client gives it. The table still admits its 30.
    if (::listen(socket.get(), SOMAXCONN) != 0)
        return ListenResult::ListenFailed;
    listener = std::move(socket);
    return ListenResult::Listening;
}

Descriptor acceptPeer(const Descriptor& listener, RM_IP_INFO& peer)
{
    SocketAddress address;
    Descriptor socket{::accept4(listener.get(), address.get(), &address.length, SOCK_NONBLOCK | SOCK_CLOEXEC)};
    if (socket) {
        setOperatingMode(socket);
        limitWhatAPeerHolds(socket);
        peer = toIpInfo(address.get()).value_or(RM_IP_INFO{});
    }
    return socket;
}

Transferred sendSome(const Descriptor& socket, ByteView bytes)
{
    const ssize_t sent = ::send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent >= 0)
        return {.count = static_cast<size_t>(sent)};

    const int error = errno;
    if (error == EPIPE) // the signal itself is suppressed, so that the hosting process keeps its own handler
        traceLine(Log::Error, "Thread %#lx received signal %d\n", ::pthread_self(), SIGPIPE);
    return {.status = transferStatus(error)};
}

Transferred receiveSome(const Descriptor& socket, ByteSpan room)
{
    const ssize_t received = ::recv(socket.get(), room.data(), room.size(), 0);
    if (received > 0)
        return {.count = static_cast<size_t>(received)};
    return {.status = received == 0 ? RM_STATUS_OOB_CONNECTION_LOST : transferStatus(errno)};
}

bool isLoss(RM_STATUS status)
{
    return status == RM_STATUS_OOB_CONNECTION_LOST || status == RM_STATUS_OOB_REFUSED;
}

bool hasHungUp(const Descriptor& socket)
{
    pollfd state{.fd = socket.get(), .events = POLLRDHUP, .revents = 0};
    return ::poll(&state, 1, 0) == 1 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void shutDown(const Descriptor& socket)
{
    ::shutdown(socket.get(), SHUT_WR);
    std::array<uint8_t, 256> discarded{};
    for (int reads = 0; reads < kMaxDrainReads; ++reads) {
        if (receiveSome(socket, discarded).count == 0)
            break;
    }
}

} // namespace rized::oob
