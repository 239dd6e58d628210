// Securing a frame and checking it, both in this process.
#include "core/encoding.h"
#include "frame/log.h"
#include "remote/addresses/ip_address.h"
#include "remote/crypto/anti_replay.h"
#include "remote/crypto/cipher.h"
#include "remote/security/groups.h"
#include "remote/security/request_keys.h"
#include "secure_host.h"
#include "support/files.h"
#include "support/host.h"
#include "wire.h"

#include <rized/out_of_band.h>
#include <rized/security.h>

#include <cstring>
#include <sys/socket.h>

namespace rized::test {
namespace {

using Key = std::array<uint8_t, 4>;

// Frames here are as a daemon hands them over, with the header in host-order words.
Bytes plainFrame(const std::string& code, size_t size = 112)
{
    Bytes frame = swapped(frameOf(112, {{0, "02000000 0a102000" + code + "4000"}, {104, "a1a2a3a4a5a6a7a8"}}), 104);
    frame.resize(size);
    return frame;
}

Key requestKey(uint32_t mode = 0)
{
    Key key{9, 9, 9, 9};
    EXPECT_EQ(SM_GetSecureRequestKey(mode, key.data()), 0U);
    return key;
}

RM_STATUS format(Bytes& frame, const Key& key)
{
    void* bytes = frame.data();
    auto length = static_cast<uint32_t>(frame.size());
    const RM_STATUS status = SM_FormatSecurityClient(&bytes, &length, key.data());
    if (bytes != frame.data()) {
        frame.assign(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
        std::free(bytes);
    }
    return status;
}

Bytes secured(Bytes frame, const Key& key = requestKey())
{
    EXPECT_EQ(format(frame, key), 0U);
    return frame;
}

Bytes patched(const Bytes& frame, size_t offset, const std::string& digits)
{
    Bytes wire = swapped(frame, 240);
    copyBytes(ByteSpan{wire}.subspan(offset), hex(digits));
    return swapped(wire, 240);
}

RM_STATUS check(Bytes frame, Bytes* passed = nullptr)
{
    auto length = static_cast<uint32_t>(frame.size());
    const RM_STATUS status = SM_EnforceSecurityServer(frame.data(), &length);
    if (passed != nullptr)
        *passed = slice(frame, 0, length);
    return status;
}

// The user name in a secured frame.
std::string carriedUser(const Bytes& frame)
{
    Bytes block = slice(swapped(frame, 240), 120, 32);
    EXPECT_EQ(RM_3DES_Crypt(RM_CIPHER_KEY_CREDENTIALS, RM_CIPHER_DECRYPT, 32, block.data(), block.data()), 0U);
    return {block.begin(), std::ranges::find(block, 0)};
}

struct ServerCheck : testing::Test {
    void SetUp() override
    {
        enableSecurity();
        logInAs("ada");
    }
};

TEST(SecureMode, IsOnOnlyForTheExactSetting)
{
    const struct {
        const char* file;
        RM_STATUS status;
        uint32_t enabled;
        const char* appended;
    } cases[] = {{"SecureManagement:enabled\n", 0, 1, ""},
                 {"Other:enabled\n", 200, 0, ""},
                 {"SecureManagement:Enabled\n", 0, 0, ""},
                 {"SecureManagement:\n", 0, 0, "SecureManagement:disabled\n"}};
    for (const auto& each : cases) {
        putFile("/etc/tavrinRMConfig", each.file);
        EXPECT_EQ(outputOf([&] { EXPECT_EQ(SM_Init(), each.status); }),
                  each.status == 0 ? "" : "getServerSecurityMode: call to getKeyValue failed\n");
        uint32_t enabled = 7;
        EXPECT_EQ(RM_GetSecureMgmtConfig(&enabled), 0U);
        EXPECT_EQ(enabled, each.enabled) << each.file;
        EXPECT_EQ(fileText("/etc/tavrinRMConfig"), std::string{each.file} + each.appended);
    }
    EXPECT_EQ(RM_GetSecureMgmtConfig(nullptr), 4U);
    EXPECT_EQ(check(plainFrame("0123")), 0U);
    EXPECT_EQ(SM_GetSecureRequestKey(0, Key{}.data()), 143U);
}

TEST_F(ServerCheck, StripsThePreambleFromMostCommands)
{
    Bytes passed;
    ASSERT_EQ(check(secured(plainFrame("0123")), &passed), 0U);
    std::fill_n(&passed.at(40), 20, 0); // the digest stays
    EXPECT_EQ(passed, plainFrame("0123"));

    ASSERT_EQ(check(secured(plainFrame("012d", 104)), &passed), 0U);
    EXPECT_EQ(passed.size(), 240U);

    Bytes roomy = swapped(frameOf(244, {{0, "03000000 0a102400 04514000"}}), 240);
    const uint8_t* before = roomy.data();
    ASSERT_EQ(format(roomy, requestKey()), 0U);
    EXPECT_EQ(roomy.data(), before);
    EXPECT_EQ(check(roomy), 0U);

    EXPECT_EQ(check(plainFrame("0460", 16)), 0U) << "it changes no state";
}

TEST_F(ServerCheck, AcceptsEachKeyOnce)
{
    EXPECT_EQ(check(secured(plainFrame("0123"), Key{})), 168U) << "no key was ever issued";

    const Key key = requestKey();
    EXPECT_EQ(requestKey(1), key);
    const Bytes command = secured(plainFrame("0123"), key);
    EXPECT_EQ(check(patched(command, 56, "00000000")), 168U);
    EXPECT_EQ(check(command), 0U) << "a wrong digest does not use the key up";
    EXPECT_EQ(check(command), 168U);
    EXPECT_EQ(requestKey(1), Key{});
    EXPECT_EQ(check(secured(plainFrame("0123"), Key{})), 168U);

    const Bytes overtaken = secured(plainFrame("0123"));
    requestKey();
    EXPECT_EQ(check(overtaken), 168U);
}

// A server in this process whose callback answers an empty request with the key that it issues and the one it reads
// back, and any other with the status of its check as a command.
struct KeyServer {
    KeyServer()
    {
        RM_STATUS started = 99;
        EXPECT_EQ(OOB_RegisterForCTEventsFunc(kPort, 0, serve, nullptr, &started), 0U);
        EXPECT_EQ(started, 0U);
    }
    KeyServer(const KeyServer&) = delete;
    KeyServer& operator=(const KeyServer&) = delete;
    ~KeyServer() { OOB_UnregisterForCTEventsFunc(0); }

    static int32_t serve(void* request, uint32_t length, uint32_t tag, uint32_t connection)
    {
        std::array<uint8_t, 8> answer{};
        if (length == 0) {
            EXPECT_EQ(SM_GetSecureRequestKey(0, answer.data()), 0U);
            EXPECT_EQ(SM_GetSecureRequestKey(1, answer.data() + 4), 0U);
        } else {
            const RM_STATUS status = check({static_cast<uint8_t*>(request), static_cast<uint8_t*>(request) + length});
            std::memcpy(answer.data(), &status, sizeof status);
        }
        return static_cast<int32_t>(OOB_SendMgmtResponseCommandFunc(0, answer.data(), 8, tag, connection));
    }
};

// The server's answer to `request` from a peer at `address`.
Bytes askFrom(const char* address, const Bytes& request)
{
    const RM_IP_INFO own = ipAddress(address, 0);
    Descriptor socket{::socket(isIpv6(own) ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    const SocketAddress from = toSocketAddress(own);
    const SocketAddress server = toSocketAddress(ipAddress(isIpv6(own) ? "::1" : "127.0.0.1"));
    EXPECT_EQ(::bind(socket.get(), from.get(), from.length), 0);
    EXPECT_EQ(::connect(socket.get(), server.get(), server.length), 0);
    const Link link{std::move(socket)};
    link.sendPacket(1, request);
    return link.readPacket().value().payload;
}

// A key that the server's callback issued for a peer at `address`.
Key keyFrom(const char* address)
{
    const Bytes keys = askFrom(address, {});
    EXPECT_EQ(slice(keys, 0, 4), slice(keys, 4, 4)) << "read back in the callback";
    Key key{};
    copyBytes(key, slice(keys, 0, 4));
    return key;
}

// The status of the check of `command` in the server's callback, for a peer at `address`.
RM_STATUS checkedFrom(const char* address, const Bytes& command)
{
    RM_STATUS status = 99;
    std::memcpy(&status, askFrom(address, command).data(), sizeof status);
    return status;
}

// The daemon may check a command on a thread of its own, with the key that its callback gave the command's host. A
// key given to another host meanwhile spoils nothing.
TEST_F(ServerCheck, TakesTheKeysOfTheCallbackOnAnyThread)
{
    const KeyServer server;
    const Key honest = keyFrom("127.0.0.1");
    EXPECT_EQ(requestKey(1), honest) << "read back on another thread";
    const Bytes command = secured(plainFrame("0123"), honest);
    const Key other = keyFrom("127.0.0.2");
    EXPECT_EQ(requestKey(1), other) << "the key given out last";

    EXPECT_EQ(check(command), 0U);
    EXPECT_EQ(check(command), 168U) << "its key is used up";
    EXPECT_EQ(requestKey(1), other);
    EXPECT_EQ(check(secured(plainFrame("0123"), other)), 0U);
    EXPECT_EQ(requestKey(1), Key{});
}

// In the callback a host's command is checked against that host's own key: a peer elsewhere that sends it first, as
// one that overheard it could, spends nothing, and another host's key request meanwhile spoils nothing.
TEST_F(ServerCheck, SpendsOnlyTheHostsOwnKeyInTheCallback)
{
    const KeyServer server;
    const Bytes command = secured(plainFrame("0123"), keyFrom("127.0.0.1"));
    keyFrom("127.0.0.3");
    EXPECT_EQ(checkedFrom("127.0.0.2", command), 168U);
    EXPECT_EQ(checkedFrom("127.0.0.1", command), 0U) << "its key is still outstanding";
    EXPECT_EQ(checkedFrom("127.0.0.1", command), 168U) << "and now used up";
}

// A daemon may as well give out keys on a thread of its own and check commands in its callback. Such a key is shared
// by all, as keys are outside the callback, and a host's command made with it passes once.
TEST_F(ServerCheck, TakesAKeyGivenOutOnAnotherThreadInTheCallback)
{
    const KeyServer server;
    const Bytes command = secured(plainFrame("0123"), requestKey());
    keyFrom("127.0.0.2");
    EXPECT_EQ(checkedFrom("127.0.0.1", command), 0U);
    EXPECT_EQ(checkedFrom("127.0.0.1", command), 168U) << "its key is used up";
}

// Over IPv6 a host has a whole /64 to ask from, so that counts as one asker: a key asked from another address of it
// takes the place of the first, and one asked from another /64 takes nobody's.
TEST_F(ServerCheck, KeepsOneKeyForEachIpv6Prefix)
{
    addAddresses("fd00:0:0:7::", 2);
    addAddresses("fd00:0:0:8::", 1);
    const KeyServer server;
    const Bytes first = secured(plainFrame("0123"), keyFrom("fd00:0:0:7::1"));
    const Bytes second = secured(plainFrame("0123"), keyFrom("fd00:0:0:7::2"));
    const Bytes elsewhere = secured(plainFrame("0123"), keyFrom("fd00:0:0:8::1"));
    EXPECT_EQ(checkedFrom("fd00:0:0:7::1", first), 168U) << "the same /64 asked again";
    EXPECT_EQ(checkedFrom("fd00:0:0:7::1", second), 0U);
    EXPECT_EQ(checkedFrom("fd00:0:0:8::1", elsewhere), 0U);
}

// Outside the callback the key field of a frame only says which outstanding key to try, besides the key given out
// last, as from a peer that does not fill it in or fills it with another host's key. Neither spends the named key.
TEST_F(ServerCheck, TriesTheKeyThatAFrameNamesAndTheOneGivenOutLast)
{
    const KeyServer server;
    const Key honest = keyFrom("127.0.0.1");
    EXPECT_EQ(check(patched(secured(plainFrame("0123"), keyFrom("127.0.0.2")), 216, "00000000")), 0U) << "names none";
    EXPECT_EQ(check(patched(secured(plainFrame("0123"), keyFrom("127.0.0.2")), 216, sim::toHex(honest))), 0U)
        << "names the honest key";
    const Key other = keyFrom("127.0.0.2");
    keyFrom("127.0.0.3");
    EXPECT_EQ(check(patched(secured(plainFrame("0123"), other), 216, sim::toHex(honest))), 168U)
        << "made with a key that it does not name, and not the last";
    EXPECT_EQ(check(secured(plainFrame("0123"), honest)), 0U);
    EXPECT_EQ(check(secured(plainFrame("0123"), other)), 0U);
}

// Thousands of askers cost little; once they are all taken, the key given out longest ago makes room.
TEST(RequestKeys, MakeRoomWithTheKeyGivenOutLongestAgo)
{
    const auto asker = [](uint32_t number) {
        Asker who{.family = 4};
        sim::putBig(who.address, 0, 4, number);
        return who;
    };
    RequestKeys keys;
    for (uint32_t number = 0; number < 4096; ++number)
        keys.issue(asker(number), {1, 2, 3, 4});
    keys.issue(asker(0), {5, 6, 7, 8});
    keys.issue(asker(4096), {9, 9, 9, 9});
    EXPECT_EQ(keys.outstanding(asker(1)), std::nullopt) << "given out longest ago";
    EXPECT_EQ(keys.outstanding(asker(2)), (RequestKey{1, 2, 3, 4}));
    EXPECT_EQ(keys.outstanding(asker(0)), (RequestKey{5, 6, 7, 8})) << "asked again, so given out later";
    EXPECT_EQ(keys.outstanding(asker(4096)), (RequestKey{9, 9, 9, 9}));
}

TEST_F(ServerCheck, IssuesKeysThatTheSeedDoesNotForetell)
{
    requestKey();
    std::srand(1);
    const Key first = requestKey();
    std::srand(1);
    EXPECT_NE(requestKey(), first);
}

TEST_F(ServerCheck, RefusesMalformedFrames)
{
    const Bytes command = secured(plainFrame("0123", 104));
    for (size_t size = 0; size < 240; ++size)
        ASSERT_EQ(check(slice(command, 0, size)), 167U) << size;
    EXPECT_EQ(check(plainFrame("0123")), 181U);
    EXPECT_EQ(check(patched(command, 220, "00000000")), 181U);
    EXPECT_EQ(check(patched(command, 6, "20")), 167U);

    for (const auto& [offset, size] : {std::pair{120U, 32U}, std::pair{152U, 64U}}) {
        std::string endless(size, 'x');
        ASSERT_EQ(RM_3DES_Crypt(2, 0, size, endless.data(), endless.data()), 0U);
        EXPECT_EQ(check(patched(command, offset, digitsOf(endless))), 165U);
    }

    putFile("/etc/tavrinRMKeys", "Credentials3DESKey:0123456789abcdef23456789abcdef01456789abcdef0123\n");
    EXPECT_EQ(check(command), 165U);
    putFile("/etc/tavrinRMKeys", "");
    EXPECT_EQ(check(command), 176U);
    installKeys();
    EXPECT_EQ(check(command), 0U);
}

TEST_F(ServerCheck, KeepsSecretsOutOfTheLog)
{
    putFile("/usr/sbin/qvmanager/rm.log", "");
    OpenLogFile();
    Options.LOG_MODE = ~0U;
    ASSERT_EQ(check(patched(secured(plainFrame("0123")), 40, "00000000")), 168U);
    EXPECT_THAT(logText(), testing::EndsWith("\nSM_EnforceSecurityServer: here is calculated digest = .\n"
                                             "\nSM_EnforceSecurityServer: ERROR: anti replay digest mismatch.\n"));
    const Bytes overheard = secured(plainFrame("0123"));
    ASSERT_EQ(check(overheard), 0U);
    EXPECT_THAT(logText(), testing::HasSubstr("here is decrypted un = ada.\n"));

    Bytes passwordAsName = overheard;
    copyBytes(ByteSpan{passwordAsName}.subspan(120), slice(overheard, 152, 24));
    ASSERT_EQ(check(passwordAsName), 168U);
    EXPECT_THAT(logText(), testing::Not(testing::HasSubstr(kPassword)));
}

// A command from a peer that holds the keys, with whatever login it likes.
Bytes securedAs(const Credentials& login)
{
    const Key key = requestKey();
    Bytes wire = swapped(secured(plainFrame("0123"), key), 240);
    CredentialBlocks blocks;
    EXPECT_EQ(encryptCredentials(login, blocks), 0U);
    copyBytes(ByteSpan{wire}.subspan(120), bytesOf(blocks));
    copyBytes(ByteSpan{wire}.subspan(40), generateAntiReplayHash(login.userName + login.password, key).value());
    return swapped(wire, 240);
}

// Bytes outside printable ASCII can start a line or steer a terminal (0x85 and 0x9B do on many), so none reaches the
// log as it came, whichever of its lines shows the name.
TEST_F(ServerCheck, ShowsAPeersNameInTheLogWithOnlyPrintableBytes)
{
    putFile("/usr/sbin/qvmanager/rm.log", "");
    OpenLogFile();
    Options.LOG_MODE = ~0U;
    const std::string raw = "\x01\x1b\x7f\x85\x9b\xff\n\t";
    const std::string name = "eve" + raw + "[2J";
    EXPECT_EQ(check(securedAs({"ada", kPassword})), 0U);
    EXPECT_NE(check(securedAs({name, kPassword})), 0U);
    EXPECT_FALSE(getUserGroup(name));

    const std::string log = logText();
    EXPECT_THAT(log, testing::HasSubstr("here is decrypted un = ada.\n"));
    const std::string shown = "eve\\x01\\x1b\\x7f\\x85\\x9b\\xff\\x0a\\x09[2J";
    EXPECT_THAT(log, testing::HasSubstr("here is decrypted un = " + shown + ".\n"));
    EXPECT_THAT(log, testing::HasSubstr("user not a member of any QVM group; user = user=" + shown));
    for (const char byte : raw.substr(0, 6))
        EXPECT_EQ(log.find(byte), std::string::npos) << "byte " << +static_cast<uint8_t>(byte);
}

TEST(Formatting, LeavesAFrameItCannotSecureAsItWas)
{
    enableSecurity();
    EXPECT_EQ(check(secured(plainFrame("0123"))), 165U) << "nobody has logged in";

    logInAs("ada");
    putFile("/etc/tavrinRMKeys", "AntiReplayStaticKey:" + std::string(48, '5') + "\n");
    const std::pair<Bytes, RM_STATUS> cases[] = {{plainFrame("0123", 103), 166},
                                                 {patched(plainFrame("0123"), 6, "24"), 166},
                                                 {patched(plainFrame("0123", 236), 0, "03"), 167},
                                                 {patched(plainFrame("0123", 240), 0, "03"), 176},
                                                 {plainFrame("0123"), 176}};
    for (const auto& [frame, status] : cases) {
        Bytes result = frame;
        EXPECT_EQ(format(result, Key{}), status);
        EXPECT_EQ(result, frame);
    }
}

// Another host, which logs in as arguments[0] and leaves in "command" a command secured for the key arguments[1].
PEER(SecuresACommand)
{
    ASSERT_EQ(SM_Init(), 0U);
    uint32_t group = 0;
    ASSERT_THAT(SM_AuthenticateUser(arguments.at(0).c_str(), kPassword, &group), testing::AnyOf(0U, 183U))
        << "a login in no group is still the one that the host's commands carry";
    Key key{};
    copyBytes(key, hex(arguments.at(1)));
    putFile("command", secured(plainFrame("0123"), key));
}

Bytes commandOf(const std::string& peer)
{
    EXPECT_TRUE(runPeer("SecuresACommand", {peer, sim::toHex(requestKey())}));
    return fileBytes("command");
}

// Whatever becomes of a peer's login, this process goes on speaking as itself, or as no one before it logs in.
TEST(PeersLogin, NeverBecomesThisProcesssOwn)
{
    enableSecurity();
    addUser("lara", 2003);
    addUser("nemo", 2004);
    std::string groups = fileText("/etc/group");
    const std::string administrators = "qvmlocaladmin:x:3003:";
    groups.insert(groups.find(administrators) + administrators.size(), "lara");
    putFile("/etc/group", groups);

    const struct {
        const char* own;
        const char* peer;
        RM_STATUS verdict;
    } cases[] = {
        {"", "lara", 0}, {"", "ursula", 181}, {"ada", "ursula", 181}, {"ada", "nemo", 183}, {"ada", "lara", 0}};
    for (const auto& [own, peer, verdict] : cases) {
        SCOPED_TRACE(peer);
        if (*own != 0)
            logInAs(own);
        EXPECT_EQ(check(commandOf(peer)), verdict);
        EXPECT_EQ(carriedUser(secured(plainFrame("0123"))), own);
    }
}

} // namespace
} // namespace rized::test
