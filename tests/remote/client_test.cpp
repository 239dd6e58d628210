// The TCP client and its connection cache, against a peer on plain sockets.
#include "core/encoding.h"
#include "support/clock.h"
#include "support/files.h"
#include "wire.h"

#include <rized/out_of_band.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gmock/gmock.h>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>

namespace rized::test {
namespace {

struct Outcome {
    RM_STATUS status;
    uint32_t length;
    Bytes response;
};

std::future<Outcome> startCommand(uint32_t connection, Bytes request = {1}, uint32_t room = 4, uint32_t seconds = 600)
{
    return std::async(std::launch::async, [=] {
        Outcome outcome{0, room, Bytes(room)};
        outcome.status = OOB_SendMgmtCommand(connection, nullptr, request.data(), static_cast<uint32_t>(request.size()),
                                             outcome.response.data(), &outcome.length, seconds);
        return outcome;
    });
}

RM_STATUS tryOpen(const RM_IP_INFO& address, uint32_t localPort = 0)
{
    uint32_t connection = 0;
    return OOB_TvnOBTcpSockOpenRemoteHost(&connection, address, localPort, 0);
}

uint32_t open(const std::string& host = "127.0.0.1", uint32_t forceNew = 0)
{
    uint32_t connection = 0;
    EXPECT_EQ(OOB_TvnOBTcpSockOpenRemoteHost(&connection, ipAddress(host.c_str()), 0, forceNew), 0U);
    return connection;
}

// The handle of a connection that is closed again.
uint32_t closedHandle()
{
    const uint32_t control = OOB_TvnOBTcpSockOpenCacheControl(0);
    const uint32_t connection = open();
    EXPECT_EQ(OOB_TvnOBTcpSockCloseRemoteHost(connection), 0U);
    OOB_TvnOBTcpSockOpenCacheControl(control);
    return connection;
}

// A time-out of 0 is refused only after the handle was found good.
bool isOpen(uint32_t connection)
{
    return startCommand(connection, {1}, 4, 0).get().status == 1009;
}

struct Client : testing::Test {
    void SetUp() override { ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U); }

    Listener listener;
};

struct ConnectedClient : Client {
    void SetUp() override
    {
        Client::SetUp();
        connection = open();
        peer = listener.accept();
    }

    uint32_t nextTag() const { return peer.readPacket().value().tag; }

    // The tag of one more request, which is answered.
    uint32_t answerNext() const
    {
        auto command = startCommand(connection);
        const uint32_t tag = nextTag();
        peer.sendPacket(tag, {});
        EXPECT_EQ(command.get().status, 0U);
        return tag;
    }

    uint32_t connection = 0;
    Link peer{Descriptor{}};
};

// A handle of the earlier start names nothing after the next.
TEST_F(Client, StartsAndStopsOnce)
{
    EXPECT_EQ(OOB_TvnOBTcpSockInit(), 1010U);
    const uint32_t connection = open();
    EXPECT_TRUE(isOpen(connection));
    EXPECT_EQ(OOB_TvnOBTcpSockUninit(), 0U);
    EXPECT_EQ(OOB_TvnOBTcpSockUninit(), 1011U);
    EXPECT_EQ(tryOpen(ipAddress("127.0.0.1")), 1011U);
    EXPECT_EQ(startCommand(connection).get().status, 1011U);
    EXPECT_EQ(OOB_TvnOBTcpSockCloseRemoteHost(connection), 1011U);
    EXPECT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    const uint32_t next = open();
    EXPECT_TRUE(isOpen(next));
    EXPECT_NE(next, connection);
    EXPECT_FALSE(isOpen(connection));
}

TEST_F(Client, TellsWhyAConnectFailed)
{
    EXPECT_EQ(tryOpen(ipAddress("127.0.0.1", 9)), 1024U);
    EXPECT_EQ(tryOpen(ipAddress("::1", 9)), 1024U);
    EXPECT_EQ(tryOpen(ipAddress("192.0.2.1")), 1008U);
    EXPECT_EQ(tryOpen(ipAddress("127.0.0.1"), kPort), 1006U);

    const Listener overrun{4000, 0};
    const Link fillsTheBacklog = Link::to(ipAddress("127.0.0.1", 4000));
    pollfd queued{.fd = overrun.descriptor(), .events = POLLIN};
    ASSERT_EQ(::poll(&queued, 1, 60'000), 1);
    EXPECT_EQ(tryOpen(ipAddress("127.0.0.1", 4000)), 1023U);
}

TEST_F(Client, HoldsThirtyTwoConnectionsAndNeverRepeatsAHandle)
{
    OOB_TvnOBTcpSockOpenCacheControl(0);
    std::set<uint32_t> handles;
    for (int connection = 0; connection < 32; ++connection)
        ASSERT_TRUE(handles.insert(open()).second);
    EXPECT_EQ(tryOpen(ipAddress("127.0.0.1")), 1004U);

    const uint32_t closed = *std::next(handles.begin(), 5);
    EXPECT_EQ(OOB_TvnOBTcpSockCloseRemoteHost(closed), 0U);
    const uint32_t reopened = open();
    EXPECT_FALSE(handles.contains(reopened));
    EXPECT_TRUE(isOpen(reopened));
    EXPECT_EQ(OOB_TvnOBTcpSockCloseRemoteHost(closed), 1020U);
    EXPECT_EQ(startCommand(closed).get().status, 1020U);
}

TEST_F(Client, WorksWithHighDescriptors)
{
    const rlimit limit{2048, 2048};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    while (Descriptor::open("/dev/null", O_RDONLY).release() < 1100) {
    }
    auto command = startCommand(open());
    const Link peer = listener.accept();
    peer.sendPacket(peer.readPacket().value().tag, {});
    EXPECT_EQ(command.get().status, 0U);
}

TEST_F(ConnectedClient, FramesARequestAndPicksItsResponseOutOfNoise)
{
    auto command = startCommand(connection, hex("c0ffee"));
    EXPECT_EQ(peer.read(31), hex("21212154564e4f425354415254212121 00010000 00000003 00000000 c0ffee"));

    Bytes response = packetBytes(0, hex("0a0b0c"));
    response[16] = 0x99; // the version
    for (const uint8_t byte : hex("00 21 2121 ff") + packetBytes(77, packetBytes(77, hex("dead"))) + response)
        peer.send({&byte, 1});
    const Outcome outcome = command.get();
    EXPECT_EQ(outcome.status, 0U);
    EXPECT_EQ(outcome.length, 3U);
    EXPECT_EQ(outcome.response, hex("0a0b0c00"));
}

TEST_F(ConnectedClient, MatchesTwentyResponsesByTagInAnyOrder)
{
    std::vector<std::future<Outcome>> commands;
    for (uint8_t i = 0; i < 20; ++i)
        commands.push_back(startCommand(connection, Bytes(4, i)));
    Bytes responses;
    for (int i = 0; i < 20; ++i) {
        const Packet request = peer.readPacket().value();
        responses = packetBytes(request.tag, request.payload) + responses;
    }
    EXPECT_EQ(startCommand(connection).get().status, 1003U);

    peer.send(responses);
    for (uint8_t i = 0; i < 20; ++i)
        EXPECT_EQ(commands[i].get().response, Bytes(4, i));
    EXPECT_EQ(answerNext(), 20U) << "the request that found no free item took no tag";
}

TEST_F(ConnectedClient, GivesATagOnlyToARequestThatItQueues)
{
    EXPECT_EQ(startCommand(connection, {1}, 4, 0).get().status, 1009U);
    EXPECT_EQ(startCommand(closedHandle()).get().status, 1020U);
    EXPECT_EQ(answerNext(), 0U);
    EXPECT_EQ(startCommand(connection, {1}, 4, 0).get().status, 1009U);
    EXPECT_EQ(answerNext(), 1U);
}

TEST_F(ConnectedClient, ReportsTheFullLengthOfAResponseThatDoesNotFit)
{
    auto command = startCommand(connection);
    peer.sendPacket(nextTag(), Bytes(30'000, '!'));
    const Outcome outcome = command.get();
    EXPECT_EQ(outcome.status, 0U);
    EXPECT_EQ(outcome.length, 30'000U);
    EXPECT_EQ(outcome.response, Bytes(4, '!'));

    command = startCommand(connection);
    peer.sendPacket(nextTag(), {});
    EXPECT_EQ(command.get().length, 0U);
}

// The other's response may have begun to arrive, its header whole or not.
TEST_F(ConnectedClient, TimesOutOneRequestWithoutSpoilingAnothersResponse)
{
    for (const size_t arrived : {30, 20}) {
        SCOPED_TRACE(arrived);
        auto impatient = startCommand(connection, {1}, 4, 100);
        const uint32_t impatientTag = nextTag();
        auto patient = startCommand(connection);
        const Bytes response = packetBytes(nextTag(), hex("01020304"));
        auto marker = startCommand(connection);
        peer.send(packetBytes(nextTag(), {}) + slice(response, 0, arrived));
        ASSERT_EQ(marker.get().status, 0U);

        advanceClock(101s);
        const Outcome late = impatient.get();
        EXPECT_EQ(late.status, 1009U);
        EXPECT_EQ(late.length, 0U);
        peer.send(slice(response, arrived, response.size() - arrived) + packetBytes(impatientTag, hex("ffffffff")));
        EXPECT_EQ(patient.get().response, hex("01020304"));
    }
}

// The client has taken all that `peer` sent, as the kernel lists the client's end of the connection.
bool hasRead(const Link& peer)
{
    sockaddr_in remote{};
    socklen_t size = sizeof remote;
    ::getpeername(peer.descriptor(), reinterpret_cast<sockaddr*>(&remote), &size);
    std::ifstream lines{"/proc/net/tcp"};
    std::string line;
    std::getline(lines, line); // the headings
    while (std::getline(lines, line)) {
        std::istringstream fields{line};
        std::string entry, local, far, state, queues;
        fields >> entry >> local >> far >> state >> queues;
        if (std::stoul(local.substr(local.find(':') + 1), nullptr, 16) == ntohs(remote.sin_port))
            return std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16) == 0;
    }
    return false;
}

struct CutShort {
    const char* what;
    uint32_t declared;
    uint32_t tagOffset; // of the frame that declares it, from the request's
    size_t sent;        // of the frames below
};

// A response that its time-out cut short leaves the stream out of step, by as much as its header declared, and so does
// a frame for no request that is still being dropped: the connection is closed, and the cache gives the next command a
// new one. The proper answer after the huge one is taken for the huge one's payload. A header that stopped short would
// take its last bytes from the next response.
TEST_F(ConnectedClient, ClosesAConnectionWhoseResponseItsTimeOutCutShort)
{
    for (const CutShort& cut : {CutShort{"part of the response came", 100, 0, SIZE_MAX},
                                CutShort{"a huge response was declared", 0xFFFFFFF0, 0, SIZE_MAX},
                                CutShort{"a huge frame for no request was declared", 0xFFFFFFF0, 1, SIZE_MAX},
                                CutShort{"the header stopped before its tag", 0xFFFFFFF0, 0, 24},
                                CutShort{"the header stopped after its marker", 100, 0, 16}}) {
        SCOPED_TRACE(cut.what);
        auto command = startCommand(connection, {1}, 4096, 100);
        const uint32_t tag = nextTag();
        Bytes huge = packetBytes(tag + cut.tagOffset, {});
        sim::putBig(huge, 20, 4, cut.declared);
        const Bytes frames = huge + packetBytes(tag, hex("01020304"));
        peer.send(slice(frames, 0, std::min(cut.sent, frames.size())));
        ASSERT_TRUE(eventually([&] { return hasRead(peer); }));
        advanceClock(101s);
        EXPECT_EQ(command.get().status, 1009U);

        EXPECT_EQ(OOB_TvnOBTcpSockCloseRemoteHost(connection), 0U);
        connection = open();
        auto next = startCommand(connection, {1}, 4, 100);
        if (!peer.read(1).empty()) {
            advanceClock(101s);
            FAIL() << "the next command came on the connection that was cut short";
        }
        peer = listener.accept();
        peer.sendPacket(nextTag(), hex("05060708"));
        EXPECT_EQ(next.get().response, hex("05060708"));
    }
}

// A payload may hold anything, also bytes that look like a frame for another request, and one that the client does
// not keep is dropped by its length. Each way below leaves such a payload partly to come when the next request is sent.
TEST_F(ConnectedClient, NeverTakesAFrameFromInsideAPayloadThatItDrops)
{
    // Past the first buffer's worth, so that it arrives in a later read.
    const auto answerHolding = [](uint32_t tag, uint32_t innerTag) {
        return packetBytes(tag, Bytes(10'000, 0) + packetBytes(innerTag, hex("bad0bad0")) + Bytes(3, '!'));
    };
    const std::vector<std::pair<const char*, std::function<Bytes()>>> ways{
        {"the answer came after its time-out",
         [&] {
             auto command = startCommand(connection, {1}, 4, 100);
             const uint32_t tag = nextTag();
             advanceClock(101s);
             EXPECT_EQ(command.get().status, 1009U);
             return answerHolding(tag, tag + 1);
         }},
        {"the answer is longer than its room",
         [&] {
             auto command = startCommand(connection);
             const uint32_t tag = nextTag();
             const Bytes answer = answerHolding(tag, tag + 1);
             peer.send(slice(answer, 0, 32));
             EXPECT_EQ(command.get().status, 0U);
             return slice(answer, 32, answer.size() - 32);
         }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        const Bytes rest = leave();
        auto next = startCommand(connection);
        peer.send(rest + packetBytes(nextTag(), hex("600d600d")));
        EXPECT_EQ(next.get().response, hex("600d600d"));
    }
}

TEST_F(ConnectedClient, FinishesAFrameWhoseCallerGaveUp)
{
    const Bytes large(16 << 20, 0x5A);
    EXPECT_EQ(startCommand(connection, large, 4, 3).get().status, 1001U);

    auto command = startCommand(connection);
    EXPECT_TRUE(peer.readPacket().value().payload == large);
    peer.sendPacket(nextTag(), {});
    EXPECT_EQ(command.get().status, 0U);
}

TEST_F(ConnectedClient, FailsEveryRequestOfALostConnection)
{
    auto command = startCommand(connection);
    nextTag();
    peer.close();
    EXPECT_EQ(command.get().status, 1018U);
    EXPECT_EQ(startCommand(connection).get().status, 1018U);
}

TEST_F(ConnectedClient, FailsARequestWhoseConnectionIsClosed)
{
    auto command = startCommand(connection);
    nextTag();
    OOB_TvnOBTcpSockOpenCacheControl(0);
    EXPECT_EQ(OOB_TvnOBTcpSockCloseRemoteHost(connection), 0U);
    const Outcome outcome = command.get();
    EXPECT_EQ(outcome.status, 1019U);
    EXPECT_EQ(outcome.length, 0U);
}

// Its callers learn at once that no answer will come, instead of waiting out their time-outs. (The cache, when on,
// closes its connections first, and their requests end as on a close.)
TEST_F(Client, FailsTheRequestsUnderWayWhenItStops)
{
    OOB_TvnOBTcpSockOpenCacheControl(0);
    const uint32_t connection = open();
    Link peer = listener.accept();
    auto awaited = startCommand(connection);
    ASSERT_TRUE(peer.readPacket());
    EXPECT_EQ(OOB_TvnOBTcpSockUninit(), 0U);
    const Outcome outcome = awaited.get();
    EXPECT_EQ(outcome.status, 1001U);
    EXPECT_EQ(outcome.length, 0U);
}

TEST_F(Client, CachesOneConnectionForEachAddress)
{
    const uint32_t cached = open();
    const uint32_t second = open();
    OOB_TvnOBTcpSockCloseRemoteHost(second);
    EXPECT_FALSE(isOpen(second));

    OOB_TvnOBTcpSockCloseRemoteHost(open("127.0.0.1", 1));
    EXPECT_TRUE(isOpen(cached)) << "force-new leaves a connection in use to its holder";
    OOB_TvnOBTcpSockCloseRemoteHost(cached);
    EXPECT_EQ(open(), cached);

    OOB_TvnOBTcpSockCloseRemoteHost(cached);
    EXPECT_NE(open("127.0.0.1", 1), cached);
    EXPECT_FALSE(isOpen(cached));
}

TEST_F(Client, EvictsTheConnectionGivenBackLongestAgo)
{
    std::vector<uint32_t> connections;
    for (int host = 1; host <= 17; ++host)
        connections.push_back(open("127.0.0." + std::to_string(host)));
    for (const size_t index : {16, 5, 0, 15})
        OOB_TvnOBTcpSockCloseRemoteHost(connections[index]);
    EXPECT_FALSE(isOpen(connections[16])) << "the cache was full of connections in use";

    open("127.0.0.99");
    EXPECT_FALSE(isOpen(connections[5]));
    EXPECT_TRUE(isOpen(connections[0]));

    EXPECT_EQ(OOB_TvnOBTcpSockOpenCacheControl(3), 1U);
    EXPECT_EQ(OOB_TvnOBTcpSockOpenCacheControl(0xFFFFFFFF), 1U);
    EXPECT_FALSE(isOpen(connections[0]));
    EXPECT_TRUE(isOpen(connections[1]));
}

// A server closes a connection that lies idle. The cache closes such a connection in place of handing it out, so that
// the next command goes out on a new one.
TEST_F(ConnectedClient, GivesNoCachedConnectionThatItsServerClosed)
{
    answerNext();
    EXPECT_EQ(OOB_TvnOBTcpSockCloseRemoteHost(connection), 0U);
    ::shutdown(peer.descriptor(), SHUT_WR);
    ASSERT_TRUE(peer.read(1).empty()) << "the client ends its side once it reads the close";

    const uint32_t reopened = open();
    ASSERT_NE(reopened, connection);
    const Link next = listener.accept();
    auto command = startCommand(reopened);
    next.sendPacket(next.readPacket().value().tag, {});
    EXPECT_EQ(command.get().status, 0U);
    EXPECT_FALSE(isOpen(connection));
}

std::set<std::string> threadsOfThisProcess()
{
    std::set<std::string> threads;
    for (const auto& entry : std::filesystem::directory_iterator{"/proc/self/task"})
        threads.insert(entry.path().filename());
    return threads;
}

// How often the thread has gone to sleep.
long sleepsOf(const std::string& thread)
{
    const std::string status = fileText("/proc/self/task/" + thread + "/status");
    constexpr std::string_view kField = "\nvoluntary_ctxt_switches:";
    const size_t at = status.find(kField);
    return at == std::string::npos ? -1 : std::stol(status.substr(at + kField.size()));
}

// A client that has done its work on a few connections and holds them open with nothing outstanding.
struct IdleClient : testing::Test {
    static constexpr size_t kConnections = 3;

    void SetUp() override
    {
        std::thread{[] {}}.join(); // ThreadSanitizer starts a thread of its own with a program's first
        const std::set<std::string> before = threadsOfThisProcess();
        ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
        std::ranges::set_difference(threadsOfThisProcess(), before, std::back_inserter(threads));
        ASSERT_EQ(threads.size(), 2U) << "a sender and a selector";

        for (size_t i = 0; i < kConnections; ++i) {
            connections.push_back(open());
            peers.push_back(listener.accept());
        }
        auto command = startCommand(connections[0]);
        peers[0].sendPacket(peers[0].readPacket().value().tag, {});
        ASSERT_EQ(command.get().status, 0U);
    }

    // Whether each of the client's threads woke less often than four times a second, and twice, in a second and a half
    // of real time. Resting, a thread wakes about once a second, and a loaded emulator wakes it a few times more;
    // polling at the pass interval, it would wake a hundred times a second. The bound grows with the time that really
    // passed, as a loaded machine stretches the sleep. The threads' longest sleep began with the exchange in SetUp(),
    // so what the test does next falls in the middle of one.
    bool restsWhileIdle() const
    {
        std::vector<long> before;
        for (const std::string& thread : threads)
            before.push_back(sleepsOf(thread));
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(1500ms);
        long most = 0;
        for (size_t i = 0; i < threads.size(); ++i)
            most = std::max(most, sleepsOf(threads[i]) - before[i]);
        const long bound = 2 + (std::chrono::steady_clock::now() - start) / 250ms;
        EXPECT_LE(most, bound) << "wakes of the busiest thread";
        return most <= bound;
    }

    Listener listener;
    std::vector<std::string> threads;
    std::vector<uint32_t> connections;
    std::vector<Link> peers;
};

TEST_F(IdleClient, SleepsUntilWokenAndStillStopsAtOnce)
{
    EXPECT_TRUE(restsWhileIdle());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OOB_TvnOBTcpSockUninit(), 0U);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
}

// A request wakes both threads, so that neither its deadline nor its response waits for the end of their sleep.
TEST_F(IdleClient, StillTimesOutAndAnswersAtOnce)
{
    EXPECT_TRUE(restsWhileIdle());
    auto late = startCommand(connections[1]);
    ASSERT_TRUE(peers[1].readPacket());
    advanceClock(601s);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(late.get().status, 1009U);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);

    start = std::chrono::steady_clock::now();
    auto command = startCommand(connections[2]);
    peers[2].sendPacket(peers[2].readPacket().value().tag, {});
    EXPECT_EQ(command.get().status, 0U);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
}

} // namespace
} // namespace rized::test
