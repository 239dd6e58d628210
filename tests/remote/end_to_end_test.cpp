// This process as a client of the test daemon.
#include "core/encoding.h"
#include "frame/repository.h"
#include "remote/addresses/ip_address.h"
#include "secure_host.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"
#include "wire.h"

#include <rized/out_of_band.h>
#include <rized/remote.h>
#include <rized/security.h>

#include <arpa/inet.h>
#include <filesystem>
#include <sys/socket.h>

namespace rized::test {
namespace {

void useEveryAdapterRequest(HBA_NAME host)
{
    RM_CT_TEST_PARAMS echo{.DataLength = 3000, .ResponseLength = 3000, .Pattern = RM_CT_PATTERN_WORDS};
    EXPECT_EQ(RRM_Test(host, kDaemonPort, &echo), 0U);
    EXPECT_EQ(RRM_QueryHBA(host, kDaemonPort), 0U);

    std::string image;
    for (int word = 1000; word < 3500; ++word)
        image += std::to_string(word);
    clientRepository = "repository/";
    putFile(clientRepository + "local.all", image);
    std::remove("received/remote.all");
    uint32_t size = 0;
    EXPECT_EQ(RRM_DownloadFirmware(host, kDaemonPort, "remote.all", 0), 151U);
    EXPECT_EQ(RRM_DiagDownloadFirmware(host, kDaemonPort, "remote.all", 0, &size), 200U);

    EXPECT_EQ(RRM_SendSoftwareResource(host, kDaemonPort, "remote.all", "local.all", 0), 0U);
    EXPECT_TRUE(fileText("received/remote.all") == image);
    EXPECT_EQ(RRM_DownloadFirmware(host, kDaemonPort, "remote.all", 0), 0U);
    EXPECT_EQ(RRM_DiagDownloadFirmware(host, kDaemonPort, "remote.all", 0, &size), 0U);
    EXPECT_EQ(size, 10'000U);
}

void useEveryRequestOverTcp()
{
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    for (const char* text : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(text);
        useEveryAdapterRequest(tableHandle(ipAddress(text)));
        EXPECT_EQ(RRM_RegisterWithManagementHost(ipAddress(text), text, 0), 0U);
        EXPECT_EQ(fileText("registered"), text);

        RM_IP_INFO table[3]{};
        uint32_t count = 3;
        EXPECT_EQ(RRM_GetHostIpAddrs(ipAddress(text), &count, table), 0U);
        EXPECT_EQ(count, 2U);
        EXPECT_EQ(OOB_TvnIpInfoEqual(table[1], ipAddress("192.0.2.2", 0)), 1U);
    }
}

// The daemon's vendor code for a frame that is sent as it stands, or 0 for an accept.
int verdictOn(const Bytes& frame)
{
    const Link link = Link::to(ipAddress("127.0.0.1"));
    link.sendPacket(1, frame);
    return link.readPacket().value().payload.at(15);
}

// Also run by the build for the other byte order.
PEER(SecuredClient)
{
    ASSERT_EQ(SM_Init(), 0U);
    logInAs("ada");
    useEveryRequestOverTcp();
    logInAs("ursula");
    EXPECT_EQ(RRM_QueryHBA(directHandle(), kDaemonPort), 181U);
}

TEST(EndToEnd, PlainCommandsOverTcp)
{
    putFile("/etc/tavrinRMConfig", "SecureManagement:disabled\n");
    const Daemon daemon;
    useEveryRequestOverTcp();
}

TEST(EndToEnd, SecuredCommandsOverTcp)
{
    enableSecurity();
    const Daemon daemon;
    EXPECT_TRUE(runPeer("SecuredClient"));
}

TEST(EndToEnd, PlainCommandsInBand)
{
    startOn("default");
    putFile("/etc/tavrinRMConfig", "SecureManagement:disabled\n");
    const Daemon daemon;
    useEveryAdapterRequest(kDaemonPort);
    EXPECT_TRUE(nothingIsHeld());

    std::vector<size_t> transferred;
    for (const Json& call : sim::journal({"SendMgmtCommand", {{"timeout", 5}}})) {
        const Bytes frame = hex(call.at("request").get<std::string>());
        if (sim::getBig(frame, 8, 2) == 0x133)
            transferred.push_back(frame.size());
    }
    EXPECT_THAT(transferred, testing::ElementsAre(180, 4096, 4096, 136 + 2080));
}

TEST(EndToEnd, SecuredCommandsInBandCannotBeReplayed)
{
    startOn("default");
    enableSecurity();
    logInAs("ada");
    const Daemon daemon;
    useEveryAdapterRequest(kDaemonPort);

    const Bytes overheard = hex(sim::journal({"SendMgmtCommand"}).back().at("request").get<std::string>());
    EXPECT_EQ(verdictOn(overheard), 0x22);
    EXPECT_EQ(verdictOn(slice(overheard, 0, 236)), 167);
    EXPECT_EQ(verdictOn(slice(overheard, 0, 3)), 167);
}

TEST(EndToEnd, TheDaemonRefusesWhatIsNotProved)
{
    enableSecurity();
    const Daemon daemon;
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    const auto query = [] { return RRM_QueryHBA(directHandle(), kDaemonPort); };
    logInAs("ada");
    ASSERT_EQ(query(), 0U);

    const std::string shadow = fileText("/etc/shadow");
    putFile("/etc/shadow", "ada:$6$rounds=1000$testsalt$another:::::::\n");
    EXPECT_EQ(query(), 206U) << "the password has changed";
    putFile("/etc/shadow", shadow);

    // A key is outstanding, and the login is right, but the digest was made for another key.
    ASSERT_EQ(verdictOn(frameOf(268, {{0, "03000000 0a102400 04414000"}})), 0);
    Bytes forged = frameOf(264, {{0, "03000000 0a102400 01514000"},
                                 {40, "975f3b0c22c13388d3c77b85f004b1753c0b822b"},
                                 {120, digitsOf("ada")},
                                 {152, digitsOf(kPassword)},
                                 {220, "00000001"}});
    ASSERT_EQ(RM_3DES_Crypt(2, 0, 32, &forged[120], &forged[120]), 0U);
    ASSERT_EQ(RM_3DES_Crypt(2, 0, 64, &forged[152], &forged[152]), 0U);
    EXPECT_EQ(verdictOn(forged), 0x22);

    putFile("/etc/tavrinRMConfig", "SecureManagement:disabled\n");
    ASSERT_EQ(SM_Init(), 0U);
    EXPECT_EQ(query(), 181U) << "this client no longer secures its commands";
}

// Passes frames between this process and the daemon at `daemon`. After each answer from the daemon it asks `hook`,
// which may act in the meantime, whether to pass the answer on; if not, it drops this side of that connection.
class Proxy {
public:
    static constexpr uint16_t kPort = 23334;
    using Hook = std::function<bool(const Bytes& request, const Bytes& answer)>;

    explicit Proxy(Hook hook, const char* daemon = "127.0.0.1") : hook_{std::move(hook)}, daemon_{daemon}
    {
        acceptor_ = std::jthread{[this] {
            for (Link client = listener_.accept(); client.descriptor() >= 0; client = listener_.accept())
                relays_.emplace_back([this, own = std::make_shared<Link>(std::move(client))] { relay(*own); });
        }};
    }

    ~Proxy() { ::shutdown(listener_.descriptor(), SHUT_RDWR); }

private:
    void relay(Link& client)
    {
        const Link daemon = Link::to(ipAddress(daemon_));
        while (const std::optional<Packet> request = client.readPacket()) {
            daemon.sendPacket(request->tag, request->payload);
            const std::optional<Packet> answer = daemon.readPacket();
            if (!answer)
                return;
            if (!hook_(request->payload, answer->payload)) {
                client.close();
                return;
            }
            client.sendPacket(answer->tag, answer->payload);
        }
    }

    Hook hook_;
    const char* daemon_;
    Listener listener_{kPort};
    std::vector<std::jthread> relays_; // joined after the acceptor, which adds to it
    std::jthread acceptor_;
};

uint64_t codeOf(const Bytes& frame)
{
    return sim::getBig(frame, 8, 2);
}

constexpr uint64_t kAccept = 0x8002;

TEST(EndToEnd, ASecuredCommandRunsAtMostOnceWhenItsConnectionIsLost)
{
    enableSecurity();
    const Daemon daemon;
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    logInAs("ada");
    {
        std::atomic<int> ran = 0;
        const Proxy proxy{[&](const Bytes& request, const Bytes& answer) {
            return !(codeOf(request) == 0x151 && codeOf(answer) == kAccept && ran++ == 0);
        }};
        EXPECT_EQ(RRM_QueryHBA(directHandle(Proxy::kPort), kDaemonPort), 1U);
        EXPECT_EQ(ran, 1);
        OOB_TvnOBTcpSockUninit();
    }
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    EXPECT_EQ(RRM_QueryHBA(directHandle(), kDaemonPort), 0U);
}

// A key request from another address of this host, as a peer on a raw socket makes it.
Bytes keyFromAnotherAddress(const char* address = "127.0.0.2", const char* daemonAddress = "127.0.0.1")
{
    const RM_IP_INFO own = ipAddress(address, 0);
    Descriptor socket{::socket(isIpv6(own) ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    const SocketAddress from = toSocketAddress(own);
    const SocketAddress daemon = toSocketAddress(ipAddress(daemonAddress));
    if (::bind(socket.get(), from.get(), from.length) != 0 || ::connect(socket.get(), daemon.get(), daemon.length) != 0)
        return {};
    const Link link{std::move(socket)};
    link.sendPacket(1, frameOf(268, {{0, "03000000 0a102400 04414000"}}));
    const std::optional<Packet> answer = link.readPacket();
    return answer ? answer->payload : Bytes{};
}

// The other peer asks for a key between each key request of the honest host and its command, every time.
TEST(EndToEnd, APeerThatAsksForKeysSpoilsOnlyItsOwn)
{
    enableSecurity();
    const Daemon daemon;
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    logInAs("ada");
    std::atomic<int> othersKeys = 0;
    const Proxy proxy{[&](const Bytes& request, const Bytes&) {
        if (codeOf(request) == 0x441) {
            const Bytes answer = keyFromAnotherAddress();
            if (answer.size() >= 252 && codeOf(answer) == kAccept)
                ++othersKeys;
        }
        return true;
    }};
    for (int command = 0; command < 5; ++command)
        EXPECT_EQ(RRM_QueryHBA(directHandle(Proxy::kPort), kDaemonPort), 0U);
    EXPECT_EQ(othersKeys, 5);
    OOB_TvnOBTcpSockUninit();
}

// The same, with a daemon that checks commands on a thread of its own, where its callback issued the keys.
TEST(EndToEnd, ADaemonThatChecksCommandsElsewhereServesThem)
{
    enableSecurity();
    const Daemon daemon{{}, {"elsewhere"}};
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    logInAs("ada");
    EXPECT_EQ(RRM_QueryHBA(directHandle(), kDaemonPort), 0U);
    const Proxy proxy{[&](const Bytes& request, const Bytes&) {
        if (codeOf(request) == 0x441) {
            EXPECT_EQ(codeOf(keyFromAnotherAddress()), kAccept);
        }
        return true;
    }};
    for (int command = 0; command < 3; ++command)
        EXPECT_EQ(RRM_QueryHBA(directHandle(Proxy::kPort), kDaemonPort), 0U);
    OOB_TvnOBTcpSockUninit();
}

struct Crowd {
    const char* family;
    const char* daemon;
    std::string (*address)(int);
};

// Between the honest host's key request and its command, keys are asked from 60 addresses: more than the server has
// connections, and over IPv6 all of one /64.
TEST(EndToEnd, KeysAskedFromManyAddressesSpoilNoOtherHostsCommand)
{
    enableSecurity();
    addAddresses("fd00:0:0:7::", 60);
    const Daemon daemon;
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    logInAs("ada");
    for (const Crowd& crowd : {Crowd{"IPv4", "127.0.0.1", [](int host) { return "127.0.1." + std::to_string(host); }},
                               Crowd{"IPv6", "::1", [](int host) { return "fd00:0:0:7::" + std::to_string(host); }}}) {
        SCOPED_TRACE(crowd.family);
        std::atomic<int> othersKeys = 0;
        const Proxy proxy{[&](const Bytes& request, const Bytes&) {
                              for (int host = 1; host <= 60 && codeOf(request) == 0x441; ++host) {
                                  const Bytes answer = keyFromAnotherAddress(crowd.address(host).c_str(), crowd.daemon);
                                  othersKeys += answer.size() >= 252 && codeOf(answer) == kAccept ? 1 : 0;
                              }
                              return true;
                          },
                          crowd.daemon};
        for (int command = 0; command < 2; ++command)
            EXPECT_EQ(RRM_QueryHBA(directHandle(Proxy::kPort), kDaemonPort), 0U);
        EXPECT_EQ(othersKeys, 120);
        OOB_TvnOBTcpSockOpenCacheControl(RM_OOB_CACHE_FLUSH | RM_OOB_CACHE_ENABLED);
    }
    OOB_TvnOBTcpSockUninit();
}

TEST(EndToEnd, ACachedConnectionSurvivesARestartOfTheDaemon)
{
    putFile("/etc/tavrinRMConfig", "SecureManagement:disabled\n");
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    const auto query = [] { return RRM_QueryHBA(directHandle(), kDaemonPort); };
    for (int life = 0; life < 2; ++life) {
        const Daemon daemon;
        EXPECT_EQ(query(), 0U);
    }
}

// Whether this process holds a connection to the daemon other than `others`.
bool holdsAnotherConnection(const std::vector<Link>& others)
{
    for (const auto& entry : std::filesystem::directory_iterator{"/proc/self/fd"}) {
        const int descriptor = std::stoi(entry.path().filename());
        sockaddr_in6 remote{};
        socklen_t size = sizeof remote;
        if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&remote), &size) == 0 &&
            ntohs(remote.sin6_port) == kPort &&
            std::ranges::none_of(others, [&](const Link& other) { return other.descriptor() == descriptor; }))
            return true;
    }
    return false;
}

// The daemon closes the connection that the client cached, idle longest, to make room for a peer, and the client
// finds it closed before it sends anything on it.
TEST(EndToEnd, ACachedConnectionClosedWhileIdleIsOpenedAgain)
{
    putFile("/etc/tavrinRMConfig", "SecureManagement:disabled\n");
    const Daemon daemon;
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    const auto query = [] { return RRM_QueryHBA(directHandle(), kDaemonPort); };
    ASSERT_EQ(query(), 0U);

    std::vector<Link> peers;
    for (int peer = 0; peer < 30; ++peer) {
        peers.push_back(Link::to(ipAddress("127.0.0.1")));
        peers.back().sendPacket(1, frameOf(64, {}));
        ASSERT_TRUE(peers.back().readPacket()) << peer;
    }
    EXPECT_TRUE(eventually([&] { return !holdsAnotherConnection(peers); }));
    EXPECT_EQ(query(), 0U);
    EXPECT_TRUE(holdsAnotherConnection(peers));
}

} // namespace
} // namespace rized::test
