// The SAN between a board and the management service of another host.
#include "model/management_link.h"

#include "core/encoding.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace sim {
namespace {

constexpr size_t kLongestFrame = 0x20000;

struct Link {
    explicit Link(int descriptor) : socket{descriptor} {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() { ::close(socket); }

    bool send(std::span<const uint8_t> frame) const
    {
        return ::send(socket, frame.data(), frame.size(), MSG_NOSIGNAL) > 0;
    }

    std::optional<Bytes> receive() const
    {
        Bytes frame(kLongestFrame);
        const ssize_t size = ::recv(socket, frame.data(), frame.size(), 0);
        if (size <= 0)
            return std::nullopt;
        frame.resize(static_cast<size_t>(size));
        return frame;
    }

    int socket;
};

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
}

std::string socketPath(const std::string& wwpn)
{
    return std::string{kStateDirectory} + "/management-" + wwpn;
}

// `action` is bind or connect.
bool atPort(int (*action)(int, const sockaddr*, socklen_t), int socket, const std::string& wwpn)
{
    sockaddr_un address{.sun_family = AF_UNIX};
    putText(address.sun_path, socketPath(wwpn));
    return action(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

} // namespace

std::optional<Bytes> askManagementService(const std::string& wwpn, std::span<const uint8_t> frame, uint32_t seconds)
{
    // The time-outs of real commands are far too short for an emulated daemon on a busy machine.
    constexpr time_t kSlowdown = 30;
    const timeval limit{.tv_sec = kSlowdown * seconds, .tv_usec = 1};
    const Link link{newSocket()};
    ::setsockopt(link.socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return atPort(::connect, link.socket, wwpn) && link.send(frame) ? link.receive() : std::nullopt;
}

ManagementService::ManagementService(const std::string& wwpn) : listener_{newSocket()}
{
    ::unlink(socketPath(wwpn).c_str()); // of a service that was killed
    if (!atPort(::bind, listener_, wwpn) || ::listen(listener_, SOMAXCONN) != 0)
        throw std::system_error{errno, std::generic_category(), "cannot serve port " + wwpn};
}

ManagementService::~ManagementService()
{
    ::close(listener_);
}

void ManagementService::serveOne(const std::function<Bytes(Bytes)>& answer) const
{
    const Link link{::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)};
    if (std::optional<Bytes> frame = link.receive())
        link.send(answer(std::move(*frame)));
}

} // namespace sim
