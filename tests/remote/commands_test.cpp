// IssueMgmtCmd over TCP, against a host that answers as each test says.
#include "frame/log.h"
#include "secure_host.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"
#include "wire.h"

#include <rized/out_of_band.h>
#include <rized/remote.h>
#include <rized/security.h>

#include <future>
#include <numeric>
#include <sys/socket.h>

namespace rized::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr HBA_NAME kTargetPort{{0x10, 0x00, 0x00, 0x00, 0x7e, 0x01, 0x02, 0x03}};

// A request as a caller builds it, and the buffer for its response.
struct Command {
    // `wire` is how the first `words` words must look on the wire; the rest is laid out as it is.
    Command(const Bytes& wire, size_t words, size_t room = 256)
        : request{swapped(wire, 4 * words)}, response(room, 0xEE)
    {
    }
    explicit Command(const std::string& code) : Command{frameOf(112, {{0, "02000000 0a102000" + code + "4000"}}), 28} {}

    RM_STATUS send(HBA_NAME host = directHandle(), uint32_t seconds = 600)
    {
        length = static_cast<uint32_t>(response.size());
        return IssueMgmtCmd(host, kTargetPort, request.data(), static_cast<uint32_t>(request.size()), response.data(),
                            &length, seconds);
    }

    Bytes request;
    Bytes response;
    uint32_t length = 0;
};

Bytes counting(size_t size, const std::string& start)
{
    Bytes frame(size);
    std::iota(frame.begin(), frame.end(), 0);
    copyBytes(frame, hex(start));
    return frame;
}

bool isKeyRequest(const Bytes& frame)
{
    return slice(frame, 8, 2) == hex("0441");
}

ScriptedHost::Script withKey(Bytes keyAnswer, Bytes answer)
{
    return [=](const Bytes& request) { return isKeyRequest(request) ? keyAnswer : answer; };
}

const Bytes kKeyAnswer = acceptOf(252, {{248, "01020304"}});

void openLog(uint32_t mode)
{
    putFile("/usr/sbin/qvmanager/rm.log", "");
    OpenLogFile();
    Options.LOG_MODE = mode;
}

TEST(Commands, ArePreparedByClass)
{
    const char* preambles[] = {"",
                               "02000000 0a102000 00004000",
                               "03000000 01013c00 00004000",
                               "03000000 fa102000 00004000",
                               "01000000 fc020000 00004000",
                               "03000000 0a102400 00004000",
                               ""};
    for (uint8_t commandClass = 0; commandClass < 7; ++commandClass) {
        void* request = nullptr;
        void* response = nullptr;
        ASSERT_EQ(CT_Prep(&request, &response, 105, 1, commandClass), 0U);
        const auto* bytes = static_cast<uint8_t*>(request);
        EXPECT_EQ(swapped({bytes, bytes + 108}, 108), frameOf(108, {{0, preambles[commandClass]}}));
        EXPECT_EQ(CT_Cleanup(request, response), 0U);
    }
    EXPECT_EQ(CT_Cleanup(nullptr, nullptr), 0U);
}

TEST(Commands, ConvertOnlyTheirCountedWords)
{
    const struct {
        const char* preamble;
        size_t commandWords, responseWords;
    } cases[] = {
        {"02000000 0a102000 045b", 26 + 7, 26 + 3}, {"02000000 0a102000 0707", 26 + 1, 26 + 1},
        {"03000000 0a102400 0152", 60 + 3, 60 + 5}, {"03000000 fa102000 045b", 26, 26},
        {"03000000 fa102400 045b", 60, 60},
    };
    const Bytes answer = counting(280, "02000000 0a102000 8002");
    ScriptedHost host{always(answer)};
    for (const auto& each : cases) {
        const Bytes wire = counting(277, each.preamble);
        Command command{wire, each.commandWords, 280};
        ASSERT_EQ(command.send(), 0U);
        EXPECT_THAT(host.takeRequests(), ElementsAre(wire + Bytes(3))) << each.preamble;
        EXPECT_EQ(command.response, swapped(answer, 4 * each.responseWords)) << each.preamble;
        EXPECT_EQ(command.request, swapped(wire, 4 * each.commandWords));
    }
}

TEST(Commands, GetTheNextTransactionIdUnlessTheyHaveOne)
{
    ScriptedHost host{always(acceptOf(16))};
    Command first{"0101"};
    ASSERT_EQ(first.send(), 0U);
    ASSERT_EQ(first.send(), 0U);
    ASSERT_EQ(Command{"0101"}.send(), 0U);
    std::vector<Bytes> ids;
    for (const Bytes& request : host.takeRequests())
        ids.push_back(slice(request, 20, 4));
    EXPECT_THAT(ids, ElementsAre(hex("00000001"), hex("00000001"), hex("00000002")));
}

TEST(Commands, StayInsideShortBuffers)
{
    openLog(0x20);
    ScriptedHost host{always(acceptOf(5000))};
    for (const size_t room : {0, 6, 18}) {
        Command command{frameOf(18, {{8, "01ff"}}), 4, room};
        EXPECT_EQ(command.send(), 0U);
        EXPECT_EQ(command.length, 5000U);
    }
    EXPECT_THAT(logText(), HasSubstr("IssueMgmtCmd: CT Response"));
    EXPECT_EQ(Command(Bytes(15), 0).send(), 4U);
}

TEST(Commands, MapTheServersRejects)
{
    const struct {
        const char* codes;
        RM_STATUS status;
        size_t sends;
    } cases[] = {{"ff000f", 206, 1}, {"ff0019", 306, 1}, {"ff0020", 307, 1}, {"ff0021", 262, 1}, {"ff0022", 168, 3},
                 {"ff0023", 181, 1}, {"ff0008", 0, 1},   {"01000f", 0, 1},   {"010022", 0, 3}};
    ScriptedHost host{{}};
    for (const auto& each : cases) {
        host.setScript(always(rejectOf(each.codes)));
        Command command{"0101"};
        EXPECT_EQ(command.send(), each.status) << each.codes;
        EXPECT_EQ(slice(swapped(command.response, 16), 13, 3), hex(each.codes));
        const std::vector<Bytes> requests = host.takeRequests();
        EXPECT_EQ(requests, std::vector(each.sends, swapped(command.request, 112))) << each.codes;
    }
}

TEST(Commands, HaveTheirWholeRoomAgainAfterAReject)
{
    ScriptedHost host{[first = true](const Bytes&) mutable {
        return std::exchange(first, false) ? rejectOf("ff0022") : acceptOf(200, {{196, "0a0b0c0d"}});
    }};
    Command command{"0101"};
    EXPECT_EQ(command.send(), 0U);
    EXPECT_EQ(command.length, 200U);
    EXPECT_EQ(slice(command.response, 196, 4), hex("0a0b0c0d"));
    EXPECT_EQ(host.takeRequests().size(), 2U);
}

// The host may have run a command that reached it, so only one that never left is sent again.
TEST(Commands, AreSentAgainOnlyWhereTheyNeverLeft)
{
    std::optional<Listener> listener{std::in_place};
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    auto command = std::async(std::launch::async, [] { return Command{"0101"}.send(); });
    Link idle = listener->accept();
    idle.sendPacket(idle.readPacket().value().tag, acceptOf(16));
    ASSERT_EQ(command.get(), 0U);
    ::shutdown(idle.descriptor(), SHUT_WR);
    EXPECT_TRUE(idle.read(1).empty()) << "the client has seen the cached connection close";

    command = std::async(std::launch::async, [] { return Command{"0101"}.send(); });
    const Link next = listener->accept();
    next.sendPacket(next.readPacket().value().tag, acceptOf(16));
    EXPECT_EQ(command.get(), 0U);
    listener.reset();
    OOB_TvnOBTcpSockUninit();

    ScriptedHost host{[](const Bytes&) { return std::nullopt; }};
    EXPECT_EQ(Command{"0101"}.send(), 1U);
    EXPECT_EQ(host.takeRequests().size(), 1U);
}

TEST(Commands, SayWhyTheHostWasNotReached)
{
    openLog(0);
    EXPECT_EQ(Command{"0101"}.send(), 1011U);
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);
    EXPECT_EQ(Command{"0101"}.send(nameFrom("ffae000012345678")), 301U);
    EXPECT_EQ(Command{"0101"}.send(nameFrom("ff015b5bc0000201")), 301U);
    EXPECT_EQ(Command{"0101"}.send(), 304U);
    EXPECT_THAT(logText(), HasSubstr("SendMgmtCommand - Host=127.0.0.1, adapter 10:00:00:00:7e:01:02:03, "
                                     "OpCode 0x101, Status=304 - ERROR: No TVN Services Listening"));
}

TEST(Commands, WaitThirtySecondsUnlessTheyAreLongRunning)
{
    EXPECT_EQ(SetOOBTimeout(60), 0U);
    EXPECT_EQ(GetOOBTimeout(), 30U);
    const Listener listener;
    ASSERT_EQ(OOB_TvnOBTcpSockInit(), 0U);

    Command ordinary{"0123"};
    copyBytes(ordinary.response, swapped(rejectOf("ff0022"), 16)); // left over from an earlier command
    auto outcome = std::async(std::launch::async, [&] { return ordinary.send(); });
    const Link peer = listener.accept();
    ASSERT_TRUE(peer.readPacket());
    advanceClock(31s);
    EXPECT_EQ(outcome.get(), 302U);

    outcome = std::async(std::launch::async, [] { return Command{"0128"}.send(); });
    const Packet request = peer.readPacket().value();
    EXPECT_EQ(slice(request.payload, 8, 2), hex("0128"));
    advanceClock(300s);
    EXPECT_EQ(outcome.wait_for(50ms), std::future_status::timeout);
    peer.sendPacket(request.tag, acceptOf(16));
    EXPECT_EQ(outcome.get(), 0U);
}

TEST(SecuredCommands, CarryTheKeyTheDigestAndTheEncryptedLogin)
{
    enableSecurity();
    logInAs("ada");
    ScriptedHost host{withKey(kKeyAnswer, acceptOf(116, {{104, "01020304 05060708 090a0b0c"}}))};
    Command command{
        frameOf(117, {{0, "02000000 0a106000 01234000"}, {30, "77"}, {104, "0000007e 00000002 a1a2a3a4a5"}}), 28};
    ASSERT_EQ(command.send(), 0U);
    EXPECT_EQ(slice(command.response, 104, 12), hex(hostOrder(0x01020304) + hostOrder(0x05060708) + "090a0b0c"));

    std::vector<Bytes> sent = host.takeRequests();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(
        sent[0],
        frameOf(268,
                {{0, "03000000 0a102400 04414000"}, {20, "00000001"}, {240, "0000007e"}, {248, "100000007e010203"}}));

    Bytes& secured = sent[1];
    ASSERT_EQ(secured.size(), 256U);
    ASSERT_EQ(RM_3DES_Crypt(2, 1, 32, &secured[120], &secured[120]), 0U);
    ASSERT_EQ(RM_3DES_Crypt(2, 1, 64, &secured[152], &secured[152]), 0U);
    std::fill(&secured[124], &secured[152], 0); // the random fill
    std::fill(&secured[159], &secured[216], 0);
    EXPECT_EQ(secured, frameOf(256, {{0, "03000000 0a102400 01234000"},
                                     {20, "00000002"},
                                     {40, "0e035660eb98c530d2996a320641eb26761d3cf0"},
                                     {120, digitsOf("ada")},
                                     {152, digitsOf("secret")},
                                     {216, "01020304 00000001"},
                                     {240, "0000007e 00000002 a1a2a3a4a5"}}));

    EXPECT_EQ(Command{"0101"}.send(), 0U);
    EXPECT_EQ(host.takeRequests().size(), 1U) << "a command that changes nothing needs no key";
}

TEST(SecuredCommands, FetchANewKeyForEachAttempt)
{
    enableSecurity();
    ScriptedHost host{withKey(kKeyAnswer, rejectOf("ff0022"))};
    EXPECT_EQ(Command{"0123"}.send(), 168U);
    std::vector<std::pair<size_t, int>> sent; // length, transaction id
    for (const Bytes& request : host.takeRequests())
        sent.emplace_back(request.size(), request[23]);
    EXPECT_EQ(sent, (decltype(sent){{268, 1}, {248, 2}, {268, 2}, {248, 3}, {268, 3}, {248, 4}}));
}

TEST(SecuredCommands, AreNotSentWithoutAKey)
{
    enableSecurity();
    const std::pair<Bytes, RM_STATUS> cases[] = {
        {rejectOf("ff0005"), 5},   {rejectOf("ff0019"), 306}, {rejectOf("ff0000"), 184},
        {rejectOf("010005"), 184}, {acceptOf(251), 184},      {Bytes(252), 184},
    };
    ScriptedHost host{{}};
    for (const auto& [answer, status] : cases) {
        host.setScript(always(answer));
        EXPECT_EQ(Command{"0123"}.send(), status);
        EXPECT_EQ(host.takeRequests().size(), 1U);
    }

    host.setScript(always(kKeyAnswer));
    putFile("/etc/tavrinRMKeys", "");
    EXPECT_EQ(Command{"0123"}.send(), 165U);
    EXPECT_EQ(host.takeRequests().size(), 1U);
}

} // namespace
} // namespace rized::test
