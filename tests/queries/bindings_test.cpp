// Persistent bindings, node information and the binding method.
#include "queries/hba_list.h"
#include "queries/other_systems.h"
#include "queries/parameters.h"

#include <rized/bindings.h>

namespace rized::test {
namespace {

using Bindings = HbaList<HBA_FCPBINDING2>;
using testing::ElementsAre;

const HBA_WWN kArray = toWwn(nameFrom("502a4c0000000a01"));
const std::string kConf = "/usr/src/tvfc/tvfc.conf";

// Each binding is a type and a target number. All name the array, each in its own way.
Bindings bindingsOf(std::initializer_list<std::pair<uint32_t, uint32_t>> wanted)
{
    Bindings list{static_cast<uint32_t>(wanted.size())};
    for (size_t i = 0; const auto& [type, target] : wanted) {
        HBA_FCPBINDINGENTRY2& entry = list[i++];
        entry.type = type;
        entry.ScsiId.ScsiTargetNumber = target;
        entry.FcpId = {.FcId = 0x020100, .NodeWWN = toWwn(nameFrom("502a4c0000000a00")), .PortWWN = kArray};
    }
    return list;
}

std::vector<uint32_t> statusesOf(Bindings& list)
{
    std::vector<uint32_t> statuses;
    for (size_t i = 0; i < list.count(); ++i)
        statuses.push_back(list[i].status);
    return statuses;
}

TEST(Bindings, AreStoredAndRemoved)
{
    startOn("default");
    Bindings wanted = bindingsOf({{2, 5}, {4, 6}, {8, 7}});
    EXPECT_EQ(LRM_SetPersistentBinding(portName(0), RM_BINDING_SET_PERSISTENT, wanted.get()), 0U);
    EXPECT_THAT(statusesOf(wanted), ElementsAre(0, 0, 29));
    EXPECT_EQ(sim::countCalls({"AddBind"}), 0U);

    Bindings tooShort{1};
    EXPECT_EQ(LRM_GetPersistentBinding(portName(0), 0, tooShort.get()), 7U);
    EXPECT_EQ(tooShort.count(), 2U);
    Bindings stored{3};
    stored[0].LUID.buffer[0] = 'x';
    ASSERT_EQ(LRM_GetPersistentBinding(portName(0), 0, stored.get()), 0U);
    EXPECT_EQ(stored.count(), 2U);
    EXPECT_EQ(stored[0].FcpId.PortWWN, kArray);
    EXPECT_EQ(stored[1].ScsiId.ScsiTargetNumber, 6U);
    EXPECT_EQ(stored[0].LUID.buffer[0], 'x');

    Bindings gone = bindingsOf({{2, 5}, {2, 9}});
    EXPECT_EQ(LRM_RemovePersistentBinding(portName(0), gone.get()), 0U);
    EXPECT_THAT(statusesOf(gone), ElementsAre(0, 26));
    EXPECT_EQ(LRM_RemoveAllPersistentBindings(portName(0)), 0U);
    EXPECT_EQ(LRM_GetPersistentBinding(portName(0), 0, stored.get()), 0U);
    EXPECT_EQ(stored.count(), 0U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(Bindings, ReachTheRunningDriverOneByOne)
{
    startOn("default");
    Bindings wanted = bindingsOf({{2, 5}, {4, 6}, {1, 7}, {0x20, 8}, {2, 9}, {2, 255}, {8, 10}});
    EXPECT_EQ(LRM_SetPersistentBinding(portName(0), RM_BINDING_SET_IMMEDIATE, wanted.get()), 0U);
    EXPECT_THAT(statusesOf(wanted), ElementsAre(0, 0, 0, 0, 227, 225, 225));
    EXPECT_EQ(sim::countCalls({"AddBind"}), 6U);

    Bindings current{4};
    ASSERT_EQ(LRM_GetPersistentBinding(portName(0), 1, current.get()), 0U);
    ASSERT_EQ(current.count(), 4U) << "the tape library is mapped automatically";
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::pair(current[i].type, current[i].ScsiId.ScsiTargetNumber), std::pair(wanted[i].type, 5 + i));
    EXPECT_EQ(current[0].FcpId.PortWWN, kArray);
    EXPECT_EQ(current[0].FcpId.FcId, 0U);
    EXPECT_EQ(current[1].FcpId.NodeWWN, wanted[1].FcpId.NodeWWN);
    EXPECT_EQ(current[2].FcpId.FcId, 0x020100U);

    Bindings tooShort{2};
    EXPECT_EQ(LRM_GetPersistentBinding(portName(0), 1, tooShort.get()), 7U);
    EXPECT_EQ(tooShort.count(), 4U);

    for (const auto& [error, status] : std::map<int, uint32_t>{{ENOENT, 224}, {EIO, 226}, {ENOMEM, 228}}) {
        Bindings one = bindingsOf({{2, 5}});
        sim::failCalls({"AddBind"}, {.reply = {{"errno", error}}});
        EXPECT_EQ(LRM_SetPersistentBinding(portName(1), 3, one.get()), 0U);
        EXPECT_EQ(one[0].status, status) << "the store's success does not hide it";
    }
}

TEST(Bindings, OnePartOfTwoIsEnough)
{
    startOn("default");
    Bindings wanted = bindingsOf({{2, 5}});
    EXPECT_EQ(LRM_SetPersistentBinding(portName(0), 0, wanted.get()), 0U);
    EXPECT_EQ(sim::countCalls(), 0U);

    sim::failCalls({"HBA_SetPersistentBindingV2"}, {.times = sim::kAlways});
    EXPECT_EQ(LRM_SetPersistentBinding(portName(0), 1, wanted.get()), 228U);
    EXPECT_EQ(LRM_SetPersistentBinding(portName(0), 3, wanted.get()), 0U);
    EXPECT_EQ(LRM_SetPersistentBinding(kUnknownPort, 2, wanted.get()), 228U);
    EXPECT_EQ(LRM_SetPersistentBinding(kUnknownPort, 3, wanted.get()), 5U);
    EXPECT_EQ(LRM_SetPersistentBinding(portName(0), 3, nullptr), 186U);
    EXPECT_EQ(LRM_GetPersistentBinding(portName(0), 2, wanted.get()), 0U);

    pretendDriverType(RM_DRIVER_SOLARIS_TVNFC);
    EXPECT_EQ(LRM_SetPersistentBinding(portName(0), 3, wanted.get()), 9U);
    EXPECT_EQ(LRM_GetPersistentBinding(portName(0), 1, wanted.get()), 9U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(NodeInfo, ListsTargetsWithTheirStateAndPath)
{
    startOn("default");
    Bindings bound = bindingsOf({{4, 5}});
    ASSERT_EQ(LRM_SetPersistentBinding(portName(1), RM_BINDING_SET_IMMEDIATE, bound.get()), 0U);
    Bindings nodes{2};
    const auto node = [&](size_t i) {
        EXPECT_EQ(LRM_GetAllNodeInfo(portName(1), nodes.get()), 0U);
        return std::tuple{nodes[i].type, nodes[i].ScsiId.ScsiTargetNumber, nodes[i].status,
                          std::string{nodes[i].ScsiId.OSDeviceName}};
    };
    const std::string host = "/sys/class/scsi_host/host1";

    EXPECT_EQ(node(0), std::tuple(1U, 5U, 0x13U, host + "/device/target1:0:5"));
    EXPECT_EQ(nodes[0].FcpId.PortWWN, kArray);
    EXPECT_EQ(node(1), std::tuple(2U, 1U, 0x3U, host + "/device/rport-1:0-1"));
    pretendDriverType(RM_DRIVER_LINUX);
    EXPECT_EQ(std::get<3>(node(0)), host + "0,5");
    pretendDriverType(RM_DRIVER_SOLARIS_TVRNS);
    EXPECT_EQ(std::get<3>(node(0)), host + "/sd@0,5");
    sim::set("board/1", "/parameterValues/automap", 0);
    EXPECT_EQ(node(1), std::tuple(8U, 0U, 0xBU, host));
}

TEST(NodeInfo, TellsWhyItCannot)
{
    startOn("default");
    Bindings nodes{1};
    EXPECT_EQ(LRM_GetAllNodeInfo(portName(0), nodes.get()), 7U);
    EXPECT_EQ(nodes.count(), 2U);
    EXPECT_EQ(nodes[0].FcpId.FcId, 0U);

    nodes.count() = 1;
    sim::failCalls({"GetFcpBindList"}, {.status = 12, .nth = 2});
    EXPECT_EQ(LRM_GetAllNodeInfo(portName(0), nodes.get()), 12U);
    pretendDriverType(RM_DRIVER_WINDOWS_PORT);
    EXPECT_EQ(LRM_GetAllNodeInfo(portName(0), nodes.get()), 185U);
    EXPECT_EQ(LRM_GetAllNodeInfo(portName(0), nullptr), 186U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(BindingSupport, IsStoredForTheNextStart)
{
    startOn(adapters({kOldDriver}));
    uint32_t support = 0;
    const auto running = [&](uint32_t board) {
        EXPECT_EQ(LRM_GetBindingSupport(portName(board), 1, &support), 0U);
        return support;
    };
    EXPECT_EQ(LRM_GetBindingCapability(portName(0), &support), 0U);
    EXPECT_EQ(support, 0x1807U);
    EXPECT_EQ(LRM_GetBindingSupport(portName(0), 0, &support), 2U);

    for (const auto& [stored, expected] : std::initializer_list<std::pair<uint32_t, uint32_t>>{
             {0x1004, 0x1004}, {0x1, 0x1}, {0x4000, 0x4000}, {0x1000, 0x5000}}) {
        EXPECT_EQ(LRM_SetBindingSupport(portName(1), stored), 0U);
        sim::reboot(sim::Reboot::Warm);
        EXPECT_EQ(running(1), expected);
    }
    EXPECT_EQ(running(0), 0x1002U);

    sim::set("board/0", "/parameters", Json::array({{{"name", "other"}, {"def", 0}}}));
    EXPECT_EQ(LRM_GetBindingSupport(portName(0), 1, &support), 158U);
    pretendDriverType(RM_DRIVER_SOLARIS_TVRNS);
    EXPECT_EQ(running(0), 0x2U);
}

TEST(BindingSupport, ReportsAFileThatDidNotTakeIt)
{
    startOn(adapters({kOldDriver}));
    const std::string comment =
        "# " + std::string(125, '-') + " tvfc0_fcp_bind_method = 9\nint tvfc0_automap_delay = 3;\n";
    putFile(kConf, comment + "int tvfc0_automap=1; /* on */\n");
    EXPECT_EQ(LRM_SetBindingSupport(portName(0), 0x8), 4U);
    EXPECT_EQ(LRM_SetBindingSupport(portName(0), 0x2), 1U);
    EXPECT_EQ(fileText(kConf), comment + "int tvfc0_automap = 0;\n") << "the line that was there";

    const std::string whole = "int tvfc0_automap = 0;\nint tvfc0_fcp_bind_method = 1;\n";
    putFile(kConf, whole);
    limitDisk("/usr/src/tvfc", 0);
    EXPECT_EQ(LRM_SetBindingSupport(portName(0), 0x2), 1U);
    EXPECT_EQ(fileText(kConf), whole);
}

TEST(BindingRange, DependsOnTheDriver)
{
    startOn(adapters({"mavrel", "nerith"}));
    for (const auto& [type, board, bus, target] : std::initializer_list<std::array<uint32_t, 4>>{
             {5, 0, 0, 254}, {9, 0, 0, 511}, {0, 2, 0, 127}, {11, 0, 3, 127}, {11, 2, 7, 127}}) {
        pretendDriverType(type);
        std::array<uint32_t, 7> range{9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(LRM_GetRangeValue(portName(board), range.data()), 0U);
        EXPECT_THAT(range, ElementsAre(0, bus, 0, target, 0, 0, 0)) << type;
    }
}

} // namespace
} // namespace rized::test
