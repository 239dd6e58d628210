// The FIP settings and forwarders of an FCoE function.
#include "support/files.h"
#include "support/host.h"
#include "support/lists.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

// Sets and reads back the FIP parameters and the connect list, and reads the forwarders, of a
// simulated FCoE port. The constructor installs two adapters, of which the first has two
// forwarders; portName(2) belongs to the other, which refuses the FIP settings. Port and log mode
// are shared by the tests, and several of them check the trace text as well as the returned
// struct.
class FcoeSettings : public testing::Test {
protected:
    FcoeSettings()
    {
        const Json forwarders = Json::parse(R"([
            {"fabric": "1000000000000a01", "switch": "2000000000000a02", "mac": "020000000a03", "priority": 65794},
            {"fabric": "1000000000000b01", "switch": "2000000000000b02", "mac": "020000000b03", "active": true}])");
        sim::installHost({{"adapters", adapters({{{"kind", "nerith"}, {"forwarders", forwarders}}, "orvela"})},
                          {"daemons", {"quna2d"}}});
        setLogMode(0x2);
        startLibrary();
        port = portName(0);
    }

    HBA_NAME port{};
};

TEST_F(FcoeSettings, FipParametersReadBack)
{
    // The version given does not matter: 9 goes in and 1 comes back.
    RM_FCOE_FIP_PARAMS params{.version = 9, .FCMap = {0x0E, 0xFC, 0x42}, .VLanValid = 1, .VLanId = 0x123};
    ASSERT_EQ(LRM_CNA_FCOE_SetFIPParams(port, &params), 0U);

    // The sevens show that the getter leaves the reserved bytes alone. The failed read also leaves
    // the version at 0, and the next one sets it to 1.
    params = {.reserved = {7, 7, 7}};
    sim::failCalls({"NQD_FCoEGetParams"}, {.status = 77});
    EXPECT_EQ(LRM_CNA_FCOE_GetFIPParams(port, &params), 77U);
    EXPECT_EQ(params.version, 0);
    ASSERT_EQ(LRM_CNA_FCOE_GetFIPParams(port, &params), 0U);
    EXPECT_THAT(params, testing::FieldsAre(1, Each(7), ElementsAre(0x0E, 0xFC, 0x42), 1, 0x123));
    EXPECT_THAT(logText(), HasSubstr("***After NQD GetFIPParam***\nStatus=0\nversion=1\nFCMap=0EFC42\n"));

    EXPECT_EQ(LRM_CNA_FCOE_GetFIPParams(kUnknownPort, &params), 5U);
    EXPECT_EQ(LRM_CNA_FCOE_SetFIPParams(portName(2), &params), 251U);
}

TEST_F(FcoeSettings, ConnectFlagsFollowTheNames)
{
    struct Case {
        const char* name;
        uint32_t given, sent;
        const char* readBack;
    };
    // 0x06 is added in all three rows. A real name also adds 0x18, so 0x10000 becomes 0x1001E, and
    // a name of all ones removes it, so 0x18 becomes 0x06. A zero name leaves the 0x10 given and
    // reads back as all ones.
    for (const Case& each : {Case{"2000000000000a02", 0x10000, 0x1001E, "2000000000000a02"},
                             Case{"ffffffffffffffff", 0x18, 0x06, "ffffffffffffffff"},
                             Case{"0000000000000000", 0x10, 0x16, "ffffffffffffffff"}}) {
        RM_FCOE_FCF_CONNECT_LIST list{.version = 1, .numberOfEntries = 1, .entry = {{each.given, 0x102}}};
        copyBytes(list.entry[0].fabric_name, hex(each.name));
        copyBytes(list.entry[0].switch_name, hex(each.name));
        ASSERT_EQ(LRM_CNA_FCOE_SetFCFConnectList(port, &list), 0U);
        EXPECT_EQ(list.entry[0].flags, each.sent);

        list = {};
        ASSERT_EQ(LRM_CNA_FCOE_GetFCFConnectList(port, &list), 0U);
        const auto name = testing::ElementsAreArray(hex(each.readBack));
        // Only the low 16 bits of the flags survive: 0x1001E is read back as 0x001E.
        EXPECT_THAT(list.entry[0], testing::FieldsAre(each.sent & 0xFFFF, 0x102, Each(0), name, name, Each(0)));
    }
}

TEST_F(FcoeSettings, AnEmptyConnectListHidesWhatTheAdapterKept)
{
    // The entry is filled in, but numberOfEntries stays 0. The getter must then show the defaults,
    // not the VLAN 5 and the name given here.
    RM_FCOE_FCF_CONNECT_LIST list{.version = 1, .entry = {{.vlan_id = 5, .fabric_name = {0x20, 1}}}};
    ASSERT_EQ(LRM_CNA_FCOE_SetFCFConnectList(port, &list), 0U);
    ASSERT_EQ(LRM_CNA_FCOE_GetFCFConnectList(port, &list), 0U);
    EXPECT_EQ(list.maxNumOfEntries, 1);
    EXPECT_THAT(list.entry[0], testing::FieldsAre(0x06, 0, Each(0), Each(0xFF), Each(0xFF), Each(0)));
}

TEST_F(FcoeSettings, ForwardersStayWithinTheRoom)
{
    // There is memory for three entries, but the count allows one. The second must stay zero, and
    // the call still returns 0 although the adapter has two.
    const ListOf<RM_FCOE_FCF_LIST> list{3};
    list->count = 1;
    ASSERT_EQ(LRM_CNA_FCOE_GetFcfList(port, list), 0U);
    EXPECT_EQ(list->count, 1U);
    EXPECT_THAT(list[0].Mac, ElementsAre(2, 0, 0, 0, 0x0A, 3));
    // The adapter holds 65794, or 0x10102, of which the field keeps the low 16 bits.
    EXPECT_EQ(list[0].Priority, 0x0102);
    EXPECT_EQ(list[0].LKA_Period, 8000U);
    EXPECT_TRUE(allBytesAre(bytesOf(list[1]), 0));
    EXPECT_THAT(logText(), testing::AllOf(HasSubstr("fabric_name=10:00:00:00:00:00:0A:01\n"),
                                          testing::Not(HasSubstr("#Entry No 1"))));

    // The count is the room on entry and the number of entries on return, so it is set again
    // before each call.
    list->count = 3;
    ASSERT_EQ(LRM_CNA_FCOE_GetFcfList(port, list), 0U);
    EXPECT_EQ(list->count, 2U);
    EXPECT_EQ(list->ActiveFCFs, 1U);
    EXPECT_EQ(list[1].State, 1);

    sim::failCalls({"NQD_FCoEGetFCFList"});
    EXPECT_EQ(LRM_CNA_FCOE_GetFcfList(port, list), 12U);
}

} // namespace
} // namespace rized::test
