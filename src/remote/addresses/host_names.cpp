// Looking up the addresses of a host name.
#include "base/scope_exit.h"
#include "frame/guarded.h"
#include "remote/addresses/ip_address.h"

#include <rized/out_of_band.h>

#include <algorithm>
#include <netdb.h>
#include <sys/utsname.h>

namespace rized {
namespace {

// The IPv4 and IPv6 addresses of the name, in the resolver's order, with port 0.
std::vector<RM_IP_INFO> lookUp(const char* name, int family, int flags)
{
    addrinfo hints{};
    hints.ai_flags = flags;
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* results = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &results) != 0)
        return {};
    const ScopeExit release{[&] { ::freeaddrinfo(results); }};

    std::vector<RM_IP_INFO> addresses;
    for (const addrinfo* result = results; result != nullptr; result = result->ai_next) {
        if (const std::optional<RM_IP_INFO> address = toIpInfo(result->ai_addr))
            addresses.push_back(*address);
    }
    return addresses;
}

} // namespace
} // namespace rized

using namespace rized;

uint32_t OOB_TvnIpInfoEqual(RM_IP_INFO left, RM_IP_INFO right)
{
    return isSameEndpoint(left, right) ? 1 : 0;
}

RM_STATUS OOB_TvnOBHostStr2Net(const char* hostName, uint8_t address[4])
{
    if (anyNull({hostName, address}))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        const std::vector<RM_IP_INFO> found = lookUp(hostName, AF_INET, 0);
        if (found.empty())
            return RM_STATUS_OOB_NAME_NOT_RESOLVED;
        copyBytes({address, kIpv4AddressSize}, addressBytes(found.front()));
        return RM_STATUS_OK;
    });
}

RM_STATUS TvnOBHostStr2Net6(const char* hostName, RM_IP_INFO* address)
{
    if (anyNull({hostName, address}))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        constexpr size_t kClearedBytes = 8;
        std::fill_n(address->address, kClearedBytes, 0);
        const std::vector<RM_IP_INFO> found = lookUp(hostName, AF_UNSPEC, AI_ALL | AI_ADDRCONFIG);
        if (found.empty())
            return RM_STATUS_OOB_NAME_NOT_RESOLVED;
        copyBytes(address->address, addressBytes(found.front()));
        address->flags = static_cast<uint16_t>((address->flags & ~RM_IP_FLAG_IPV6) | found.front().flags);
        return RM_STATUS_OK;
    });
}

uint32_t TvnGetLocalHostAddrs(uint32_t room, RM_IP_INFO* addresses)
{
    if (addresses == nullptr)
        return 0;
    return guardedOr(uint32_t{0}, [&] {
        utsname system{};
        if (::uname(&system) != 0)
            return uint32_t{0};
        const std::vector<RM_IP_INFO> found = lookUp(system.nodename, AF_UNSPEC, 0);
        const size_t count = std::min<size_t>(room, found.size());
        std::copy_n(found.begin(), count, addresses);
        return static_cast<uint32_t>(count);
    });
}
