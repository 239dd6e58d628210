// Virtual ports with chosen and with generated names.
#include "model/regions.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

void startWith(const Json& adapter)
{
    startOn({{"extends", "san"}, {"adapters", adapters({adapter})}});
}

RM_VPORT_ATTRIBUTES named(const char* wwpn, uint8_t version = 3)
{
    return {.version = version, .wwpn = nameFrom(wwpn), .wwnn = nameFrom("2e01")};
}

RM_STATUS create(const char* wwpn)
{
    RM_VPORT_ATTRIBUTES attributes = named(wwpn);
    return LRM_VPCreate(portName(0), &attributes, "guest");
}

RM_STATUS generate(const char* name = "guest", uint8_t version = 3)
{
    RM_VPORT_ATTRIBUTES attributes{.version = version};
    return LRM_VPAutoGenCreate(portName(0), &attributes, name);
}

std::vector<std::string> vports()
{
    std::vector<std::string> names;
    for (const Json& vport : sim::get("board/0", "/vports"))
        names.push_back(vport.at("wwpn"));
    return names;
}

TEST(VirtualPorts, AreCreatedDescribedListedAndDeleted)
{
    startWith("orvela");
    ASSERT_EQ(create("2f01"), 0U);
    ASSERT_EQ(create("2f02"), 0U);

    RM_VPORT_ATTRIBUTES newest{.version = 3};
    RM_VPORT_ATTRIBUTES oldest{.version = 1};
    EXPECT_EQ(LRM_VPGetAttributes(portName(0), nameFrom("2f02"), &newest), 0U);
    EXPECT_EQ(LRM_VPGetAttributes(portName(0), nameFrom("2f02"), &oldest), 0U);
    EXPECT_STREQ(newest.name, "guest");
    EXPECT_EQ(newest.readyChecks, 0xffU);
    EXPECT_EQ(oldest.version, 3);
    EXPECT_EQ(oldest.readyChecks, 0U);

    RM_VPORT_LIST list{.count = 1};
    EXPECT_EQ(LRM_VPList(portName(0), &list), 7U);
    EXPECT_EQ(list.count, 2U);
    EXPECT_EQ(list.entry[0].wwpn, nameFrom("2f01"));

    EXPECT_EQ(LRM_VPDelete(portName(0), nameFrom("2f01")), 0U);
    EXPECT_EQ(LRM_VPDelete(portName(0), nameFrom("2f01")), 126U);
    list.count = 1;
    EXPECT_EQ(LRM_VPList(portName(0), &list), 0U);
    EXPECT_EQ(list.entry[0].wwpn, nameFrom("2f02"));
}

TEST(VirtualPorts, ListOnlyTheTargetsAmongTheirNodes)
{
    startWith("orvela");
    ASSERT_EQ(create("2f01"), 0U);
    struct {
        HBA_FCPTARGETMAPPING list;
        HBA_FCPSCSIENTRY more[5];
    } room{};

    room.list.NumberOfEntries = 3;
    EXPECT_EQ(LRM_VPListTargets(portName(0), nameFrom("2f01"), &room.list), 7U);
    ASSERT_EQ(room.list.NumberOfEntries, 6U);
    EXPECT_EQ(LRM_VPListTargets(portName(0), nameFrom("2f01"), &room.list), 0U);
    EXPECT_EQ(room.list.NumberOfEntries, 2U);
    EXPECT_EQ(toName(room.list.entry[0].FcpId.PortWWN), nameFrom("502a4c0000000a01"));
    EXPECT_EQ(room.more[0].FcpId.FcId, 0x020200U);
}

TEST(VirtualPorts, ARefusalSaysWhy)
{
    startWith("orvela");
    for (const auto& [unmet, status] :
         {std::pair{0xff, 128U}, {0x03, 100U}, {0xfa, 101U}, {0x30, 212U}, {0x80, 104U}}) {
        sim::set("board/0", "/npiv/unmet", unmet);
        EXPECT_EQ(create("2f01"), status) << unmet;
    }
    sim::set("board/0", "/npiv/unmet", 0);
    ASSERT_EQ(create("2f01"), 0U);
    EXPECT_EQ(create("2f01"), 237U);

    RM_VPORT_ATTRIBUTES future = named("2f02", 4);
    EXPECT_EQ(LRM_VPCreate(portName(0), &future, "guest"), 129U);
    sim::failCalls({"NQD_VPDeleteV2"}, {.status = 15});
    EXPECT_EQ(LRM_VPDelete(portName(0), nameFrom("2f01")), 99U);
}

TEST(VirtualPorts, ReadinessIsNotTakenFromTheCallersWord)
{
    startWith("orvela");
    uint32_t checks = 0;
    uint32_t supported = 0;
    EXPECT_EQ(LRM_VPReadyStatus(portName(0), &checks, &supported), 0U);
    EXPECT_EQ(std::pair(checks, supported), std::pair(0xffU, 1U));

    sim::failCalls({"NQD_NPIVReadyTest"});
    EXPECT_EQ(LRM_VPReadyStatus(portName(0), &checks, &supported), 0U);
    EXPECT_EQ(std::pair(checks, supported), std::pair(0U, 0U));
}

TEST(VirtualPorts, CreationWaitsForAState)
{
    startWith({{"kind", "orvela"}, {"npiv", {{"readsUntilState", 3}, {"state", 4}}}});
    const auto before = sleptSoFar();
    EXPECT_EQ(create("2f01"), 241U);
    EXPECT_EQ(sleptSoFar() - before, 3s);

    sim::set("board/0", "/npiv/readsUntilState", 1000);
    EXPECT_EQ(create("2f02"), 0U);
    EXPECT_EQ(sleptSoFar() - before, 3s + 31s) << "the driver's nodev-tmo is 30";
}

class GeneratedNames : public testing::TestWithParam<const char*> {
    void SetUp() override { startWith(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(On, GeneratedNames, testing::Values("orvela", "brisko"), [](auto kind) { return kind.param; });

TEST_P(GeneratedNames, CountUpFromTheFactoryNodeNameAndSkipWhatExists)
{
    ASSERT_EQ(create("200200007e000100"), 0U);
    EXPECT_EQ(generate(), 0U);
    EXPECT_EQ(generate(), 0U);
    EXPECT_THAT(vports(), testing::ElementsAre("200200007e000100", "200100007e000100", "200300007e000100"));

    const Bytes region = sim::region(0, 18).value();
    EXPECT_EQ(Bytes(region.begin(), region.begin() + 16), hex("200000007e000100 200000007e000100"));
    EXPECT_EQ(ByteReader(region, ByteOrder::Host).u16At(18), 4);

    EXPECT_EQ(generate("***reset***"), 1U);
    HBA_NAME wwpn{};
    HBA_NAME wwnn{};
    EXPECT_EQ(LRM_VPAutoGenGetNext(portName(0), &wwpn, &wwnn), 0U);
    EXPECT_EQ(wwpn, nameFrom("200100007e000100"));
    EXPECT_EQ(generate("guest", 9), 129U);
    EXPECT_EQ(vports().size(), 3U) << "a bad version must not delete the port that has the next name";
}

TEST_P(GeneratedNames, EndAfter255)
{
    Bytes region(20);
    ByteWriter{region, ByteOrder::Host}.u16At(18, 256);
    sim::setRegion(0, 18, region);
    EXPECT_EQ(generate(), 234U);
}

TEST_P(GeneratedNames, AreNotHandedOutWhenTheCounterCannotBeStored)
{
    ASSERT_EQ(generate("***READONLY***"), 1U);
    sim::failCalls({"NQD_IssueUpdateCfgMBox"}, {.times = sim::kAlways});
    sim::failCalls({"", {{"command", 0x1b}}}, {.times = sim::kAlways});

    EXPECT_EQ(generate(), 233U);
    EXPECT_THAT(vports(), testing::IsEmpty());

    ASSERT_EQ(create("200100007e000100"), 0U);
    EXPECT_EQ(generate(), 233U) << "a taken name must not be tried for ever";
    EXPECT_EQ(vports().size(), 1U);
    EXPECT_TRUE(nothingIsHeld());
}

} // namespace
} // namespace rized::test
