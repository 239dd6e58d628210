// Counted lists and addresses for the calls that take them.
#pragma once

#include <rized/ip_address.h>

#include <arpa/inet.h>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

namespace rized::test {

// A list with `count` and `entry`, in a block of exactly its room, so that the address sanitizer sees an overrun.
template <typename List>
class ListOf {
public:
    using Entry = std::remove_extent_t<decltype(List::entry)>;

    explicit ListOf(uint32_t room)
        : list_{static_cast<List*>(
                    std::calloc(1, offsetof(List, entry) + std::max(room, 1U) * sizeof(Entry) + alignof(List) - 1)),
                &std::free}
    {
        list_->count = room;
    }

    operator List*() const { return list_.get(); }
    List* operator->() const { return list_.get(); }
    Entry& operator[](size_t index) const { return *(&list_->entry[0] + index); }

private:
    std::unique_ptr<List, decltype(&std::free)> list_;
};

inline RM_IP_INFO ipAddress(const std::string& text, uint16_t port = 0)
{
    RM_IP_INFO address{.port = port};
    if (::inet_pton(AF_INET, text.c_str(), address.address) != 1) {
        ::inet_pton(AF_INET6, text.c_str(), address.address);
        address.flags = RM_IP_FLAG_IPV6;
    }
    return address;
}

// "192.0.2.1", and " 3260" unless the port is 0.
inline std::string addressText(const RM_IP_INFO& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop((address.flags & RM_IP_FLAG_IPV6) != 0 ? AF_INET6 : AF_INET, address.address, text, sizeof text);
    return text + (address.port != 0 ? " " + std::to_string(address.port) : "");
}

} // namespace rized::test
