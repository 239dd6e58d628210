// The other end of the TCP transport, on plain blocking sockets, and frames written out by their wire offsets.
#pragma once

#include "base/descriptor.h"

#include <rized/ip_address.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rized::test {

inline constexpr uint16_t kPort = 23333;

RM_IP_INFO ipAddress(const char* text, uint16_t port = kPort);
HBA_NAME directHandle(uint16_t port = kPort);
// The handle that the library's address table gives the address, which the test expects it to take.
HBA_NAME tableHandle(const RM_IP_INFO& address);

struct Packet {
    uint32_t tag = 0;
    Bytes payload;
};

// Gives the loopback device of the test's network the addresses 1 to `count` of the IPv6 `prefix`, a /64 of its own.
void addAddresses(const std::string& prefix, int count);

Bytes packetBytes(uint32_t tag, ByteView payload);
Bytes operator+(Bytes left, const Bytes& right);

// No call waits longer than a minute.
class Link {
public:
    explicit Link(Descriptor socket);
    static Link to(const RM_IP_INFO& address);

    void send(ByteView bytes) const;
    void sendPacket(uint32_t tag, ByteView payload) const { send(packetBytes(tag, payload)); }
    // Fewer bytes, or nothing, when the connection ends first.
    Bytes read(size_t count) const;
    std::optional<Packet> readPacket() const;

    uint16_t localPort() const;
    // The address and port that the other end sees, an IPv4 one for a mapped address.
    RM_IP_INFO localAddress() const;
    int descriptor() const { return socket_.get(); }
    void close() { socket_.close(); }

private:
    Descriptor socket_;
};

class Listener {
public:
    explicit Listener(uint16_t port = kPort, int backlog = 64);
    Link accept() const;
    int descriptor() const { return socket_.get(); }

private:
    Descriptor socket_;
};

// A host at directHandle() that answers each request as `script` says, and hangs up when it says nothing.
// Making one also starts the library's client.
class ScriptedHost {
public:
    using Script = std::function<std::optional<Bytes>(const Bytes& request)>;

    explicit ScriptedHost(Script script);
    ~ScriptedHost();

    void setScript(Script script);
    // The requests since the last call.
    std::vector<Bytes> takeRequests();

private:
    void serve(const Link& link);

    Listener listener_;
    std::mutex mutex_;
    Script script_;
    std::vector<Bytes> requests_;
    std::vector<std::jthread> servers_;
    std::thread acceptor_;
};

ScriptedHost::Script always(Bytes answer);

// `size` bytes of zeros, with hexadecimal digits at the given offsets.
using Patches = std::vector<std::pair<size_t, std::string>>;
Bytes frameOf(size_t size, const Patches& patches);

Bytes acceptOf(size_t size, Patches patches = {});
// `codes` are the reason, its explanation and the vendor code.
Bytes rejectOf(const std::string& codes, Patches patches = {});

// The digits of a number as it lies in this host's memory.
std::string hostOrder(uint32_t value, size_t width = 4);
std::string digitsOf(std::string_view text);

// Turns the first `size` bytes from wire order into host-order words, or back.
Bytes swapped(Bytes frame, size_t size);

Bytes slice(const Bytes& bytes, size_t offset, size_t count);

} // namespace rized::test
