// The registry of remote hosts, and the two forms of handle that name one.
#include "frame/guarded.h"
#include "remote/addresses/ip_address.h"

#include <array>
#include <map>
#include <mutex>
#include <netinet/in.h>

namespace rized {
namespace {

constexpr uint8_t kOutOfBandLead = 0xFF;
constexpr uint8_t kInBandLead = 0xFE;
constexpr uint8_t kTableMark = 0xAE;
constexpr size_t kPortOffset = 2;
constexpr size_t kIdOffset = 4; // a direct handle has its IPv4 address here

class IpAddressTable {
public:
    uint32_t add(const RM_IP_INFO& address)
    {
        const std::lock_guard lock{mutex_};
        if (const auto known = ids_.find(hostOf(address)); known != ids_.end())
            return known->second;
        addresses_.emplace(++lastId_, address);
        ids_.emplace(hostOf(address), lastId_);
        return lastId_;
    }

    void remove(const RM_IP_INFO& address)
    {
        const std::lock_guard lock{mutex_};
        if (const auto entry = ids_.extract(hostOf(address)))
            addresses_.erase(entry.mapped());
    }

    std::optional<RM_IP_INFO> find(uint32_t id)
    {
        const std::lock_guard lock{mutex_};
        const auto entry = addresses_.find(id);
        return entry == addresses_.end() ? std::nullopt : std::optional{entry->second};
    }

private:
    // A host is its family and address; the port plays no part.
    using Host = std::pair<bool, std::array<uint8_t, sizeof(RM_IP_INFO::address)>>;

    static Host hostOf(const RM_IP_INFO& address)
    {
        Host host{isIpv6(address), {}};
        copyBytes(host.second, addressBytes(address));
        return host;
    }

    std::mutex mutex_;
    std::map<uint32_t, RM_IP_INFO> addresses_;
    std::map<Host, uint32_t> ids_;
    uint32_t lastId_ = 100; // ids are never used again
};

IpAddressTable gIPAddressTable;

std::optional<RM_IP_INFO> registeredAddress(HBA_NAME handle)
{
    return gIPAddressTable.find(ByteReader{handle.bytes, ByteOrder::Host}.u32At(kIdOffset));
}

} // namespace

bool isOutOfBandHandle(HBA_NAME host)
{
    return host.bytes[0] == kOutOfBandLead;
}

bool isTableHandle(HBA_NAME host)
{
    return host.bytes[1] == kTableMark;
}

std::optional<RM_IP_INFO> resolveIpHandle(HBA_NAME host)
{
    if (isTableHandle(host))
        return registeredAddress(host);

    const ByteReader handle{host.bytes, ByteOrder::Host};
    RM_IP_INFO address{};
    copyBytes(address.address, handle.bytesAt(kIdOffset, kIpv4AddressSize));
    address.port = handle.u16At(kPortOffset);
    return address;
}

bool IsProxyLocalhost(HBA_NAME host)
{
    const std::optional<RM_IP_INFO> info = resolveIpHandle(host);
    return info && ByteReader{info->address, ByteOrder::Big}.u32() == INADDR_LOOPBACK;
}

} // namespace rized

using namespace rized;

RM_STATUS IPAddrTbl_AddIpAddress(HBA_NAME* handle, RM_IP_INFO address)
{
    return guarded([&] {
        if (handle == nullptr)
            return RM_STATUS_ERROR_ARG;
        const uint32_t id = gIPAddressTable.add(address);
        *handle = {{(address.flags & RM_IP_FLAG_IN_BAND) != 0 ? kInBandLead : kOutOfBandLead, kTableMark}};
        ByteWriter{handle->bytes, ByteOrder::Host}.u32At(kIdOffset, id);
        return RM_STATUS_OK;
    });
}

RM_STATUS IPAddrTbl_RemoveIpAddress(RM_IP_INFO address)
{
    return guarded([&] {
        gIPAddressTable.remove(address);
        return RM_STATUS_OK;
    });
}

RM_STATUS IPAddrTbl_GetIpAddress(HBA_NAME handle, RM_IP_INFO* address)
{
    if (address == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        const std::optional<RM_IP_INFO> registered = registeredAddress(handle);
        if (!registered)
            return RM_STATUS_ERROR_HOST_UNREACHABLE;
        *address = *registered;
        return RM_STATUS_OK;
    });
}
