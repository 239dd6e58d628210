// This process as a client of the test daemon.
#include "core/encoding.h"
#include "frame/repository.h"
#include "secure_host.h"
#include "support/files.h"
#include "support/host.h"
#include "wire.h"

#include <rized/out_of_band.h>
#include <rized/remote.h>
#include <rized/security.h>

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

// Passes frames between this process and the daemon, until the daemon has accepted a command of `code`: then it drops
// this side of that connection instead of passing the answer on.
class DroppingProxy {
public:
    static constexpr uint16_t kPort = 23334;

    explicit DroppingProxy(uint64_t code) : code_{code}
    {
        acceptor_ = std::jthread{[this] {
            for (Link client = listener_.accept(); client.descriptor() >= 0; client = listener_.accept())
                relays_.emplace_back([this, own = std::make_shared<Link>(std::move(client))] { relay(*own); });
        }};
    }

    ~DroppingProxy() { ::shutdown(listener_.descriptor(), SHUT_RDWR); }

    int timesAccepted() const { return accepted_; }

private:
    void relay(Link& client)
    {
        const Link daemon = Link::to(ipAddress("127.0.0.1"));
        while (const std::optional<Packet> request = client.readPacket()) {
            daemon.sendPacket(request->tag, request->payload);
            const std::optional<Packet> answer = daemon.readPacket();
            if (!answer)
                return;
            if (sim::getBig(request->payload, 8, 2) == code_ && sim::getBig(answer->payload, 8, 2) == 0x8002 &&
                accepted_++ == 0) {
                client.close();
                return;
            }
            client.sendPacket(answer->tag, answer->payload);
        }
    }

    uint64_t code_;
    std::atomic<int> accepted_{0};
    Listener listener_{kPort};
    std::vector<std::jthread> relays_; // joined after the acceptor, which adds to it
    std::jthread acceptor_;
};

TEST(EndToEnd, ASecuredCommandRunsAtMostOnceWhenItsConnectionIsLost)
{
    enableSecurity();
    const Daemon daemon;
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    logInAs("ada");
    {
        const DroppingProxy proxy{0x151};
        EXPECT_EQ(RRM_QueryHBA(directHandle(DroppingProxy::kPort), kDaemonPort), 1U);
        EXPECT_EQ(proxy.timesAccepted(), 1);
        OOB_TvnOBTcpSockUninit();
    }
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    EXPECT_EQ(RRM_QueryHBA(directHandle(), kDaemonPort), 0U);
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

} // namespace
} // namespace rized::test
