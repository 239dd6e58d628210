// The event-log settings of a converged controller's firmware modules.
#include "support/host.h"
#include "support/tree.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

using namespace testing;

// Reads and writes the event-log settings through the library and checks them against the
// simulated controller's tree, where each module and mode is an instance under this path. One test
// follows values in both directions, including the translation of trace levels. The other checks
// that refused input changes nothing in the tree.
const std::string kLogging = kController + "/ExtFATData";

RM_WQ_EVENT_LOG_CONFIG_DATA settings()
{
    RM_WQ_EVENT_LOG_CONFIG_DATA config;
    // The filler makes a field that the library leaves unset stand out from a real zero.
    std::memset(&config, 0xEE, sizeof config);
    EXPECT_EQ(LRM_Get_WQ_EventLogConfigDataAll(portName(0), &config), 0U);
    return config;
}

auto isMode(const char* name, int32_t ports, int32_t functions, uint32_t level)
{
    return FieldsAre(ports, functions, level, StrEq(name));
}

TEST(LogSettings, ReadBackAsWritten)
{
    startOn(adapters({"nerith"}));
    const RM_WQ_EVENT_LOG_CONFIG_DATA config = settings();
    EXPECT_THAT(config, FieldsAre(2048, 64, 2, 3, 3, StrEq("Wrap"), _));
    EXPECT_STREQ(config.Modules[1].ModuleName, "Link");
    EXPECT_THAT(config.Modules[1].Modes, ElementsAre(isMode("UART", 0, 0, 1), isMode("RAM", 3, 15, 4),
                                                     isMode("", 0, 0, 2), isMode("", 0, 0, 2)));

    // The mode name matches without regard to case. For RAM, -1, -1 and level 0 mean no change, so
    // it still reads 3, 15 and 4 afterwards.
    RM_WQ_EVENT_LOG_MODULE link{{{1, 200, 11, "uart"}, {-1, -1, 0, "RAM"}}, "Link"};
    ASSERT_EQ(LRM_Set_WQ_EventLogConfigDataModule(portName(0), &link), 0U);
    EXPECT_EQ(treeValue(kLogging + "/ExtFATModule1/ExtFATMode0/TraceLevel"), "128");
    EXPECT_THAT(settings().Modules[1].Modes, ElementsAre(isMode("UART", 1, 200, 11), isMode("RAM", 3, 15, 4), _, _));

    // The tree has its own scale of levels: 7 becomes 16 here, as 11 became 128 above, while level
    // 1 switches logging off.
    ASSERT_EQ(LRM_Set_WQ_EventLogTraceLevel(portName(0), 7, 0, 1, 0, 0), 0U);
    EXPECT_EQ(treeChanges().back(), "EnableLoggingOnAllModules(16,No,Yes,No,No)");
    ASSERT_EQ(LRM_Set_WQ_EventLogTraceLevel(portName(0), 1, 0, 0, 0, 1), 0U);
    EXPECT_EQ(treeChanges().back(), "DisableLoggingOnAllModules(No,No,No,Yes)");
    ASSERT_EQ(LRM_Set_WQ_DefaultLoggingConfig(portName(0)), 0U);
    EXPECT_THAT(settings().Modules[1].Modes[0], isMode("UART", 0, 0, 1));

    // The tree now holds more modules than the structure has room for, and the number reported
    // stops at 64.
    addTreeInstance(kLogging, "ExtFATModule", Json::object(), 70);
    EXPECT_EQ(settings().NumModules, 64U);
}

TEST(LogSettings, RefuseWhatIsWrong)
{
    startOn(adapters({"osvanda", "orvela"}));
    const std::pair<RM_WQ_EVENT_LOG_MODULE, RM_STATUS> cases[] = {
        {{{{0, 0, 2, "UART"}}, ""}, 21},
        {{{{0, 0, 2, "UART"}}, "Nobody"}, 21},
        {{{{0, 0, 2, "DISK"}}, "Link"}, 21},
        {{{{16, 0, 2, "UART"}}, "Link"}, 21},
        {{{{0, 0, 2, "UART"}, {-2, 0, 2, "RAM"}}, "Link"}, 21},
        {{{{0, 16, 2, "UART"}}, "Link"}, 21}, // only a Nerith adapter has that function
        {{{{0, 0, 12, "UART"}}, "Link"}, 1},
    };
    for (auto [module, status] : cases)
        EXPECT_EQ(LRM_Set_WQ_EventLogConfigDataModule(portName(0), &module), status);
    EXPECT_EQ(LRM_Set_WQ_EventLogConfigDataModule(portName(0), nullptr), 4U);
    EXPECT_EQ(LRM_Set_WQ_EventLogTraceLevel(portName(0), 5, 0, 0, 0, 0), 21U);
    EXPECT_EQ(LRM_Set_WQ_EventLogTraceLevel(portName(0), 12, 1, 0, 0, 0), 1U);
    EXPECT_EQ(LRM_Set_WQ_DefaultLoggingConfig(portName(2)), 2U);
    // Holds also for the case whose first mode is good and whose second is bad: nothing is written
    // before all of it has been checked.
    EXPECT_THAT(treeChanges(), IsEmpty());

    RM_WQ_EVENT_LOG_CONFIG_DATA config{};
    // A level that the tree's scale lacks fails the whole call, yet the module read before it is
    // already filled in.
    setTreeValue(kLogging + "/ExtFATModule1/ExtFATMode0/TraceLevel", "2");
    EXPECT_EQ(LRM_Get_WQ_EventLogConfigDataAll(portName(0), &config), 1U);
    EXPECT_STREQ(config.Modules[0].ModuleName, "Kernel");
}

} // namespace
} // namespace rized::test
