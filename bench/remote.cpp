// The TCP transport against bare sockets on the loopback interface.
#include "base/descriptor.h"
#include "figures.h"
#include "support/files.h"
#include "support/host.h"

#include <rized/rized.h>

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <thread>

namespace rized::bench {
namespace {

constexpr uint16_t kBarePort = 23400;
constexpr size_t kCommandSize = 256;
constexpr size_t kFileSize = 4 << 20;
constexpr size_t kFragmentSize = 9216;
constexpr size_t kFragmentHeaderSize = 136;
constexpr size_t kAcknowledgementSize = 108;
constexpr size_t kCodeOffset = 8;
constexpr size_t kIdleConnections = 30;
constexpr uint16_t kIdlePeerPort = 23401;
constexpr size_t kCachedConnections = 16;
constexpr RM_IP_INFO kThisHost{{127, 0, 0, 1}, RM_OOB_DEFAULT_PORT};

// Connected to the port on this host, or listening on it.
Descriptor loopbackSocket(uint16_t port, bool listens)
{
    // TCP_NODELAY sends small frames at once instead of holding them back to be joined.
    // SO_REUSEADDR lets the port be bound again while connections of an earlier run are still
    // winding down.
    const int on = 1;
    const sockaddr_in local{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
    const auto* address = reinterpret_cast<const sockaddr*>(&local);

    Descriptor socket{::socket(AF_INET, SOCK_STREAM, 0)};
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // A backlog of one is enough, since each bare listener has a single client.
    const bool ready = listens ? ::bind(socket.get(), address, sizeof local) == 0 && ::listen(socket.get(), 1) == 0
                               : ::connect(socket.get(), address, sizeof local) == 0;
    require(ready ? RM_STATUS_OK : RM_STATUS_ERROR);
    return socket;
}

// The order of the declarations matters. The client's link is destroyed first, which ends the
// server's recv loop with 0; then the jthread can be joined, and the listener closes last. With
// the link declared before the thread, the join would wait forever.
double bareRoundTrip(size_t requestSize, size_t answerSize)
{
    const Descriptor listener = loopbackSocket(kBarePort, true);
    const std::jthread server{[&] {
        const Descriptor link{::accept(listener.get(), nullptr, nullptr)};
        // The answer is sent from the request's buffer, and the client receives into one of the
        // same size, so answerSize must not exceed requestSize. The callers pass 256 and 256, or
        // 9216 and 108.
        Bytes frame(requestSize);
        while (::recv(link.get(), frame.data(), requestSize, MSG_WAITALL) > 0)
            ::send(link.get(), frame.data(), answerSize, 0);
    }};
    const Descriptor link = loopbackSocket(kBarePort, false);
    Bytes frame(requestSize);
    return secondsFor([&] {
        ::send(link.get(), frame.data(), requestSize, 0);
        ::recv(link.get(), frame.data(), answerSize, MSG_WAITALL);
    });
}

// A command comes back whole; a fragment is only acknowledged.
int32_t accept(void* request, uint32_t length, uint32_t tag, uint32_t connection)
{
    auto* frame = static_cast<uint8_t*>(request);
    // The answer reuses the request's frame, and only the code at byte 8 is replaced, by 0x8002
    // with the high byte first.
    frame[kCodeOffset] = 0x80;
    frame[kCodeOffset + 1] = 0x02;
    // The length alone tells the two apart: 256 bytes are a command, and any other length is taken
    // for a fragment and answered with the first 108 bytes of its frame.
    const uint32_t size = length == kCommandSize ? length : kAcknowledgementSize;
    return static_cast<int32_t>(OOB_SendMgmtResponseCommandFunc(0, frame, size, tag, connection));
}

void startServer()
{
    // The registration reports its outcome through the last argument, so this variable is the only
    // sign of a failure.
    RM_STATUS status = RM_STATUS_OK;
    OOB_RegisterForCTEventsFunc(RM_OOB_DEFAULT_PORT, 0, accept, nullptr, &status);
    require(status);
}

// Server and client share this process and talk over the loopback interface, so a measured
// exchange includes the work of both ends. The server is registered before the client side is set
// up. The name returned is the one the table gives this address, and the remote calls use it to
// reach the host.
HBA_NAME startBothEnds()
{
    HBA_NAME host{};
    test::startOn("empty");
    startServer();
    require(OOB_TvnOBTcpSockInit());
    require(IPAddrTbl_AddIpAddress(&host, kThisHost));
    return host;
}

double commandRatio()
{
    // Measured before the library's server and client are started, so that they cannot disturb the
    // yardstick.
    const double bare = bareRoundTrip(kCommandSize, kCommandSize);
    const HBA_NAME host = startBothEnds();
    constexpr uint32_t kEchoHeaderSize = 120;
    // The length counts only the data: 256 - 120 = 136 bytes, which with the header make a frame
    // of 256 bytes, the size that accept() returns whole.
    RM_CT_TEST_PARAMS echo{.DataLength = kCommandSize - kEchoHeaderSize};
    return secondsFor([&] { require(RRM_Test(host, {}, &echo)); }) / bare;
}

double fileRatio()
{
    // A fragment carries 9216 - 136 = 9080 bytes of the file. 4,194,304 / 9080 gives 461 full
    // fragments, and the 1 stands for the last, which holds the remaining 8,424 bytes.
    constexpr size_t kFragments = kFileSize / (kFragmentSize - kFragmentHeaderSize) + 1;
    const double bare = kFragments * bareRoundTrip(kFragmentSize, kAcknowledgementSize);
    const HBA_NAME host = startBothEnds();
    test::putFile("/usr/sbin/qvmanager/RMRepository/image", Bytes(kFileSize, 1));
    return secondsFor([&] { require(RRM_SendSoftwareResource(host, {}, "image", "image", 0)); }) / bare;
}

double idlePercent()
{
    constexpr int kSeconds = 3;
    startServer();
    std::vector<Descriptor> links;
    // The vector holds the client ends, so the connections stay open and silent until the
    // measurement is over.
    while (links.size() < kIdleConnections) {
        links.push_back(loopbackSocket(RM_OOB_DEFAULT_PORT, false));
        std::this_thread::sleep_for(std::chrono::milliseconds{50}); // one at a time, as peers come
    }
    ::sleep(1);

    // std::clock() counts the processor time of the whole process and stands still while its
    // threads sleep. Using 0.06 seconds during the 3 gives 100 * 0.06 / 3 = 2 percent. The second
    // of sleep before it keeps the cost of connecting out.
    const clock_t start = std::clock();
    ::sleep(kSeconds);
    return 100.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / kSeconds;
}

// The cache keeps 16 connections at most, so the others stay with their caller.
double idleClientPercent()
{
    constexpr int kSeconds = 3;
    const int on = 1;
    const sockaddr_in anyAddress{AF_INET, htons(kIdlePeerPort), {htonl(INADDR_ANY)}};
    const Descriptor listener{::socket(AF_INET, SOCK_STREAM, 0)};
    ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    require(::bind(listener.get(), reinterpret_cast<const sockaddr*>(&anyAddress), sizeof anyAddress) == 0 &&
                    ::listen(listener.get(), 1) == 0
                ? RM_STATUS_OK
                : RM_STATUS_ERROR);

    require(OOB_TvnOBTcpSockInit());
    std::vector<Descriptor> peers;
    std::vector<uint32_t> connections(kIdleConnections);
    for (size_t i = 0; i < kIdleConnections; ++i) {
        // Each connection gets an address of its own, so none of them can be served by a
        // connection that is kept for another peer.
        const RM_IP_INFO address{{127, 0, 0, static_cast<uint8_t>(i + 1)}, kIdlePeerPort};
        require(OOB_TvnOBTcpSockOpenRemoteHost(&connections[i], address, 0, 0));
        // Accepted within the loop, since the backlog holds only one connection. Keeping the
        // descriptor in peers leaves the far end open.
        peers.emplace_back(::accept(listener.get(), nullptr, nullptr));
    }
    // The first 16 are handed back and the other 14 stay open, so the measurement covers both
    // kinds of idle connection.
    for (size_t i = 0; i < kCachedConnections; ++i)
        require(OOB_TvnOBTcpSockCloseRemoteHost(connections[i]));
    ::sleep(1);

    const clock_t start = std::clock();
    ::sleep(kSeconds);
    return 100.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / kSeconds;
}

} // namespace

void reportRemote()
{
    report("command of 256 bytes / bare round trip", inFreshProcess(commandRatio), 10);
    report("RRM_SendSoftwareResource, 4 MB / bare fragments", inFreshProcess(fileRatio), 10);
    report("idle server with 30 connections, % of a core", inFreshProcess(idlePercent), 2);
    // Over the 3 seconds measured, 0.1 percent is 3 milliseconds of processor time, so even a
    // modest polling loop would show.
    report("idle client with 30 connections, 16 in the cache, % of a core", inFreshProcess(idleClientPercent), 0.1);
}

} // namespace rized::bench
