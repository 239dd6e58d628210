// The TCP server, against peers on plain sockets.
#include "base/scope_exit.h"
#include "support/clock.h"
#include "support/files.h"
#include "wire.h"

#include <rized/out_of_band.h>

#include <arpa/inet.h>
#include <barrier>
#include <filesystem>
#include <fstream>
#include <future>
#include <gmock/gmock.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sstream>
#include <sys/ioctl.h>

namespace rized::test {
namespace {

struct Delivery {
    Bytes request;
    uint32_t tag;
    uint32_t connection;

    RM_STATUS respond(const Bytes& response) const
    {
        return OOB_SendMgmtResponseCommandFunc(0, response.data(), static_cast<uint32_t>(response.size()), tag,
                                               connection);
    }
};

std::function<int32_t(const Delivery&)> gDaemon;

int32_t callback(void* request, uint32_t length, uint32_t tag, uint32_t connection)
{
    const auto* bytes = static_cast<const uint8_t*>(request);
    return gDaemon({{bytes, bytes + length}, tag, connection});
}

int32_t echo(const Delivery& delivery)
{
    return static_cast<int32_t>(delivery.respond(delivery.request));
}

RM_STATUS listenOn(uint32_t port)
{
    RM_STATUS result = 99;
    EXPECT_EQ(OOB_RegisterForCTEventsFunc(port, 0, callback, nullptr, &result), 0U);
    return result;
}

Link connect(const char* host = "127.0.0.1", uint16_t port = kPort)
{
    return Link::to(ipAddress(host, port));
}

bool isServed(const Link& peer)
{
    peer.sendPacket(7, hex("ab"));
    return peer.read(29) == packetBytes(7, hex("ab"));
}

// The callbacks use the test's variables, so the server must stop before they go.
struct Serving {
    explicit Serving(std::function<int32_t(const Delivery&)> daemon = echo)
    {
        gDaemon = std::move(daemon);
        EXPECT_EQ(listenOn(kPort), 0U);
    }
    ~Serving() { OOB_UnregisterForCTEventsFunc(0); }
};

// Echoes, and keeps the handle under which each peer was last served. A peer is known by its address and port
// together: the system may give a connection to 127.0.0.1 and one to ::1 the same local port.
struct HandleRecorder {
    int32_t operator()(const Delivery& delivery)
    {
        RM_IP_INFO asker{};
        EXPECT_EQ(OOB_GetConnIpAddress(delivery.connection, &asker), 0U);
        {
            const std::lock_guard lock{mutex};
            std::erase_if(handles, [&](const auto& known) { return OOB_TvnIpInfoEqual(known.first, asker) == 1; });
            handles.emplace_back(asker, delivery.connection);
        }
        return echo(delivery);
    }

    uint32_t handleOf(const Link& peer)
    {
        const RM_IP_INFO address = peer.localAddress();
        const std::lock_guard lock{mutex};
        const auto served = std::ranges::find_if(
            handles, [&](const auto& known) { return OOB_TvnIpInfoEqual(known.first, address) == 1; });
        EXPECT_NE(served, handles.end()) << "the peer at port " << address.port << " was never served";
        return served == handles.end() ? 0 : served->second;
    }

    std::mutex mutex;
    std::vector<std::pair<RM_IP_INFO, uint32_t>> handles;
};

bool isKnown(uint32_t connection)
{
    RM_IP_INFO address{};
    return OOB_GetConnIpAddress(connection, &address) == 0;
}

// The reader visits every connection in each pass, and reads a connection's next request in a later pass than the one
// before. So once a third request has been answered, a whole pass began after this was called, and has ended.
void awaitReaderPass(const Link& other)
{
    for (int request = 0; request < 3; ++request)
        ASSERT_TRUE(isServed(other));
}

// The library's own client, with the connection that it caches.
struct HonestHost {
    HonestHost() { EXPECT_EQ(OOB_TvnOBTcpSockInit(), 0U); }
    ~HonestHost() { OOB_TvnOBTcpSockUninit(); }

    static RM_STATUS command()
    {
        uint32_t connection = 0;
        if (const RM_STATUS opened = OOB_TvnOBTcpSockOpenRemoteHost(&connection, ipAddress("127.0.0.1"), 0, 0);
            opened != 0)
            return opened;
        std::array<uint8_t, 256> bytes{};
        bytes.fill(0x5A);
        uint32_t length = bytes.size();
        const RM_STATUS status =
            OOB_SendMgmtCommand(connection, nullptr, bytes.data(), length, bytes.data(), &length, 30);
        OOB_TvnOBTcpSockCloseRemoteHost(connection);
        EXPECT_TRUE(status != 0 || (length == bytes.size() && bytes[255] == 0x5A));
        return status;
    }
};

// The server's end of a connection, as the kernel lists it.
struct ServerSocket {
    size_t unsent; // sent or not, and not yet acknowledged by the peer
    size_t unread;
};

std::vector<ServerSocket> serverSockets()
{
    std::vector<ServerSocket> sockets;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream lines{table};
        std::string line;
        std::getline(lines, line); // the headings
        while (std::getline(lines, line)) {
            std::istringstream fields{line};
            std::string entry, local, remote, state, queues;
            fields >> entry >> local >> remote >> state >> queues;
            const auto number = [](const std::string& digits) { return std::stoul(digits, nullptr, 16); };
            if (state == "01" && number(local.substr(local.find(':') + 1)) == kPort) {
                const size_t colon = queues.find(':');
                sockets.push_back({number(queues.substr(0, colon)), number(queues.substr(colon + 1))});
            }
        }
    }
    return sockets;
}

// The descriptor of the one connection that the server holds, which this process holds as the server runs in it.
int onlyServerDescriptor()
{
    std::vector<int> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator{"/proc/self/fd"}) {
        const int descriptor = std::stoi(entry.path().filename());
        sockaddr_in6 local{};
        sockaddr_in6 remote{};
        socklen_t size = sizeof local;
        socklen_t remoteSize = sizeof remote;
        if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &size) == 0 &&
            ntohs(local.sin6_port) == kPort &&
            ::getpeername(descriptor, reinterpret_cast<sockaddr*>(&remote), &remoteSize) == 0)
            descriptors.push_back(descriptor);
    }
    EXPECT_EQ(descriptors.size(), 1U);
    return descriptors.empty() ? -1 : descriptors.front();
}

int intOption(int socket, int level, int option)
{
    int value = -1;
    socklen_t size = sizeof value;
    ::getsockopt(socket, level, option, &value, &size);
    return value;
}

// A few hundred KiB: what the kernel may keep of the answers that one peer does not read.
constexpr size_t kKeptForAPeer = 384 * 1024;

// A peer with a small receive buffer, which a few answers that it does not read fill.
Link slowPeer()
{
    Descriptor socket{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    const int size = 4096;
    ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    const sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(kPort), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    EXPECT_EQ(::connect(socket.get(), reinterpret_cast<const sockaddr*>(&server), sizeof server), 0);
    return Link{std::move(socket)};
}

size_t unread(const Link& peer)
{
    int count = 0;
    ::ioctl(peer.descriptor(), FIONREAD, &count);
    return static_cast<size_t>(count);
}

// The most that the system lets a socket buffer for sending.
size_t largestSendBuffer()
{
    size_t least = 0;
    size_t initial = 0;
    size_t largest = 0;
    std::ifstream{"/proc/sys/net/ipv4/tcp_wmem"} >> least >> initial >> largest;
    return largest;
}

// Thirty peers at once, each of them answered.
bool thirtyAreServed()
{
    std::vector<Link> peers;
    for (int i = 0; i < 30; ++i) {
        if (!isServed(peers.emplace_back(connect())))
            return false;
    }
    return true;
}

constexpr uint32_t kFloodTag = 0x999;

// The size of an answer that no socket can take whole while its peer does not read.
size_t unsendableSize()
{
    return largestSendBuffer() + (1 << 20);
}

TEST(Server, ListensOnBothFamiliesAndRestartsOnTheSamePort)
{
    gDaemon = echo;
    EXPECT_EQ(Delivery{}.respond({}), 1011U);
    for (const uint32_t port : {0, 1023, 23333, 1024}) {
        ASSERT_EQ(listenOn(port), 0U);
        const Link four = connect("127.0.0.1", port == 1024 ? 1024 : kPort);
        EXPECT_TRUE(isServed(four));
        EXPECT_TRUE(isServed(connect("::1", port == 1024 ? 1024 : kPort)));
        EXPECT_EQ(outputOf([&] { listenOn(port); }),
                  "OOB Register for Events: TvnOBTcpSockStartServer() failed <1010>\n");
        EXPECT_EQ(OOB_UnregisterForCTEventsFunc(0), 0U);
        EXPECT_FALSE(four.readPacket());
    }
    EXPECT_EQ(OOB_UnregisterForCTEventsFunc(0), 0U);

    const Listener taken{4000};
    outputOf([] { EXPECT_EQ(listenOn(4000), 1006U); });
}

// The second peer takes the slot that the first left, and the first one's handle names nobody.
TEST(Server, TellsTheDaemonWhoAsked)
{
    RM_IP_INFO asker{};
    std::promise<uint32_t> first;
    const std::shared_future<uint32_t> firstHandle = first.get_future().share();
    std::promise<void> asked;
    const Serving server{[&](const Delivery& delivery) {
        if (delivery.tag == 1) {
            first.set_value(delivery.connection);
            return echo(delivery);
        }
        EXPECT_EQ(OOB_GetConnIpAddress(firstHandle.get(), &asker), 1020U);
        EXPECT_EQ(OOB_GetConnIpAddress(delivery.connection, &asker), 0U);
        asked.set_value();
        return 0;
    }};
    Link leaving = connect();
    leaving.sendPacket(1, {});
    leaving.read(28);
    leaving.close();
    const uint32_t left = firstHandle.get();
    EXPECT_TRUE(eventually([&] { return !isKnown(left); }));

    const Link peer = connect("::1");
    peer.sendPacket(2, {});
    asked.get_future().wait();
    EXPECT_EQ(OOB_TvnIpInfoEqual(asker, ipAddress("::1", peer.localPort())), 1U);
    EXPECT_EQ(OOB_GetConnIpAddress(left, &asker), 1020U);
}

TEST(Server, FindsRequestsAmongNoiseAndDropsOversizeOnes)
{
    const Serving server;
    const Link peer = connect();
    for (const uint8_t byte : hex("2121 00 21") + packetBytes(0xA1B2C3D4, hex("010203")) + packetBytes(2, {}))
        peer.send({&byte, 1});
    EXPECT_EQ(peer.read(31), hex("21212154564e4f425354415254212121 00010000 00000003 a1b2c3d4 010203"));
    EXPECT_EQ(peer.read(28), packetBytes(2, {}));

    // Frames inside a payload that is dropped are the peer's bytes, not requests.
    Bytes oversize(65536, 0x11);
    const Bytes inner = packetBytes(5, hex("cc"));
    for (const size_t offset : {100, 30000, 65000})
        std::ranges::copy(inner, oversize.begin() + static_cast<ptrdiff_t>(offset));
    peer.send(packetBytes(3, oversize) + packetBytes(4, Bytes(65535, 0x22)));
    const Packet answer = peer.readPacket().value();
    EXPECT_EQ(answer.tag, 4U);
    EXPECT_TRUE(answer.payload == Bytes(65535, 0x22));
}

TEST(Server, AnswersAFloodOfRequestsInOrder)
{
    std::promise<void> flooded;
    const Serving server{[&, gate = flooded.get_future().share()](const Delivery& delivery) {
        gate.wait();
        return echo(delivery);
    }};
    const Link peer = connect();
    Bytes flood;
    for (uint32_t tag = 0; tag < 60; ++tag)
        flood = flood + packetBytes(tag, Bytes(500, static_cast<uint8_t>(tag)));
    peer.send(flood);
    std::this_thread::sleep_for(100ms); // lets the items and the read buffer fill; the outcome must not depend on it
    flooded.set_value();
    EXPECT_TRUE(peer.read(flood.size()) == flood);
}

// The first answer is still being written when the second comes.
TEST(Server, WritesEveryAnswerOfTheDaemonInTurn)
{
    const Bytes large(1 << 20, 0x66);
    std::vector<RM_STATUS> results;
    const Serving server{[&](const Delivery& delivery) {
        results.push_back(delivery.respond(large));
        results.push_back(delivery.respond(delivery.request));
        return 0;
    }};
    const Link peer = connect();
    peer.send(packetBytes(1, hex("01")) + packetBytes(2, hex("02")));
    for (const uint8_t tag : {1, 2}) {
        EXPECT_TRUE(peer.readPacket().value().payload == large);
        EXPECT_EQ(peer.read(29), packetBytes(tag, {&tag, 1}));
    }
    OOB_UnregisterForCTEventsFunc(0); // waits for the callback
    EXPECT_THAT(results, testing::ElementsAre(0, 0, 0, 0));
}

// Once the lost one's slot is free, a new connection takes it, and no other connection has to make room.
TEST(Server, TakesThirtyConnectionsAndFreesTheSlotOfALostOne)
{
    HandleRecorder recorder;
    const Serving server{std::ref(recorder)};
    std::vector<Link> peers;
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(isServed(peers.emplace_back(connect(i % 2 == 0 ? "127.0.0.1" : "::1"))));

    const uint32_t lost = recorder.handleOf(peers[3]);
    peers[3].send(slice(packetBytes(1, Bytes(60'000)), 0, 100));
    peers[3].close();
    EXPECT_TRUE(eventually([&] { return !isKnown(lost); }));
    EXPECT_TRUE(isServed(connect()));
    for (size_t i = 0; i < peers.size(); ++i)
        EXPECT_TRUE(i == 3 || isServed(peers[i])) << i;
}

// Each waits for another's turn with the daemon, so none can be given up for a newcomer.
TEST(Server, RefusesANewConnectionWhileEveryOneHasARequestUnderWay)
{
    std::promise<void> released;
    const Serving server{[&, gate = released.get_future().share()](const Delivery& delivery) {
        gate.wait();
        return echo(delivery);
    }};
    std::vector<Link> peers;
    for (int i = 0; i < 30; ++i)
        peers.emplace_back(connect()).sendPacket(7, hex("ab"));
    EXPECT_TRUE(eventually([] {
        const std::vector<ServerSocket> sockets = serverSockets();
        return sockets.size() == 30 &&
               std::ranges::all_of(sockets, [](const ServerSocket& socket) { return socket.unread == 0; });
    })) << "every request has been read";

    EXPECT_TRUE(connect().read(1).empty());
    released.set_value();
    for (const Link& peer : peers)
        EXPECT_EQ(peer.read(29), packetBytes(7, hex("ab")));
}

struct Crowd {
    const char* what;
    Bytes lastPeerSends;
};

// The one that idled longest makes room, so the library's client gets its answer, and the others keep theirs.
TEST(Server, EndsTheConnectionIdleLongestForANewOne)
{
    for (const Crowd& crowd : {Crowd{"thirty idle peers", {}},
                               Crowd{"29 idle and one with part of a header", slice(packetBytes(1, {}), 0, 20)}}) {
        SCOPED_TRACE(crowd.what);
        const Serving server;
        std::vector<Link> peers;
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(isServed(peers.emplace_back(connect())));
        peers.back().send(crowd.lastPeerSends);

        const HonestHost host;
        EXPECT_EQ(host.command(), 0U);
        EXPECT_TRUE(peers.front().read(1).empty());
        for (size_t i = 1; i < 29; ++i)
            EXPECT_TRUE(isServed(peers[i])) << i;
        EXPECT_EQ(host.command(), 0U) << "on the connection that it cached";
    }
}

// Bytes that make no request are no use of the connection, nor is a frame that has stalled: a peer that sends them on
// its own connections does not make a host that was answered after they connected the one that idled longest.
TEST(Server, CountsNoStrayBytesAsUseWhenItChoosesTheConnectionToEnd)
{
    const Serving server;
    std::vector<Link> peers;
    for (int i = 0; i < 29; ++i)
        peers.emplace_back(connect());
    const Link host = connect();
    ASSERT_TRUE(isServed(host));
    for (size_t i = 1; i < peers.size(); ++i)
        peers[i].send(hex("78"));
    peers[1].send(slice(packetBytes(1, Bytes(10)), 0, 30));
    awaitReaderPass(peers.front());
    advanceClock(6s);

    const Link newcomer = connect();
    EXPECT_TRUE(isServed(newcomer));
    EXPECT_TRUE(isServed(host));
    EXPECT_TRUE(peers[1].read(1).empty()) << "connected first, and never asked for anything";
}

// A daemon may answer from another thread once its callback has returned. Until then the connection is busy, however
// many newcomers come.
TEST(Server, KeepsAConnectionThatOwesAnAnswerForNewcomers)
{
    for (const bool answersLater : {true, false}) {
        SCOPED_TRACE(answersLater ? "answered after the callback" : "answered in the callback");
        std::promise<Delivery> owed;
        const Serving server{[&](const Delivery& delivery) {
            if (delivery.request.size() != 256)
                return echo(delivery);
            if (!answersLater)
                return echo(delivery);
            owed.set_value(delivery);
            return 0;
        }};
        const HonestHost host;
        auto command = std::async(std::launch::async, [] { return HonestHost::command(); });
        const Delivery delivery = answersLater ? owed.get_future().get() : Delivery{};

        std::vector<Link> peers;
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(isServed(peers.emplace_back(connect()))) << i;
        }
        if (answersLater) {
            EXPECT_EQ(delivery.respond(delivery.request), 0U);
        }
        EXPECT_EQ(command.get(), 0U);
    }
}

// A peer that sends its next request before the answer to the one before, as the library's client does after a time-out
// shorter than the daemon's answer: the first answer leaves the second still owed.
TEST(Server, KeepsAConnectionThatStillOwesAnAnswerAfterAnEarlierOneForNewcomers)
{
    std::mutex mutex;
    std::vector<Delivery> owed;
    const Serving server{[&](const Delivery& delivery) {
        if (delivery.request.size() != 256)
            return echo(delivery);
        const std::lock_guard lock{mutex};
        owed.push_back(delivery);
        return 0;
    }};
    const Link host = connect();
    host.send(packetBytes(1, Bytes(256, 1)) + packetBytes(2, Bytes(256, 2)));
    ASSERT_TRUE(eventually([&] {
        const std::lock_guard lock{mutex};
        return owed.size() == 2;
    }));
    EXPECT_EQ(owed[0].respond(owed[0].request), 0U);
    EXPECT_EQ(host.readPacket().value().tag, 1U);

    std::vector<Link> peers;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(isServed(peers.emplace_back(connect()))) << i;
    }
    EXPECT_EQ(owed[1].respond(owed[1].request), 0U);
    const std::optional<Packet> second = host.readPacket();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->tag, 2U);
}

// The server has closed the connection, without waiting.
bool isEnded(const Link& peer)
{
    pollfd state{.fd = peer.descriptor(), .events = POLLIN, .revents = 0};
    uint8_t byte = 0;
    return ::poll(&state, 1, 0) == 1 && ::recv(peer.descriptor(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

struct Arrival {
    const char* what;
    int pieces;
    clock::Duration pause;
    bool isAnswered;
};

// A request that arrives slowly is under way while it keeps coming, and for a minute at most: its connection is ended
// for none of the newcomers that arrive meanwhile, though it connected first. One that stalls is idle.
TEST(Server, KeepsAConnectionWhoseRequestKeepsComingForNewcomers)
{
    for (const Arrival& arrival : {Arrival{"a piece a second", 4, 1s, true}, Arrival{"a stall", 2, 6s, false},
                                   Arrival{"over a minute", 17, 4s, false}}) {
        SCOPED_TRACE(arrival.what);
        const ClockStopped stopped;
        const Serving server;
        const Link host = connect();
        std::vector<Link> peers;
        for (int i = 0; i < 29; ++i)
            ASSERT_TRUE(isServed(peers.emplace_back(connect())));

        const Bytes request = packetBytes(1, Bytes(8000, 0x42));
        const size_t piece = request.size() / static_cast<size_t>(arrival.pieces) + 1;
        for (size_t at = 0; at < request.size() && !isEnded(host); at += piece) {
            host.send(slice(request, at, std::min(piece, request.size() - at)));
            ASSERT_TRUE(eventually([] {
                return std::ranges::all_of(serverSockets(),
                                           [](const ServerSocket& socket) { return socket.unread == 0; });
            })) << "the server has read the piece";
            advanceClock(arrival.pause);
            ASSERT_TRUE(isServed(peers.emplace_back(connect())));
        }
        const std::optional<Packet> answer = host.readPacket();
        EXPECT_EQ(answer.has_value(), arrival.isAnswered);
    }
}

// The daemon has a minute to answer. A connection that owes an answer for longer is idle again, as one whose request
// the daemon dropped, so a peer cannot hold slots with requests that are never answered.
TEST(Server, KeepsAConnectionThatOwesAnAnswerNoLongerThanTheDaemonHasToGiveIt)
{
    const ClockStopped stopped;
    std::atomic<bool> delivered = false;
    const Serving server{[&](const Delivery& delivery) {
        if (delivery.request != hex("0102"))
            return echo(delivery);
        delivered = true;
        return 0;
    }};
    const Link host = connect();
    host.sendPacket(1, hex("0102"));
    ASSERT_TRUE(eventually([&] { return delivered.load(); }));
    std::vector<Link> peers;
    for (int i = 0; i < 29; ++i)
        ASSERT_TRUE(isServed(peers.emplace_back(connect())));

    advanceClock(59s);
    const Link first = connect();
    EXPECT_TRUE(isServed(first));
    EXPECT_TRUE(eventually([&] { return isEnded(peers.front()); })) << "idle longest";
    EXPECT_FALSE(isEnded(host)) << "it owes an answer";

    advanceClock(2s);
    const Link second = connect();
    EXPECT_TRUE(isServed(second));
    EXPECT_TRUE(eventually([&] { return isEnded(host); })) << "the daemon's time to answer has passed";
    EXPECT_FALSE(isEnded(peers[1]));
}

// The kernel's backlog holds them while the listener takes them one at a time.
TEST(Server, CompletesSixtyFourConnectsAtOnceWithinTheClientsTimeOut)
{
    const Serving server;
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(kPort), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    std::vector<Descriptor> sockets;
    std::vector<pollfd> pending;
    for (int i = 0; i < 64; ++i) {
        const Descriptor& socket =
            sockets.emplace_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        pending.push_back({.fd = socket.get(), .events = POLLOUT, .revents = 0});
    }
    const auto deadline = std::chrono::steady_clock::now() + 400ms;
    while (!pending.empty() && std::chrono::steady_clock::now() < deadline) {
        ::poll(pending.data(), pending.size(), 10);
        std::erase_if(pending, [](const pollfd& entry) { return entry.revents != 0; });
    }
    EXPECT_EQ(pending.size(), 0U) << "connects still waiting";
}

// Both listeners make room at once: each newcomer gets the slot that was freed for it.
TEST(Server, MakesRoomForNewcomersOnBothFamiliesAtOnce)
{
    const Serving server;
    std::vector<Link> peers;
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(isServed(peers.emplace_back(connect())));

    // The two newcomers of a round arrive together. Neither family's may run ahead of the other: a newcomer whose
    // request has not come yet is idle, and would be the one to go once enough of the others had been served after it.
    std::barrier inStep{2};
    const auto arrive = [&](const char* host) {
        const ScopeExit leave{[&] { inStep.arrive_and_drop(); }};
        int refused = 0;
        std::vector<Link> newcomers;
        for (int i = 0; i < 200; ++i) {
            inStep.arrive_and_wait();
            const Link& newcomer = newcomers.emplace_back(connect(host));
            newcomer.sendPacket(7, {});
            refused += newcomer.readPacket() ? 0 : 1;
        }
        return refused;
    };
    auto four = std::async(std::launch::async, arrive, "127.0.0.1");
    auto six = std::async(std::launch::async, arrive, "::1");
    EXPECT_EQ(four.get(), 0);
    EXPECT_EQ(six.get(), 0);
}

// Connects and resets faster than the reader ends the connections that it reset. Those make room for its next ones.
void connectAndReset(int count)
{
    const sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(kPort), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    for (int i = 0; i < count; ++i) {
        const Descriptor socket{::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
        const linger abort{.l_onoff = 1, .l_linger = 0};
        ::setsockopt(socket.get(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&server), sizeof server);
    }
}

TEST(Server, EndsAConnectionThatItsPeerResetBeforeAnIdleOneForANewcomer)
{
    const Serving server;
    const Link host = connect();
    ASSERT_TRUE(isServed(host));
    for (int round = 0; round < 10; ++round) {
        std::vector<std::thread> peers;
        for (int i = 0; i < 8; ++i)
            peers.emplace_back(connectAndReset, 300);
        for (std::thread& peer : peers)
            peer.join();
        ASSERT_TRUE(isServed(host)) << round;
    }
}

// A peer that sends `count` copies of one request at once, and never reads.
class Flood {
public:
    Flood(const Bytes& request, int count)
        : peer_{slowPeer()}, sender_{[this, request, count] { send(request, count); }}
    {
    }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;
    // Frees the sender, and resets the connection, as its answers are still unread.
    ~Flood()
    {
        ::shutdown(peer_.descriptor(), SHUT_RDWR);
        sender_.join();
    }

    const Link& peer() const { return peer_; }

private:
    void send(const Bytes& request, int count) const
    {
        Bytes flood;
        for (int i = 0; i < count; ++i)
            flood.insert(flood.end(), request.begin(), request.end());
        peer_.send(flood);
    }

    Link peer_;
    std::thread sender_;
};

// Every peer sends requests that come to 2.6 MB of answers, and reads none. The kernel keeps a few hundred KiB of
// each, and once it takes no more, the answer being written is cut short and stalls.
std::unique_ptr<Flood> flooder()
{
    return std::make_unique<Flood>(packetBytes(5, Bytes(300, 0x55)), 8000);
}

TEST(Server, KeepsLittleForTenPeersThatFloodAndNeverReadAndClosesThemWhenTheyStall)
{
    const Serving server;
    std::vector<std::unique_ptr<Flood>> floods;
    for (int i = 0; i < 10; ++i)
        floods.push_back(flooder());
    for (const auto& flood : floods)
        EXPECT_TRUE(eventually([&] { return unread(flood->peer()) > 0; }));
    const HonestHost host;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(host.command(), 0U);

    size_t most = 0;
    EXPECT_TRUE(eventually([&] {
        const std::vector<ServerSocket> sockets = serverSockets();
        for (const ServerSocket& socket : sockets)
            most = std::max(most, socket.unsent);
        advanceClock(61s);
        return sockets.size() == 1;
    })) << "only the library's client is left";
    EXPECT_LE(most, kKeptForAPeer);
    EXPECT_EQ(host.command(), 0U);
}

TEST(Server, BoundsWhatTheKernelKeepsForAPeerAndProbesAQuietOne)
{
    const Serving server;
    const Link peer = connect();
    ASSERT_TRUE(isServed(peer));
    const int socket = onlyServerDescriptor();
    EXPECT_LE(static_cast<size_t>(intOption(socket, SOL_SOCKET, SO_SNDBUF)), kKeptForAPeer);
    EXPECT_EQ(intOption(socket, SOL_SOCKET, SO_KEEPALIVE), 1);
    const int probing = intOption(socket, IPPROTO_TCP, TCP_KEEPIDLE) +
                        intOption(socket, IPPROTO_TCP, TCP_KEEPINTVL) * intOption(socket, IPPROTO_TCP, TCP_KEEPCNT);
    EXPECT_THAT(probing, testing::AllOf(testing::Gt(0), testing::Le(180)));
    EXPECT_THAT(intOption(socket, IPPROTO_TCP, TCP_USER_TIMEOUT), testing::AllOf(testing::Gt(0), testing::Le(180'000)));
}

struct Unfinished {
    const char* what;
    Bytes bytes;
    bool isGivenUp;
};

// A peer that stops in the middle of a frame keeps its slot for a minute of silence, and no longer. One that sends only
// what cannot begin a frame is idle, and stays.
TEST(Server, ClosesAConnectionThatStopsInTheMiddleOfAFrameAfterAMinuteAndNotBefore)
{
    for (const Unfinished& unfinished :
         {Unfinished{"half a header", slice(packetBytes(2, hex("02")), 0, 20), true},
          Unfinished{"part of a payload", slice(packetBytes(2, Bytes(100)), 0, 60), true},
          Unfinished{"part of an over-long request", slice(packetBytes(2, Bytes(65536)), 0, 1000), true},
          Unfinished{"bytes that begin no frame", hex("00 41 42 43"), false}}) {
        SCOPED_TRACE(unfinished.what);
        const ClockStopped stopped;
        HandleRecorder recorder;
        const Serving server{std::ref(recorder)};
        const Link other = connect();
        const Link peer = connect();
        ASSERT_TRUE(isServed(peer));
        const uint32_t connection = recorder.handleOf(peer);
        peer.send(unfinished.bytes);
        awaitReaderPass(other);

        advanceClock(59s);
        awaitReaderPass(other);
        EXPECT_TRUE(isKnown(connection));
        advanceClock(2s);
        awaitReaderPass(other);
        EXPECT_EQ(isKnown(connection), !unfinished.isGivenUp);
        EXPECT_TRUE(!unfinished.isGivenUp || peer.read(1).empty());
    }
}

// The pause after the third call holds back the next request too.
TEST(Server, DeliversAgainAtMostThreeTimes)
{
    std::mutex mutex;
    std::vector<std::pair<uint32_t, int64_t>> calls; // tag, milliseconds slept before
    const Serving server{[&](const Delivery& delivery) {
        const std::lock_guard lock{mutex};
        calls.emplace_back(delivery.tag, sleptSoFar() / 1ms);
        return delivery.tag == 1 ? 1002 : echo(delivery);
    }};
    const Link peer = connect();
    peer.sendPacket(1, {});
    ASSERT_TRUE(isServed(peer));
    const std::lock_guard lock{mutex};
    EXPECT_EQ(calls, (decltype(calls){{1, 0}, {1, 20}, {1, 60}, {7, 120}}));
}

size_t threadCount()
{
    const std::filesystem::directory_iterator threads{"/proc/self/task"};
    return static_cast<size_t>(std::distance(begin(threads), end(threads)));
}

// The thread that stopped the server leaves once its callback returns, and requests still reach the daemon one at a
// time.
TEST(Server, StartsAgainFromTheDaemonsCallbackWithOneThreadThatDelivers)
{
    std::promise<void> restarted;
    const Serving server{[&](const Delivery& delivery) {
        if (delivery.tag != 1)
            return echo(delivery);
        OOB_UnregisterForCTEventsFunc(0);
        EXPECT_EQ(listenOn(kPort), 0U);
        restarted.set_value();
        return 0;
    }};
    ASSERT_TRUE(isServed(connect()));
    const size_t serving = threadCount();

    const Link restarting = connect();
    restarting.sendPacket(1, {});
    restarted.get_future().wait();
    EXPECT_TRUE(eventually([&] { return threadCount() == serving; }));
    EXPECT_TRUE(isServed(connect()));
}

TEST(Server, RefusesTheResponseToAPeerThatLeftDuringTheCallback)
{
    std::promise<uint32_t> entered;
    std::promise<RM_STATUS> refusal;
    const Serving server{[&](const Delivery& delivery) {
        entered.set_value(delivery.connection);
        EXPECT_TRUE(eventually([&] { return delivery.respond({}) == 1018; }));
        refusal.set_value(delivery.respond({}));
        return 0;
    }};
    Link peer = connect();
    peer.send(packetBytes(1, {}) + packetBytes(2, {}));
    const uint32_t connection = entered.get_future().get();
    peer.close();
    EXPECT_EQ(refusal.get_future().get(), 1018U);
    RM_IP_INFO address{};
    EXPECT_TRUE(eventually([&] { return OOB_GetConnIpAddress(connection, &address) == 1020; }));
}

TEST(Server, CompletesALargeResponseAndStopsWhileOneIsStuck)
{
    const Bytes large(16 << 20, 0x33);
    std::vector<RM_STATUS> results;
    const Serving server{[&](const Delivery& delivery) {
        results.push_back(delivery.respond(large));
        return 0;
    }};
    const Link peer = connect();
    peer.send(packetBytes(1, {}) + packetBytes(2, {}));
    EXPECT_TRUE(peer.readPacket().value().payload == large);
    peer.read(28);
    OOB_UnregisterForCTEventsFunc(0);
    EXPECT_THAT(results, testing::ElementsAre(0, 0));
}

// Echoes, but answers each request of a flood with more than a socket can take, and keeps what each answer's call
// returned.
struct Recorder {
    int32_t operator()(const Delivery& delivery)
    {
        const RM_STATUS status = delivery.tag == kFloodTag ? delivery.respond(large) : echo(delivery);
        const std::lock_guard lock{mutex};
        statuses.push_back(status);
        floodRequests += delivery.tag == kFloodTag ? 1 : 0;
        return static_cast<int32_t>(status);
    }

    const Bytes large = Bytes(unsendableSize(), 0x55);
    std::mutex mutex;
    std::vector<RM_STATUS> statuses;
    int floodRequests = 0;
};

// A peer that reads nothing keeps one answer of any size, and behind it no more than 64 KiB of frames, however often
// the daemon answers; the answers that were taken reach it in turn once it reads.
TEST(Server, KeepsLittleBehindAnAnswerThatIsNotRead)
{
    const Bytes large(unsendableSize(), 0x66);
    const Bytes part(20'000, 0x67);
    std::vector<RM_STATUS> results;
    std::promise<void> answered;
    const Serving server{[&](const Delivery& delivery) {
        if (delivery.tag != 1)
            return echo(delivery);
        results.push_back(delivery.respond(large));
        for (int i = 0; i < 5; ++i)
            results.push_back(delivery.respond(part));
        answered.set_value();
        return 0;
    }};
    const Link peer = slowPeer();
    peer.send(packetBytes(1, {}) + packetBytes(2, hex("02")));
    answered.get_future().wait();
    EXPECT_THAT(results, testing::ElementsAre(0, 0, 0, 0, 1003, 1003));
    EXPECT_TRUE(peer.readPacket().value().payload == large);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(peer.readPacket().value().payload == part);
    EXPECT_EQ(peer.read(29), packetBytes(2, hex("02")));
}

// Three peers whose first answers fill their own buffers and the server's.
class StalledPeers : public testing::Test {
protected:
    StalledPeers()
    {
        for (auto& flood : floods)
            flood.emplace(packetBytes(kFloodTag, hex("00000999")), 100);
        for (auto& flood : floods)
            EXPECT_TRUE(eventually([&] { return unread(flood->peer()) > 0; }));
    }

    Recorder recorder;
    const Serving server{std::ref(recorder)};
    std::array<std::optional<Flood>, 3> floods;
};

// With its 30 s, a command of the library's own client gives up long before a stalled answer would.
TEST_F(StalledPeers, KeepNoOtherConnectionWaiting)
{
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    uint32_t connection = 0;
    ASSERT_EQ(OOB_TvnOBTcpSockOpenRemoteHost(&connection, ipAddress("127.0.0.1"), 0, 0), 0U);
    for (uint8_t command = 1; command <= 3; ++command) {
        std::array<uint8_t, 256> bytes{};
        bytes.fill(command);
        const auto sent = bytes;
        uint32_t length = bytes.size();
        EXPECT_EQ(OOB_SendMgmtCommand(connection, nullptr, bytes.data(), length, bytes.data(), &length, 30), 0U);
        EXPECT_EQ(bytes, sent);
    }
    EXPECT_EQ(OOB_TvnOBTcpSockUninit(), 0U);
    const std::lock_guard lock{recorder.mutex};
    EXPECT_EQ(recorder.floodRequests, 3) << "the first answer of each is still unwritten";
}

TEST_F(StalledPeers, GiveBackWhatTheyHeldWhenTheyClose)
{
    const auto openDescriptors = [] { return std::distance(std::filesystem::directory_iterator{"/proc/self/fd"}, {}); };
    const auto before = openDescriptors();
    for (auto& flood : floods)
        flood.reset();
    EXPECT_TRUE(eventually(thirtyAreServed));
    EXPECT_TRUE(eventually([&] { return openDescriptors() == before - 6; })) << "the peers' sockets and the server's";
    const std::lock_guard lock{recorder.mutex};
    EXPECT_THAT(recorder.statuses, testing::Each(0U));
}

// The answer goes on as long as the peer reads, as each step takes more than the buffers hold.
TEST(Server, ClosesAConnectionWhoseAnswerMakesNoProgressForAMinute)
{
    const size_t step = unsendableSize();
    const Bytes large(3 * step, 0x44);
    std::promise<uint32_t> answered;
    const Serving server{[&](const Delivery& delivery) {
        if (delivery.tag != 1)
            return echo(delivery);
        const RM_STATUS status = delivery.respond(large);
        answered.set_value(delivery.connection);
        return static_cast<int32_t>(status);
    }};
    const Link peer = slowPeer();
    peer.sendPacket(1, {});
    const uint32_t connection = answered.get_future().get();
    peer.read(28);
    for (int i = 0; i < 2; ++i) {
        advanceClock(40s);
        EXPECT_EQ(peer.read(step).size(), step);
    }

    RM_IP_INFO address{};
    EXPECT_TRUE(eventually([&] {
        advanceClock(61s);
        return OOB_GetConnIpAddress(connection, &address) == 1020;
    }));
    EXPECT_LT(peer.read(step).size(), step);
    EXPECT_TRUE(thirtyAreServed());
}

// The answer's last progress is the write that the daemon's own call made, as the buffers then stay full.
TEST(Server, ClosesAConnectionWhoseAnswerStallsAfterAMinuteAndNotBefore)
{
    const ClockStopped stopped;
    const Bytes large(unsendableSize(), 0x44);
    std::promise<uint32_t> answered;
    const Serving server{[&](const Delivery& delivery) {
        if (delivery.tag != 1)
            return echo(delivery);
        const RM_STATUS status = delivery.respond(large);
        answered.set_value(delivery.connection);
        return static_cast<int32_t>(status);
    }};
    const Link other = connect();
    const Link peer = slowPeer();
    peer.sendPacket(1, {});
    const uint32_t connection = answered.get_future().get();

    advanceClock(59s);
    awaitReaderPass(other);
    EXPECT_TRUE(isKnown(connection));
    advanceClock(2s);
    awaitReaderPass(other);
    EXPECT_FALSE(isKnown(connection));
    EXPECT_LT(peer.read(large.size() + 28).size(), large.size() + 28);
}

// Three commands in a row span two whole passes of any thread that sleeps instead of being woken.
TEST(Server, AnswersTheLibrarysClientWithoutWaitingForAPass)
{
    const Serving server;
    const HonestHost client;
    uint32_t connection = 0;
    ASSERT_EQ(OOB_TvnOBTcpSockOpenRemoteHost(&connection, ipAddress("127.0.0.1"), 0, 0), 0U);

    EXPECT_TRUE(eventually([&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i) {
            std::array<uint8_t, 256> bytes{};
            uint32_t length = bytes.size();
            EXPECT_EQ(OOB_SendMgmtCommand(connection, nullptr, bytes.data(), length, bytes.data(), &length, 60), 0U);
        }
        return std::chrono::steady_clock::now() - start < 15ms;
    }));
}

// A thread with nothing to do sleeps until it is woken, so neither a peer nor a stop may wait for that sleep to end.
TEST(Server, AnswersAndStopsAtOnceWhileIdle)
{
    gDaemon = echo;
    EXPECT_TRUE(eventually([] {
        EXPECT_EQ(listenOn(kPort), 0U);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(isServed(connect("::1")));
        EXPECT_TRUE(isServed(connect()));
        OOB_UnregisterForCTEventsFunc(0);
        return std::chrono::steady_clock::now() - start < 100ms;
    }));
}

} // namespace
} // namespace rized::test
