// Finding the local port that reaches a target, and queries to the name server.
#include "frame/port_lock.h"
#include "secure_host.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"
#include "wire.h"

#include <rized/remote.h>

#include <future>

namespace rized::test {
namespace {

using testing::ElementsAre;

std::vector<int> boardsOf(const std::string& call)
{
    std::vector<int> boards;
    for (const Json& entry : sim::journal({call}))
        boards.push_back(entry.at("board"));
    return boards;
}

// Four ports on one fabric, with no daemon at the target, so a frame that is sent times out.
struct InBand : testing::Test {
    void SetUp() override { startOn({{"extends", "san"}, {"adapters", adapters({"orvela", "orvela"})}}); }
    void TearDown() override { EXPECT_TRUE(nothingIsHeld()); }

    static RM_STATUS query(HBA_NAME target = kDaemonPort, HBA_NAME host = nameFrom("feae"))
    {
        sim::clearJournal();
        return RRM_QueryHBA(host, target);
    }

    static void setNodeName(const std::string& name)
    {
        sim::set("host", "/fabrics/main/ports/0/nodeSymbolicName", name);
    }

    const HBA_NAME array = nameFrom("502a4c0000000a00");
    std::array<char, 256> name{};
};

TEST_F(InBand, UsesTheFirstPortThatKnowsTheTarget)
{
    EXPECT_EQ(query(kUnknownPort), 253U);
    EXPECT_THAT(boardsOf("HBA_GetPortAttributesByWWN"), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(boardsOf("SendMgmtCommand"), ElementsAre());

    sim::set(sim::boardDocument(0), "/link/up", false);
    sim::failCalls({"HBA_GetPortAttributesByWWN", {{"board", 1}}}, {.status = HBA_STATUS_ERROR_STALE_DATA, .times = 2});
    sim::failCalls({"HBA_GetPortAttributesByWWN", {{"board", 2}}}, {.status = HBA_STATUS_ERROR_STALE_DATA});
    EXPECT_EQ(query(), 254U);
    EXPECT_THAT(boardsOf("HBA_RefreshInformation"), ElementsAre(1, 2));
    EXPECT_EQ(sim::countCalls({"SendMgmtCommand", {{"board", 2}, {"wwpn", "2f002a4c00000c01"}, {"timeout", 2}}}), 1U);
}

TEST_F(InBand, PassesOnTheStatusOfTheAdapterLibrary)
{
    for (const RM_STATUS status : {206, 252, 253, 254, 255}) {
        sim::failCalls({"SendMgmtCommand"}, {.status = status});
        EXPECT_EQ(query(), status);
    }
}

TEST_F(InBand, SkipsABusyPortAndHoldsNothingWhileItSends)
{
    shortenBlockingWaits();
    std::optional<PortLock> busy = PortLock::byBoard(0);
    sim::Hold sending{{"SendMgmtCommand", {{"board", 1}}}};
    auto outcome = std::async(std::launch::async, [] { return RRM_QueryHBA(kDaemonPort, kDaemonPort); });
    EXPECT_TRUE(sending.reached());
    busy.reset();
    EXPECT_TRUE(nothingIsHeld());
    sending.release();
    EXPECT_EQ(outcome.get(), 254U);
}

TEST_F(InBand, SendsNothingWhenThePortHasBecomeBusy)
{
    shortenBlockingWaits();
    sim::Hold closing{{"HBA_CloseAdapter"}};
    auto outcome = std::async(std::launch::async, [] { return RRM_QueryHBA(kDaemonPort, kDaemonPort); });
    EXPECT_TRUE(closing.reached());
    const PortLock busy = PortLock::byBoard(0);
    closing.release();
    EXPECT_EQ(outcome.get(), 64U);
    EXPECT_EQ(sim::countCalls({"SendMgmtCommand"}), 0U);
}

TEST_F(InBand, AsksTheNameServerThroughEachFabricPortInTurn)
{
    sim::set(sim::boardDocument(0), "/link/up", false);
    sim::set(sim::boardDocument(1), "/portType", HBA_PORTTYPE_NLPORT);
    sim::failCalls({"HBA_SendCTPassThru", {{"board", 2}}});
    ASSERT_EQ(GetSymbolicNodeName({}, array, name.data()), 0U);
    EXPECT_STREQ(name.data(), "Array A");
    EXPECT_THAT(boardsOf("HBA_SendCTPassThru"), ElementsAre(2, 3));
    EXPECT_EQ(
        sim::countCalls({"HBA_SendCTPassThru", {{"request", "01000000fc0200000139400000000000502a4c0000000a00"}}}), 2U);

    EXPECT_EQ(GetSymbolicNodeName({}, kUnknownPort, name.data()), 253U) << "every port gets a reject";
    setNodeName("");
    EXPECT_EQ(GetSymbolicNodeName({}, array, name.data()), 1U);
    setNodeName(std::string(255, 'n'));
    EXPECT_EQ(GetSymbolicNodeName({}, array, name.data()), 0U);
    EXPECT_EQ(name.data(), std::string(255, 'n'));
}

TEST_F(InBand, PassesOneRequestThroughAChosenPort)
{
    shortenBlockingWaits();
    const Bytes request = swapped(hex("01000000 fc020000 07774000 00000000 aabb"), 16);
    Bytes response(16);
    const auto send = [&](uint32_t index) {
        return IssueCtPassthruV2Low({}, request.data(), 18, response.data(), 16, index, 1);
    };
    ASSERT_EQ(send(1), 0U);
    EXPECT_EQ(sim::countCalls({"HBA_SendCTPassThru", {{"request", "01000000fc0200000777400000000000aabb0000"}}}), 1U);
    EXPECT_EQ(slice(swapped(response, 16), 8, 2), hex("8001"));
    EXPECT_EQ(IssueCtPassthruV2({}, request.data(), 18, response.data(), 16), 253U);

    EXPECT_EQ(send(9), 253U);
    const PortLock busy = PortLock::byBoard(1);
    EXPECT_EQ(send(1), 64U);
}

TEST_F(InBand, KnowsTheMakersNodesByOuiOrBySymbolicName)
{
    for (const char* node : {"100000007e", "2fffa47a54", "5f0007ef"})
        EXPECT_EQ(IsTavrinNodeName({}, nameFrom(node)), 0U) << node;
    EXPECT_EQ(sim::countCalls(), 0U);
    for (const char* node : {"300000007e", "200000007f", "50c7a510"})
        EXPECT_EQ(IsTavrinNodeName({}, nameFrom(node)), 190U) << node;

    EXPECT_EQ(IsTavrinNodeName({}, array), 190U);
    setNodeName("Made by taVRin Corp.");
    EXPECT_EQ(IsTavrinNodeName({}, array), 0U);
}

} // namespace
} // namespace rized::test
