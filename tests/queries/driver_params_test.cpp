// Listing driver parameters, and changing them in the running driver.
#include "queries/driver/running_driver.h"
#include "queries/other_systems.h"
#include "queries/parameters.h"

#include <future>

namespace rized::test {
namespace {

// Lists driver parameters and changes them in a running simulated driver, comparing statuses, list
// contents and the values the boards hold afterwards. The tests start a host, call the LRM
// functions on a board's port, and use sim::failCalls for failing calls and pretendDriverType for
// other kinds of driver. Changes here are mostly made without kPermanent, so they show in
// runningValue, while storedValue tells whether anything was kept for the next boot.
TEST(DriverType, FollowsTheMajorVersion)
{
    startOn(adapters({"orvela"}));
    uint32_t type = 0;
    // The major version is compared as a number, so 10.0 gives 5 like 8.3.5. It needs a dot behind
    // it: a bare 9 gives 4, as an empty version does.
    for (const auto& [version, expected] :
         std::map<std::string, uint32_t>{{"8.3.5", 5}, {"7.4.0", 4}, {"10.0", 5}, {"9", 4}, {"", 4}}) {
        sim::set("board/0", "/driver/version", version);
        EXPECT_EQ(LRM_GetDriverType(portName(0), &type), 0U);
        EXPECT_EQ(type, expected) << version;
    }
    EXPECT_EQ(LRM_GetDriverType(kUnknownPort, &type), 5U);
}

TEST(DriverParams, EachListHasItsOwnSelection)
{
    startOn(adapters({"orvela"}));
    // What both lists share. Only a port's list has link-speed, and only the global one has
    // enable-npiv.
    const std::string common =
        "log-verbose:1 nodev-tmo:1 nodev-tmo-retries:1 queue-depth:3 automap:4 fcp-bind-method:4 ";
    const auto list = listOf(LRM_GetDriverParams, 0);
    EXPECT_EQ(summaryOf(list), common + "link-speed:5 poll-interval:0");
    EXPECT_THAT(list.at(1), testing::FieldsAre(testing::_, 1U, 255U, 30U, 30U, 13, 1,
                                               testing::StrEq("Seconds to hold I/O for a lost device")));
    // The entries handed to the caller are also left in this global buffer, in the same order.
    EXPECT_EQ(summaryOf({gDriverParamsBuf1, list.size()}), summaryOf(list));
    EXPECT_EQ(summaryOf(listOf(LRM_GetDriverParamsGlobal, 0)), common + "enable-npiv:3 poll-interval:0");

    pretendDriverType(RM_DRIVER_VMWARE_MODPROBE);
    EXPECT_EQ(summaryOf(listOf(LRM_GetDriverParamsGlobal, 0)),
              common + "enable-npiv:3 poll-interval:0 target-mode:3 heap-size:3");
}

TEST(DriverParams, AListThatFailsLeavesTheArrayAlone)
{
    startOn(adapters({"orvela"}));
    DriverParamEntry entry{"untouched"};
    uint32_t count = 1;
    // There is room for 1 entry and 8 are needed: the count tells the need, and not even the first
    // entry is written.
    EXPECT_EQ(LRM_GetDriverParams(portName(0), &entry, &count), 191U);
    EXPECT_EQ(count, 8U);
    EXPECT_EQ(LRM_GetDriverParams(kUnknownPort, &entry, &count), 5U);

    sim::failCalls({"GetCfgParam"});
    EXPECT_EQ(LRM_GetDriverParamsGlobal(portName(0), &entry, &count), 164U);
    // Here the count drops to 0, so a caller does not take the 8 from before for a result.
    EXPECT_EQ(count, 0U);
    sim::failCalls({"HBA_GetAdapterAttributes"});
    EXPECT_EQ(LRM_GetDriverParams(portName(0), &entry, &count), 185U);
    for (const uint32_t type : {0, 2, 6, 14}) {
        pretendDriverType(type);
        EXPECT_EQ(LRM_GetDriverParams(portName(0), &entry, &count), 1U);
        EXPECT_EQ(LRM_GetDriverParamsGlobal(portName(0), &entry, &count), 1U);
        EXPECT_EQ(LRM_SetDriverParam(portName(0), "nodev-tmo=1", 0), 1U);
    }
    EXPECT_STREQ(entry.name, "untouched");
    EXPECT_TRUE(nothingIsHeld());
}

TEST(DriverParams, ThreadsGetTheListOfTheirOwnPort)
{
    startOn(adapters({"brisko"}));
    const auto watch = [](uint32_t board) {
        // The boards hold 40 and 41, so an answer mixed up between the two threads shows in the
        // value.
        sim::set(sim::boardDocument(board), "/parameterValues/nodev-tmo", 40 + board);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(runningValue(board, "nodev-tmo"), 40 + board);
    };
    const auto other = std::async(std::launch::async, watch, 1);
    watch(0);
}

TEST(DriverParams, AnAssignmentIsCheckedBeforeTheDriverSeesIt)
{
    struct Case {
        const char* assignment;
        RM_STATUS status;
        const char* name = "nodev-tmo";
        // Left empty where the assignment must be refused before any SetCfgParam call is made.
        std::optional<uint32_t> value = {};
    };
    startOn(adapters({"brisko"}));
    // 4294967326 is 2^32 + 30 and must not wrap to the valid 30. Only a lower-case 0x starts a
    // hexadecimal number, so 0X20 reads as 0, whereas -1 gives all bits set. The range comes
    // before the question whether the running driver can take the change: queue-depth=999 gives
    // 156, queue-depth=8 gives 157.
    for (const Case& each : std::initializer_list<Case>{
             {"nodev-tmo=0x20", 0, "nodev-tmo", 32},
             {"NODEV-TMO=255", 0, "nodev-tmo", 255},
             {"nodev-tmo=1", 0, "nodev-tmo", 1},
             {"log-verbose=-1", 0, "log-verbose", 0xFFFFFFFF},
             {"log-verbose=0X20", 0, "log-verbose", 0},
             {"link-speed=8", 0, "link-speed", 8},
             {"nodev-tmo=0", 156},
             {"nodev-tmo=256", 156},
             {"nodev-tmo=4294967326", 156},
             {"queue-depth=999", 156},
             {"queue-depth=8", 157},
             {"automap=0", 157},
             {"nodev_tmo=5", 208},
             {"nodev=5", 208},
             {"nodev-tmo=", 21},
             {"nodev-tmo=0x", 21},
             {"nodev-tmo", 21},
         }) {
        sim::clearJournal();
        EXPECT_EQ(LRM_SetDriverParam(portName(1), each.assignment, 0), each.status) << each.assignment;
        if (each.value)
            EXPECT_EQ(runningValue(1, each.name), *each.value) << each.assignment;
        else
            EXPECT_EQ(sim::countCalls({"SetCfgParam"}), 0U) << each.assignment;
    }
    // All the changes went to board 1; without kGlobal, board 0 keeps its value.
    EXPECT_EQ(runningValue(0, "nodev-tmo"), 30U);

    uint32_t value = 0;
    // Reading takes an underscore for the hyphen, which setting refuses with 208, but it does not
    // take a mere beginning of the name.
    EXPECT_EQ(GetDriverParamValue(portName(1), "link_speed", value), 0U);
    EXPECT_EQ(value, 8U);
    EXPECT_EQ(GetDriverParamValue(portName(1), "link", value), 158U);
}

TEST(DriverParams, AGlobalChangeStopsAtTheFirstBoardThatRefuses)
{
    startOn(adapters({"orvela", "brisko"}));
    EXPECT_EQ(LRM_SetDriverParam(portName(3), "nodev-tmo=10", kGlobal), 0U);
    sim::failCalls({"SetCfgParam", {{"board", 2}}});
    EXPECT_EQ(LRM_SetDriverParam(portName(3), "nodev-tmo=20", kGlobal | kPermanent), 163U);

    // Boards are changed in order. 0 and 1 have taken 20 when board 2 refuses; they are not set
    // back, and board 3 is never asked.
    for (const uint32_t board : {0, 1, 2, 3})
        EXPECT_EQ(runningValue(board, "nodev-tmo"), board < 2 ? 20U : 10U);
    // The permanent part is not reached after a refusal, so the default is still what is stored.
    EXPECT_EQ(storedValue("nodev-tmo"), 30U);
}

} // namespace
} // namespace rized::test
