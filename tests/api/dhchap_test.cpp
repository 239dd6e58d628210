// The DH-CHAP entry points.
#include "frame/port_lock.h"
#include "support/clock.h"
#include "support/host.h"

#include <rized/rized.h>

#include <thread>

namespace rized::test {
namespace {

// Runs the eight authentication entry points against a simulated host: once through the life of
// one port pair, once with failures injected into the driver's calls, and once with ports that
// cannot be used. callAll passes one port to all eight entry points, so that a test can expect a
// single status of them all, and pairOf fills in the pair that the records carry. Each test sets
// up its own host before it calls the library.
const HBA_NAME kPeer = nameFrom("502a4c0000000a01");

RM_DHCHAP_PEERS pairOf(HBA_NAME port)
{
    // The cast compiles only while the record is exactly two names in size; the local port comes
    // first, the peer second.
    return std::bit_cast<RM_DHCHAP_PEERS>(std::array{port, kPeer});
}

// The status of each of the eight entry points.
std::vector<RM_STATUS> callAll(HBA_NAME port)
{
    RM_DHCHAP_CONFIG config{.peers = pairOf(port)};
    RM_DHCHAP_PASSWORD password{.peers = pairOf(port)};
    RM_DHCHAP_STATE state{.peers = pairOf(port)};
    RM_DHCHAP_CONFIG_LIST list{};
    // A braced list evaluates its calls from left to right, so the statuses stand in this order
    // and later calls get records that earlier ones may have filled.
    return {LRM_GetAuthenticationConfig(port, &config),
            LRM_SetAuthenticationConfig(port, &config, &password),
            LRM_DeleteAuthenticationConfig(port, kPeer, &password),
            LRM_InitiateAuthentication(port, kPeer),
            LRM_GetAuthenticationPassWord(port, &password),
            LRM_SetAuthenticationPassWord(port, &password),
            LRM_GetAuthenticationState(port, &state),
            LRM_GetAuthConfigList(port, &list)};
}

TEST(Dhchap, APairIsConfiguredAuthenticatedAndDeleted)
{
    sim::installHost(adapters({"orvela"}));
    setLogMode(0x4000);
    startLibrary();
    const HBA_NAME port = portName(1);

    RM_DHCHAP_PASSWORD known{.peers = pairOf(port)};
    EXPECT_EQ(LRM_GetAuthenticationPassWord(port, &known), 70U) << "neither side has a password";

    const RM_DHCHAP_CONFIG config{.peers = pairOf(port), .timeout = 45};
    // The length counts the characters without a terminating zero: 6 for "sesame", and 0 for the
    // side without a password.
    const RM_DHCHAP_PASSWORD password{
        pairOf(port), {6, RM_DHCHAP_PASSWORD_TEXT, "sesame"}, {0, RM_DHCHAP_PASSWORD_NONE}};
    EXPECT_EQ(LRM_SetAuthenticationConfig(port, &config, nullptr), 0U);
    EXPECT_EQ(LRM_SetAuthenticationPassWord(port, &password), 0U);
    EXPECT_EQ(LRM_GetAuthenticationPassWord(port, &known), 0U);
    EXPECT_EQ(LRM_InitiateAuthentication(port, kPeer), 0U);

    RM_DHCHAP_STATE state{.peers = pairOf(port)};
    EXPECT_EQ(LRM_GetAuthenticationState(port, &state), 0U);
    RM_DHCHAP_CONFIG_LIST list{};
    // The list offers no room, yet one entry is reported in the log; 84 is 0x54, as the log line
    // below shows it.
    EXPECT_EQ(LRM_GetAuthConfigList(port, &list), 84U);
    RM_DHCHAP_CONFIG stored{.peers = pairOf(port)};
    EXPECT_EQ(LRM_GetAuthenticationConfig(port, &stored), 0U);
    EXPECT_EQ(stored.timeout, 45);

    EXPECT_EQ(LRM_DeleteAuthenticationConfig(port, kPeer, &password), 0U);
    EXPECT_EQ(LRM_GetAuthenticationConfig(port, &stored), 70U);
    EXPECT_TRUE(nothingIsHeld());

    for (const char* line : {"\nLRM_GetAuthenticationConfig: back from NQD_GetAuthConfig, status = 8001.",
                             ": auth state = 2, failure reason = 0, local and remote = 1 and 1.",
                             "NQD_GetAuthConfigList, status = 54.\nLRM_GetAuthConfigList: # of entries returned = 1."})
        EXPECT_THAT(logText(), testing::HasSubstr(line));
    EXPECT_THAT(logText(), testing::Not(testing::HasSubstr("sesame")));
}

TEST(Dhchap, TheDriversCodesAreMapped)
{
    startOn(adapters({"orvela"}));
    // Codes without a status of their own become 1, and so does 70: a driver's code that equals a
    // library status is not passed through.
    const std::pair<uint32_t, RM_STATUS> codes[] = {
        {0x8001, 70}, {0x8002, 87}, {0x8003, 88}, {0x8004, 71}, {0x8005, 72}, {0x8011, 84}, {0x8012, 1}, {0x8030, 85},
        {0x8031, 86}, {0x8032, 93}, {0x8033, 95}, {0x8034, 94}, {0x8035, 1},  {0x8040, 65}, {0x8000, 1}, {70, 1},
    };
    for (const auto& [code, status] : codes) {
        // Eight failures, one for each entry point in callAll.
        sim::failCalls({"NQD_*"}, {.status = code, .times = 8});
        EXPECT_THAT(callAll(portName(0)), testing::Each(status)) << std::hex << code;
    }
    EXPECT_TRUE(nothingIsHeld());
}

TEST(Dhchap, TheDriverIsCalledOnlyUnderTheSemaphoreOfACapablePort)
{
    startOn(adapters({"orvela", "halvane"}));
    shortenBlockingWaits();
    EXPECT_THAT(callAll(kUnknownPort), testing::Each(3U));
    EXPECT_THAT(callAll(portName(2)), testing::Each(251U));
    {
        const PortLock held{portName(0)};
        EXPECT_THAT(callAll(portName(0)), testing::Each(64U));
    }
    EXPECT_EQ(sim::countCalls({"NQD_InitiateAuthentication"}), 0U);

    // Declared before the hold and so destroyed after it: the thread's destructor joins, which
    // must not happen while its call is still held.
    std::jthread caller;
    sim::Hold hold{{"NQD_InitiateAuthentication"}};
    caller = std::jthread{[] { LRM_InitiateAuthentication(portName(0), kPeer); }};
    ASSERT_TRUE(hold.reached());
    EXPECT_EQ(PortLock{portName(0)}.status(), 64U);
}

} // namespace
} // namespace rized::test
