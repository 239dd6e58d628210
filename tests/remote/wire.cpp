// The other end of the TCP transport.
#include "wire.h"

#include "base/process.h"
#include "core/encoding.h"
#include "support/files.h"

#include <rized/out_of_band.h>

#include <arpa/inet.h>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/tcp.h>

namespace rized::test {
namespace {

// Speaks the library's framed TCP protocol from the other side, as a client through Link and as a
// server through Listener and ScriptedHost. A packet is a 28-byte header and a payload: the reader
// takes the header first, then as many bytes as the length at offset 20 announces. ScriptedHost
// accepts on one thread and serves each connection on another, with one mutex over the script and
// the recorded requests. The helpers at the end build frames from hexadecimal patches. The
// timeouts set here turn a silent peer into a failed call instead of a hang.
void limitWaits(const Descriptor& socket)
{
    const timeval minute{.tv_sec = 60};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &minute, sizeof minute);
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &minute, sizeof minute);
}

void enable(const Descriptor& socket, int level, int option)
{
    const int on = 1;
    ::setsockopt(socket.get(), level, option, &on, sizeof on);
}

} // namespace

RM_IP_INFO ipAddress(const char* text, uint16_t port)
{
    RM_IP_INFO address{.port = port};
    // Text that does not parse as IPv4 is tried as IPv6, and only a success there sets the flag.
    if (::inet_pton(AF_INET, text, address.address) != 1 && ::inet_pton(AF_INET6, text, address.address) == 1)
        address.flags = 0x8000;
    return address;
}

HBA_NAME directHandle(uint16_t port)
{
    HBA_NAME handle{{0xFF, 0x01, 0, 0, 127, 0, 0, 1}};
    // The port goes in as it lies in memory, not in network order: 23333 is 0x5B25, which a
    // little-endian host stores as 25 5B.
    std::memcpy(&handle.bytes[2], &port, sizeof port);
    return handle;
}

HBA_NAME tableHandle(const RM_IP_INFO& address)
{
    HBA_NAME handle{};
    EXPECT_EQ(IPAddrTbl_AddIpAddress(&handle, address), 0U);
    return handle;
}

void addAddresses(const std::string& prefix, int count)
{
    for (int host = 1; host <= count; ++host) {
        // With nodad the kernel skips duplicate address detection, so the address can be used at
        // once.
        const auto added =
            runProgram({"ip", "-6", "addr", "add", prefix + std::to_string(host) + "/64", "dev", "lo", "nodad"});
        ASSERT_TRUE(added && added->exitStatus == 0) << prefix << host;
    }
}

Bytes operator+(Bytes left, const Bytes& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

Bytes packetBytes(uint32_t tag, ByteView payload)
{
    Bytes header = frameOf(28, {{0, digitsOf("!!!TVNOBSTART!!!")}, {16, "00010000"}});
    sim::putBig(header, 20, 4, payload.size());
    sim::putBig(header, 24, 4, tag);
    return header + Bytes{payload.begin(), payload.end()};
}

Link::Link(Descriptor socket) : socket_{std::move(socket)}
{
    limitWaits(socket_);
    enable(socket_, IPPROTO_TCP, TCP_NODELAY);
}

Link Link::to(const RM_IP_INFO& address)
{
    // An IPv6 socket reaches an IPv4 address through its mapped form.
    sockaddr_in6 target{.sin6_family = AF_INET6, .sin6_port = htons(address.port)};
    const Bytes plain{std::begin(address.address), std::end(address.address)};
    copyBytes(target.sin6_addr.s6_addr, address.flags != 0 ? plain : frameOf(12, {{10, "ffff"}}) + plain);
    Descriptor socket{::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    // A reset during the connect still gives a Link, whose reads then return nothing. Other
    // failures throw.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 && errno != ECONNRESET)
        throw std::system_error{errno, std::generic_category(), "connect"};
    return Link{std::move(socket)};
}

void Link::send(ByteView bytes) const
{
    ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

Bytes Link::read(size_t count) const
{
    Bytes bytes(count);
    // MSG_WAITALL gathers a payload that arrives in several segments. A count of zero makes no
    // call, so an empty payload cannot block.
    const ssize_t received = count == 0 ? 0 : ::recv(socket_.get(), bytes.data(), count, MSG_WAITALL);
    EXPECT_FALSE(received < 0 && errno == EAGAIN) << "the peer neither sent nor hung up";
    bytes.resize(static_cast<size_t>(std::max<ssize_t>(received, 0)));
    return bytes;
}

std::optional<Packet> Link::readPacket() const
{
    const Bytes header = read(28);
    if (header.size() < 28)
        return std::nullopt;
    // Only a short header counts as the end. If the connection ends inside the payload, the packet
    // still comes back, with fewer bytes than announced.
    return Packet{static_cast<uint32_t>(sim::getBig(header, 24, 4)), read(sim::getBig(header, 20, 4))};
}

uint16_t Link::localPort() const
{
    return localAddress().port;
}

RM_IP_INFO Link::localAddress() const
{
    sockaddr_in6 address{};
    socklen_t size = sizeof address;
    ::getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&address), &size);
    RM_IP_INFO local{.port = ntohs(address.sin6_port)};
    if (IN6_IS_ADDR_V4MAPPED(&address.sin6_addr)) {
        std::memcpy(local.address, &address.sin6_addr.s6_addr[12], 4);
    } else {
        std::memcpy(local.address, address.sin6_addr.s6_addr, sizeof local.address);
        local.flags = RM_IP_FLAG_IPV6;
    }
    return local;
}

Listener::Listener(uint16_t port, int backlog) : socket_{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)}
{
    limitWaits(socket_);
    // This has to precede bind(), or connections of an earlier listener that linger in TIME_WAIT
    // could keep the port taken.
    enable(socket_, SOL_SOCKET, SO_REUSEADDR);
    const sockaddr_in any{.sin_family = AF_INET, .sin_port = htons(port)};
    if (::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0 ||
        ::listen(socket_.get(), backlog) != 0)
        throw std::system_error{errno, std::generic_category(), "listen"};
}

Link Listener::accept() const
{
    return Link{Descriptor{::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC)}};
}

ScriptedHost::ScriptedHost(Script script) : script_{std::move(script)}
{
    // The listener is a member and already listens here, so the client can connect before the
    // acceptor thread runs.
    OOB_TvnOBTcpSockInit();
    acceptor_ = std::thread{[this] {
        for (Link link = listener_.accept(); link.descriptor() >= 0; link = listener_.accept())
            servers_.emplace_back([this, own = std::make_shared<Link>(std::move(link))] { serve(*own); });
    }};
}

ScriptedHost::~ScriptedHost()
{
    OOB_TvnOBTcpSockUninit();
    ::shutdown(listener_.descriptor(), SHUT_RDWR);
    // The shutdown wakes the blocked accept(), which ends the acceptor's loop. After this join no
    // server is added, and destroying servers_ joins the rest while the mutex, script and
    // requests, declared before it, still exist.
    acceptor_.join();
}

void ScriptedHost::serve(const Link& link)
{
    while (const std::optional<Packet> request = link.readPacket()) {
        // Held while the script runs and the answer is sent, so scripts run one at a time across
        // connections. A script must not call setScript() or takeRequests(), which take the same
        // mutex.
        const std::lock_guard lock{mutex_};
        requests_.push_back(request->payload);
        const std::optional<Bytes> answer = script_(request->payload);
        if (!answer)
            break;
        link.sendPacket(request->tag, *answer);
    }
    ::shutdown(link.descriptor(), SHUT_RDWR);
}

void ScriptedHost::setScript(Script script)
{
    const std::lock_guard lock{mutex_};
    script_ = std::move(script);
}

std::vector<Bytes> ScriptedHost::takeRequests()
{
    const std::lock_guard lock{mutex_};
    return std::exchange(requests_, {});
}

ScriptedHost::Script always(Bytes answer)
{
    return [answer](const Bytes&) { return answer; };
}

Bytes frameOf(size_t size, const Patches& patches)
{
    Bytes frame(size);
    for (const auto& [offset, digits] : patches)
        sim::putBytes(frame, offset, hex(digits));
    return frame;
}

Bytes acceptOf(size_t size, Patches patches)
{
    // Patches apply in order, so this one, added last, wins over a caller's patch at offset 8.
    patches.emplace_back(8, "8002");
    return frameOf(size, patches);
}

Bytes rejectOf(const std::string& codes, Patches patches)
{
    // Five bytes come first, so `codes` begins at offset 13.
    patches.emplace_back(8, "8001 0000 00" + codes);
    return frameOf(116, patches);
}

std::string hostOrder(uint32_t value, size_t width)
{
    // The value 0x1040 with width 2 gives "4010" on a little-endian host and "1040" on a
    // big-endian one.
    Bytes bytes(width);
    (std::endian::native == std::endian::big ? sim::putBig : sim::putLittle)(bytes, 0, width, value);
    return sim::toHex(bytes);
}

std::string digitsOf(std::string_view text)
{
    return sim::toHex(bytesOf(text));
}

Bytes swapped(Bytes frame, size_t size)
{
    // Only whole words inside both limits are turned: a size of 10 changes bytes 0 to 7 and leaves
    // the rest.
    for (size_t at = 0; at + 4 <= std::min(size, frame.size()); at += 4) {
        const auto word = static_cast<uint32_t>(sim::getBig(frame, at, 4));
        std::memcpy(&frame[at], &word, sizeof word);
    }
    return frame;
}

Bytes slice(const Bytes& bytes, size_t offset, size_t count)
{
    // The range must lie within `bytes`, as subspan() does not check it.
    const ByteView part = ByteView{bytes}.subspan(offset, count);
    return {part.begin(), part.end()};
}

} // namespace rized::test
