// The settings of NIC functions, their virtual functions, and switching a converged port on and off.
#include "cnaconfig/port/converged_switching.h"
#include "cnaconfig/qos.h"
#include "queries/upcalls.h"
#include "support/host.h"
#include "support/lists.h"
#include "support/tree.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string kBootState = kNic + "/NetworkBootConfiguration/NetworkBootState";

// Reading a function's properties runs actions too.
std::vector<std::string> changes()
{
    // Those actions are recorded as "Dump..." entries. Without them the list holds just what the
    // calls under test wrote, and tests can compare it exactly.
    std::vector<std::string> all = treeChanges();
    std::erase_if(all, [](const std::string& change) { return change.starts_with("Dump"); });
    return all;
}

// Nothing is installed by the fixture itself: a test calls start() first, with the tree it needs,
// and until then both names are zero.
class Nic : public testing::Test {
protected:
    void start(const Json& tree = Json::object(), const char* kind = "nerith")
    {
        const Json adapter{{"kind", kind}, {"tree", tree}};
        startOn({{"adapters", adapters({adapter, "orvela"})}, {"daemons", {"quna2d"}}});
        nic = functionName(kNic);
        // Ports 0 and 1 belong to the first adapter, so 2 is the first port of the second. Tests
        // use it where a call must turn down a port that is no converged function.
        fibreChannel = portName(2);
    }

    int portState() const
    {
        // None of the expected states 0, 1 and 2, so a call that succeeds without writing its
        // result is noticed.
        uint8_t enabled = 0xAA;
        EXPECT_EQ(TVN_CNA_GetPortEnabled(nic, &enabled), 0U);
        return enabled;
    }

    HBA_NAME nic{};
    HBA_NAME fibreChannel{};
};

// Six calls succeed but three write. Boot is off at first, so the first two calls change nothing,
// and the "iBFT" of the first is not kept: switching on then uses PXE. The second 1 in the loop
// repeats the state and writes nothing either.
TEST_F(Nic, NetworkBootIsWrittenOnlyWhenItChanges)
{
    start();
    EXPECT_EQ(LRM_SetNetbootParams(nic, 0, "iBFT"), 0U);
    for (const uint32_t enable : {0U, 1U, 1U, 0U})
        EXPECT_EQ(LRM_SetBootBiosState(nic, enable), 0U);
    EXPECT_EQ(LRM_SetNetbootParams(nic, 1, "iBFT"), 0U);

    // "N/A" marks a function without network boot. Both setters then answer 119, and neither adds
    // to the list of writes.
    setTreeValue(kBootState, "N/A");
    EXPECT_EQ(LRM_SetBootBiosState(nic, 1), 119U);
    EXPECT_EQ(LRM_SetNetbootParams(nic, 1, "PXE"), 119U);
    EXPECT_THAT(changes(), ElementsAre("SetNetworkBoot(Enabled,PXE)", "SetNetworkBoot(Disabled,-)",
                                       "SetNetworkBoot(Enabled,iBFT)"));
}

// A limit from 10 to 1000 is accepted, both ends included; 9 and 1001 give 107. A version other
// than the expected 1 is refused with 117. The list of writes shows that refused calls never reach
// the tree, and reading back gives the last accepted limit.
TEST_F(Nic, BandwidthLimit)
{
    start();
    const auto set = [&](uint16_t version, uint16_t limit) {
        const RM_QOS_INFO qos{.Version = version, .FunctionKind = 1, .nic = {limit}};
        return LRM_SetQoS(nic, &qos);
    };
    EXPECT_EQ(set(2, 100), 117U);
    EXPECT_EQ(set(1, 9), 107U);
    EXPECT_EQ(set(1, 1001), 107U);
    EXPECT_EQ(set(1, 10), 0U);
    EXPECT_EQ(set(1, 1000), 0U);
    EXPECT_THAT(changes(), ElementsAre("MaxBitsPerSecond=10", "MaxBitsPerSecond=1000"));

    RM_QOS_INFO qos{};
    ASSERT_EQ(LRM_GetQoS(nic, &qos), 0U);
    EXPECT_EQ(qos.FunctionKind, 1);
    EXPECT_EQ(qos.nic.MaxBitsPerSecond, 1000);
    EXPECT_EQ(CRM_NIC_GetQoS(kUnknownPort, qos), 106U);
}

TEST_F(Nic, SriovAndVepaNeedTheirSupport)
{
    start();
    EXPECT_EQ(CRM_NIC_SetSRIOVEnabled(nic, true), 0U);
    EXPECT_EQ(CRM_NIC_SetSRIOVEnabled(functionName(kIscsi), true), 251U);
    EXPECT_EQ(CRM_NIC_SetVEPAState(nic, true), 251U);
    // With the property at "N/A" even switching off is refused, so a caller cannot take 251 to
    // mean that the function is on.
    setTreeValue(kNic + "/SRIOVState", "N/A");
    EXPECT_EQ(CRM_NIC_SetSRIOVEnabled(nic, false), 251U);
    EXPECT_THAT(changes(), ElementsAre("SRIOVState=Enabled"));
}

TEST_F(Nic, VirtualFunctionsAreListed)
{
    start({{"virtualFunctions", 2}});
    // Room for one entry where two are needed: the call answers 7 and sets count to 2, which tells
    // the caller how much to allocate. No list and a list without room are both refused with 4.
    ListOf<RM_SRIOV_VF_ADDR_LIST> small{1};
    EXPECT_EQ(LRM_GetVirtualFunctionList(fibreChannel, small), 251U);
    EXPECT_EQ(LRM_GetVirtualFunctionList(nic, small), 7U);
    EXPECT_EQ(small->count, 2U);
    EXPECT_EQ(LRM_GetVirtualFunctionList(nic, nullptr), 4U);
    EXPECT_EQ(LRM_GetVirtualFunctionList(nic, ListOf<RM_SRIOV_VF_ADDR_LIST>{0}), 4U);

    ListOf<RM_SRIOV_VF_ADDR_LIST> list{3};
    // Filled beforehand with another name, so the last check proves that the second entry was
    // written. The room of 3 is replaced by the 2 entries found.
    list[1] = kUnknownPort;
    ASSERT_EQ(LRM_GetVirtualFunctionList(nic, list), 0U);
    EXPECT_EQ(list->count, 2U);
    EXPECT_EQ(list[1], nameFrom("020000000002"));
}

TEST_F(Nic, VirtualFunctionProperties)
{
    start({{"virtualFunctions", 2}});
    const HBA_NAME second = nameFrom("020000000002");
    RM_SRIOV_VF_PROPS properties{};
    // The virtual function exists, but its link, rate and VLAN are not in the tree yet, which
    // gives 261. An unknown one gives 260.
    EXPECT_EQ(LRM_GetVirtualFunctionProperties(nic, second, &properties), 261U);
    EXPECT_EQ(LRM_GetVirtualFunctionProperties(nic, kUnknownPort, &properties), 260U);

    // The link text is matched without regard to case, and a text that is neither up nor down
    // gives 0xFFFFFFFF. Rates below 1000 stay in MBit; from 1000 on they are divided by 1000 and
    // cut off, so 2500 becomes "2 GBit/sec".
    const std::tuple<const char*, const char*, uint32_t, const char*> cases[] = {
        {"UP", "999", 1, "999 MBit/sec"},
        {"Down", "1000", 0, "1 GBit/sec"},
        {"testing", "2500", 0xFFFFFFFF, "2 GBit/sec"},
    };
    for (const auto& [link, rate, state, speed] : cases) {
        // Instances count from 0, so this is the second virtual function, the one asked for.
        fillTree(kNic + "/NICLogicalHBA1", {{"LinkStatus", link}, {"TxRate", rate}, {"VLANID", "41"}});
        ASSERT_EQ(LRM_GetVirtualFunctionProperties(nic, second, &properties), 0U);
        EXPECT_EQ(properties.vlanId, 41U);
        EXPECT_EQ(properties.linkState, state);
        EXPECT_STREQ(properties.speed, speed);
    }
}

TEST_F(Nic, BaseTSettings)
{
    start({{"baseT", true}});
    EXPECT_EQ(LRM_SetAdvertisedLineRate(nic, 1000), 0U);
    EXPECT_EQ(LRM_DiagSetNVP(nic, 72), 0U);
    // Setting the line rate succeeded without a write to the tree, so the 72 is the sole entry.
    EXPECT_THAT(changes(), ElementsAre("NVPValue=72"));
    EXPECT_EQ(LRM_DiagSetNVP(nic, 101), 114U);
    EXPECT_EQ(LRM_DiagSetNVP(fibreChannel, 72), 2U);
    EXPECT_EQ(LRM_SetAdvertisedLineRate(kUnknownPort, 1000), 2U);
}

// An unknown name (5) is told apart from a known port of the wrong kind (251). The second of the
// four results is the function's own tag in the tree.
TEST_F(Nic, TagsAreGivenForConvergedFunctionsOnly)
{
    start();
    uint32_t tags[4] = {};
    const auto get = [&](HBA_NAME name) { return TVN_CNA_GetTags(name, &tags[0], &tags[1], &tags[2], &tags[3]); };
    EXPECT_EQ(get(kUnknownPort), 5U);
    EXPECT_EQ(get(fibreChannel), 251U);
    ASSERT_EQ(get(nic), 0U);
    EXPECT_EQ(tags[1], treeTag(kNic));
}

TEST_F(Nic, ThePortIsSwitched)
{
    start();
    EXPECT_EQ(TVN_CNA_SetPortEnabled(nic, false), 0U);
    EXPECT_EQ(portState(), 0);
    EXPECT_EQ(TVN_CNA_SetPortEnabled(nic, true), 0U);
    EXPECT_EQ(portState(), 1);
    EXPECT_THAT(changes(), ElementsAre("PortState=Disabled", "PortState=Enabled"));

    setTreeValue(kTreePort + "/PortState", "N/A");
    // A port whose state is "N/A" is still read successfully, as 2 and not as an error.
    EXPECT_EQ(portState(), 2);
    uint8_t enabled = 0;
    EXPECT_EQ(TVN_CNA_GetPortEnabled(nic, nullptr), 186U);
    EXPECT_EQ(TVN_CNA_GetPortEnabled(fibreChannel, &enabled), 251U);
    EXPECT_EQ(TVN_CNA_SetPortEnabled(fibreChannel, true), 251U);
}

TEST_F(Nic, APortThatBootsTheHostStaysOn)
{
    start({{"nicsPerPort", 2}});
    const HBA_NAME fcoe = portName(0);
    ASSERT_EQ(LRM_SetBootBiosState(nic, 1), 0U);
    // The NIC function boots from the network, and the port is refused even when named by its FCoE
    // function. Switching on is still allowed, and so is switching off the other port.
    EXPECT_EQ(TVN_CNA_SetPortEnabled(fcoe, false), 221U);
    EXPECT_EQ(TVN_CNA_SetPortEnabled(fcoe, true), 0U);
    EXPECT_EQ(TVN_CNA_SetPortEnabled(portName(1), false), 0U);
    // Network boot is off again, so the next refusal can come from the iSCSI boot session alone.
    ASSERT_EQ(LRM_SetBootBiosState(nic, 0), 0U);

    const std::string target = addTreeInstance(kInitiator, "Target");
    const std::string session = addTreeInstance(target, "Session", {{"iSCSIBoot", "True"}});
    EXPECT_EQ(TVN_CNA_SetPortEnabled(fcoe, false), 221U);
    EXPECT_EQ(portState(), 1);
    setTreeValue(session + "/iSCSIBoot", "False");

    // Neither a function that may not boot counts, nor one past the first two.
    setTreeValue(kBootState, "N/A");
    ASSERT_EQ(LRM_SetBootBiosState(functionName(kController + "/NICPhysicalHBA2"), 1), 0U);
    EXPECT_EQ(TVN_CNA_SetPortEnabled(fcoe, false), 0U);
}

TEST_F(Nic, APortWithARoceFunctionCannotBeDisabled)
{
    // This kind is started with a RoCE function on the port. The refusal comes before any write,
    // as the empty list shows.
    start({{"roce", true}}, "osvanda");
    EXPECT_EQ(TVN_CNA_SetPortEnabled(nic, false), 1U);
    EXPECT_THAT(changes(), IsEmpty());
}

} // namespace
} // namespace rized::test
