// Comparing address records, and converting them for the socket calls.
#include "remote/addresses/ip_address.h"

#include <algorithm>
#include <cstring>
#include <netinet/in.h>

namespace rized {
namespace {

template <typename Native>
SocketAddress wrap(const Native& native)
{
    SocketAddress address{.length = sizeof native};
    std::memcpy(&address.storage, &native, sizeof native);
    return address;
}

template <typename Native>
Native unwrap(const sockaddr* address)
{
    Native native{};
    std::memcpy(&native, address, sizeof native);
    return native;
}

} // namespace

bool isSameEndpoint(const RM_IP_INFO& left, const RM_IP_INFO& right)
{
    return left.port == right.port && std::ranges::equal(addressBytes(left), addressBytes(right));
}

SocketAddress toSocketAddress(const RM_IP_INFO& info)
{
    if (isIpv6(info)) {
        sockaddr_in6 native{};
        native.sin6_family = AF_INET6;
        native.sin6_port = htons(info.port);
        copyBytes(writableBytesOf(native.sin6_addr), addressBytes(info));
        return wrap(native);
    }
    sockaddr_in native{};
    native.sin_family = AF_INET;
    native.sin_port = htons(info.port);
    copyBytes(writableBytesOf(native.sin_addr), addressBytes(info));
    return wrap(native);
}

std::optional<RM_IP_INFO> toIpInfo(const sockaddr* address)
{
    RM_IP_INFO info{};
    if (address->sa_family == AF_INET6) {
        const auto native = unwrap<sockaddr_in6>(address);
        copyBytes(info.address, bytesOf(native.sin6_addr));
        info.port = ntohs(native.sin6_port);
        info.flags = RM_IP_FLAG_IPV6;
        return info;
    }
    if (address->sa_family == AF_INET) {
        const auto native = unwrap<sockaddr_in>(address);
        copyBytes(info.address, bytesOf(native.sin_addr));
        info.port = ntohs(native.sin_port);
        return info;
    }
    return std::nullopt;
}

} // namespace rized
