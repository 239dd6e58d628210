// Reading the kernel's link messages from a netlink socket, and the thread that waits on it until it is stopped.
#include "cnaconfig/link_events/listener.h"

#include "frame/guarded.h"
#include "frame/log.h"

#include <array>
#include <cerrno>
#include <linux/if.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace rized {
namespace {

constexpr size_t kReceiveRoom = 4096;
constexpr size_t kLongestName = 31;
constexpr size_t kAttributesStart = sizeof(nlmsghdr) + sizeof(ifinfomsg);

// Messages and attributes are both padded to four bytes.
constexpr size_t padded(size_t length)
{
    return (length + NLMSG_ALIGNTO - 1) / NLMSG_ALIGNTO * NLMSG_ALIGNTO;
}

bool isLinkUp(const ByteReader& message)
{
    constexpr uint32_t kUp = IFF_LOWER_UP | IFF_RUNNING;
    const uint32_t flags = message.u32At(sizeof(nlmsghdr) + offsetof(ifinfomsg, ifi_flags));
    return (flags & (kUp | IFF_LOOPBACK)) == kUp;
}

// Leaves `name` alone when the message has none.
void readInterfaceName(const ByteReader& message, std::string& name)
{
    for (size_t offset = kAttributesStart; message.has(offset, sizeof(rtattr));) {
        const size_t length = message.u16At(offset + offsetof(rtattr, rta_len));
        if (length < sizeof(rtattr) || !message.has(offset, length))
            return;
        if (message.u16At(offset + offsetof(rtattr, rta_type)) == IFLA_IFNAME)
            name = message.textAt(offset + sizeof(rtattr), length - sizeof(rtattr)).substr(0, kLongestName);
        offset += padded(length);
    }
}

template <typename Call>
int repeatWhileInterrupted(Call call)
{
    int result = call();
    while (result < 0 && (errno == EINTR || errno == EAGAIN))
        result = call();
    return result;
}

Descriptor _createNlSocket()
{
    Descriptor socket{
        repeatWhileInterrupted([] { return ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE); })};
    if (!socket) {
        rm_printf("invalid socket %s", std::generic_category().message(errno).c_str());
        return {};
    }

    const sockaddr_nl links{.nl_family = AF_NETLINK, .nl_groups = RTMGRP_LINK};
    const auto* address = reinterpret_cast<const sockaddr*>(&links);
    if (repeatWhileInterrupted([&] { return ::bind(socket.get(), address, sizeof links); }) < 0)
        return {};
    return socket;
}

} // namespace

void _handleAlert(ByteView received, const LinkHandler& handler)
{
    const ByteReader all{received, ByteOrder::Host};
    std::string name;
    for (size_t offset = 0; all.has(offset, sizeof(nlmsghdr));) {
        const size_t length = all.u32At(offset + offsetof(nlmsghdr, nlmsg_len));
        if (length < sizeof(nlmsghdr) || !all.has(offset, length))
            return;
        const ByteReader message{all.bytesAt(offset, length), ByteOrder::Host};
        offset += padded(length);

        if ((message.u16At(offsetof(nlmsghdr, nlmsg_flags)) & NLM_F_MULTI) != 0)
            return;
        const uint16_t type = message.u16At(offsetof(nlmsghdr, nlmsg_type));
        if (type == NLMSG_ERROR || type == NLMSG_DONE)
            continue;
        if (type != RTM_NEWLINK && type != RTM_DELLINK)
            return;
        if (length >= kAttributesStart) {
            readInterfaceName(message, name);
            handler(name, isLinkUp(message));
        }
    }
}

TavrinNetLinkAdapter::TavrinNetLinkAdapter()
    : socket_{_createNlSocket()}, stop_{::eventfd(0, EFD_CLOEXEC)}, owner_{::getpid()}
{
}

std::unique_ptr<TavrinNetLinkAdapter> TavrinNetLinkAdapter::subscribeForEvents(LinkHandler handler)
{
    std::unique_ptr<TavrinNetLinkAdapter> listener{new TavrinNetLinkAdapter};
    if (!listener->socket_ || !listener->stop_)
        return nullptr;
    try {
        listener->thread_ = std::thread{&TavrinNetLinkAdapter::_monitorForEvents, listener.get(), std::move(handler)};
    } catch (const std::system_error&) {
        return nullptr;
    }
    return listener;
}

TavrinNetLinkAdapter::~TavrinNetLinkAdapter()
{
    if (!thread_.joinable())
        return;
    // exit() can be called by the handler, or by a forked child, which has no such thread and shares `stop_`.
    if (isCallingThread() || ::getpid() != owner_) {
        thread_.detach();
        return;
    }
    ::eventfd_write(stop_.get(), 1);
    thread_.join();
}

void TavrinNetLinkAdapter::_monitorForEvents(const LinkHandler& handler) const
{
    std::array<pollfd, 2> waits{{{.fd = stop_.get(), .events = POLLIN}, {.fd = socket_.get(), .events = POLLIN}}};
    std::array<uint8_t, kReceiveRoom> room{};
    while (repeatWhileInterrupted([&] { return ::poll(waits.data(), waits.size(), -1); }) >= 0) {
        if (waits.front().revents != 0)
            return;
        // ENOBUFS only says that the kernel had to drop notifications.
        const ssize_t count = ::recv(socket_.get(), room.data(), room.size(), MSG_DONTWAIT);
        if (count >= 0)
            guardedVoid([&] { _handleAlert(ByteView{room}.first(static_cast<size_t>(count)), handler); });
        else if (errno != EINTR && errno != EAGAIN && errno != ENOBUFS)
            break;
    }
    rm_printf("recved failed\n");
}

} // namespace rized
