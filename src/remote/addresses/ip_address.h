// IP address records, as the socket calls want them and as IP handles name them.
#pragma once

#include "base/bytes.h"

#include <rized/ip_address.h>

#include <optional>
#include <sys/socket.h>

namespace rized {

inline constexpr size_t kIpv4AddressSize = 4;

inline bool isIpv6(const RM_IP_INFO& info)
{
    return (info.flags & RM_IP_FLAG_IPV6) != 0;
}

// The address bytes that count: 4 or 16.
inline ByteView addressBytes(const RM_IP_INFO& info)
{
    return {info.address, isIpv6(info) ? sizeof info.address : kIpv4AddressSize};
}

// Same family, address and port.
bool isSameEndpoint(const RM_IP_INFO& left, const RM_IP_INFO& right);

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;

    sockaddr* get() { return reinterpret_cast<sockaddr*>(&storage); }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

SocketAddress toSocketAddress(const RM_IP_INFO& info);

// Nothing for a family other than IPv4 and IPv6.
std::optional<RM_IP_INFO> toIpInfo(const sockaddr* address);

// Whether commands for this host travel over TCP.
bool isOutOfBandHandle(HBA_NAME host);

bool isTableHandle(HBA_NAME host);

// The address of a table handle or a direct handle. Nothing for an id that is not registered.
std::optional<RM_IP_INFO> resolveIpHandle(HBA_NAME host);

// Whether the handle stands for 127.0.0.1.
bool IsProxyLocalhost(HBA_NAME host);

} // namespace rized
