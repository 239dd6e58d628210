// Calls the entry points that take a size or a count with too little, and looks at what lies behind the room.
#include "support/files.h"
#include "support/host.h"
#include "support/lists.h"
#include "support/tree.h"

#include <rized/rized.h>

#include <cstring>
#include <set>

namespace rized::test {
namespace {

const HBA_NAME kArray = nameFrom("502a4c0000000a01");
constexpr uint8_t kUntouched = 0xA5;

// A room of n is `head` bytes and n units.
struct Sized {
    const char* name;
    std::function<RM_STATUS(void* buffer, uint32_t room)> call;
    size_t unit = 1;
    size_t head = 0;
};

// For `entryPoint(arguments..., buffer, &room)`.
template <typename Element, typename EntryPoint, typename... Arguments>
Sized inOut(const char* name, size_t unit, EntryPoint entryPoint, Arguments... arguments)
{
    return {name,
            [=](void* buffer, uint32_t room) { return entryPoint(arguments..., static_cast<Element*>(buffer), &room); },
            unit};
}

// For `entryPoint(arguments..., &room, array)`.
template <typename Element, typename EntryPoint, typename... Arguments>
Sized array(const char* name, EntryPoint entryPoint, Arguments... arguments)
{
    return {name,
            [=](void* buffer, uint32_t room) { return entryPoint(arguments..., &room, static_cast<Element*>(buffer)); },
            sizeof(Element)};
}

// For the FDMI-numbered blocks, whose room includes a count word that the caller writes.
template <typename Builder, typename... Arguments>
Sized fdmi(const char* name, Builder builder, HBA_NAME port, Arguments... arguments)
{
    return {name, [=](void* buffer, uint32_t room) {
                uint32_t count = 0;
                uint16_t total = 0;
                return builder(&port, static_cast<uint8_t*>(buffer) + sizeof count, &count, &total,
                               static_cast<uint16_t>(room), arguments...);
            }};
}

// For `entryPoint(arguments..., buffer, room)`.
template <typename Element, typename EntryPoint, typename... Arguments>
Sized byValue(const char* name, EntryPoint entryPoint, Arguments... arguments)
{
    return {name,
            [=](void* buffer, uint32_t room) { return entryPoint(arguments..., static_cast<Element*>(buffer), room); }};
}

// For the SCSI commands: `entryPoint(arguments..., response, room, sense, room)`.
template <typename EntryPoint, typename... Arguments>
Sized scsi(const char* name, EntryPoint entryPoint, Arguments... arguments)
{
    return {name, [=](void* buffer, uint32_t room) {
                uint8_t sense[255];
                return entryPoint(arguments..., buffer, room, sense, sizeof sense);
            }};
}

// For `entryPoint(arguments..., list)`, where the list's first word is its room.
template <typename List, typename EntryPoint, typename... Arguments>
Sized counted(const char* name, size_t unit, size_t head, EntryPoint entryPoint, Arguments... arguments)
{
    return {name,
            [=](void* buffer, uint32_t room) {
                std::memset(buffer, 0, head);
                std::memcpy(buffer, &room, sizeof room);
                return entryPoint(arguments..., static_cast<List*>(buffer));
            },
            unit, head};
}

#define BYTES(Element, entryPoint, ...) inOut<Element>(#entryPoint, 1, entryPoint, __VA_ARGS__)
#define LIST(List, entries, entryPoint, ...)                                                                           \
    counted<List>(#entryPoint, sizeof(List::entries[0]), offsetof(List, entries), entryPoint, __VA_ARGS__)

void check(const Sized& sized)
{
    SCOPED_TRACE(sized.name);
    const uint32_t ample = sized.unit == 1 ? 8192 : 64;
    Bytes buffer;
    // How many bytes the call used.
    const auto extent = [&](uint32_t room, RM_STATUS& status) {
        buffer.assign(sized.head + (ample + 1) * sized.unit, kUntouched);
        status = sized.call(buffer.data(), room);
        const auto last = std::find_if(buffer.rbegin(), buffer.rend(), [](uint8_t byte) { return byte != kUntouched; });
        return static_cast<size_t>(buffer.rend() - last);
    };

    RM_STATUS status = RM_STATUS_OK;
    const size_t whole = extent(ample, status);
    ASSERT_EQ(status, 0U);
    ASSERT_GT(whole, sized.head) << "there is nothing to cut";

    const auto needed = static_cast<uint32_t>((whole - sized.head + sized.unit - 1) / sized.unit);
    for (const uint32_t room : std::set<uint32_t>{0, 1, 3, 4, 9, needed / 2, needed - 1, needed}) {
        if (room > needed)
            continue;
        EXPECT_LE(extent(room, status), sized.head + room * sized.unit) << "room " << room << ", status " << status;
        EXPECT_TRUE(nothingIsHeld());
    }
}

void check(std::initializer_list<Sized> table)
{
    for (const Sized& sized : table)
        check(sized);
}

TEST(TooLittleRoom, ForTheHost)
{
    startOn("default");
    putFile("/usr/sbin/qvmanager/Dump/a.dmp", "a");
    putFile("/usr/sbin/qvmanager/Dump/b.dmp", "b");
    const HBA_NAME port = portName(0);
    check({
        BYTES(char, RM_GetVersion, RM_VERSION_RIZED),
        BYTES(uint32_t, LRM_GetServerAttributes, port),
        byValue<char>("RM_QunaVersion", RM_QunaVersion),
        byValue<char>("RM_GetAppInstallDirA", RM_GetAppInstallDirA),
        byValue<char>("LRM_GetDumpDirectoryA", LRM_GetDumpDirectoryA, port),
        LIST(RM_NODE_ADDRESSES, names, LRM_GetAllNodeAddr, port),
        LIST(RM_DUMP_FILE_LIST, entries, LRM_GetDumpFileNames, port),
        LIST(RM_DISCOVERED_PORTS, ports, RM_GetAllDiscoveredPortsInfo, 0),
        array<uint32_t>("RM_GetAllLocalHBAInstances", RM_GetAllLocalHBAInstances),
        {"RM_GetQunaPropValFromPath",
         [](void* buffer, uint32_t room) {
             uint32_t treeStatus = 0;
             return RM_GetQunaPropValFromPath((kController + "/SerialNumber").c_str(), static_cast<char*>(buffer),
                                              &room, &treeStatus);
         }},
    });
}

class TooLittleRoomOn : public testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(A, TooLittleRoomOn, testing::Values("orvela", "brisko", "nerith"),
                         [](auto kind) { return kind.param; });

TEST_P(TooLittleRoomOn, Port)
{
    startOn({{"extends", "san"}, {"adapters", adapters({GetParam()})}});
    const HBA_NAME port = portName(0);
    check({
        BYTES(uint32_t, LRM_GetHBAAttributes, port),
        BYTES(uint32_t, LRM_GetDiscoveryAttributes, port),
        BYTES(uint32_t, LRM_GetPortAttributes, port),
        BYTES(uint32_t, LRM_GetPortStatistics, port),
        BYTES(uint32_t, LRM_GetLunAttributes, port, kArray, 0),
        BYTES(uint8_t, LRM_GetVPD, port),
        BYTES(uint8_t, LRM_GetVPDV2, port, 0),
        BYTES(SffData, LRM_GetSffData, port),
        byValue<uint32_t>("LRM_GetPortState", LRM_GetPortState, port),
        inOut<DriverParamEntry>("LRM_GetDriverParams", sizeof(DriverParamEntry), LRM_GetDriverParams, port),
        inOut<DriverParamEntry>("LRM_GetDriverParamsGlobal", sizeof(DriverParamEntry), LRM_GetDriverParamsGlobal, port),
        scsi("LRM_ScsiInquiry", LRM_ScsiInquiry, port, kArray, 0),
        scsi("LRM_ScsiReadCapacity", LRM_ScsiReadCapacity, port, kArray, 0),
        scsi("LRM_ScsiReportLUNs", LRM_ScsiReportLUNs, port, kArray),
        LIST(HBA_FCPTARGETMAPPING, entry, LRM_GetFcpTargetMapping, port),
        LIST(HBA_FCPBINDING2, entry, LRM_GetAllNodeInfo, port),
        fdmi("buildHbaAttributes2", buildHbaAttributes2, port),
        fdmi("buildPortAttributes2", buildPortAttributes2, port),
        fdmi("buildPortStatistics2", buildPortStatistics2, port, 1),
        {"LRM_GetHBAFeatureList",
         [=](void* buffer, uint32_t room) {
             return LRM_GetHBAFeatureList(port, std::min<uint32_t>(room, RM_FEATURE_TAG_COUNT),
                                          static_cast<uint8_t*>(buffer));
         }},
    });
}

TEST(TooLittleRoom, ForAnInitiator)
{
    startOn(adapters({"nerith"}));
    const HBA_NAME port = functionName(kInitiator);
    const RM_IP_INFO portal = ipAddress("192.0.2.20", 3260);
    ASSERT_EQ(LRM_iSCSI_AddSendTargetPortal(port, &portal, 0, nullptr, nullptr), 0U);
    ASSERT_EQ(LRM_iSCSI_TargetLogin(port, kArrayTarget, 0, &portal, nullptr, nullptr), 0U);
    const RM_ARP_TABLE_ENTRY neighbour{ipAddress("192.0.2.7"), {2, 0, 0, 0, 0, 7}};
    const RM_ROUTE_TABLE_ENTRY route{0, {198, 51, 100, 0}, {255, 255, 255, 0}, {192, 0, 2, 1}};
    ASSERT_EQ(LRM_Ini_AddARPTableEntry(port, &neighbour), 0U);
    ASSERT_EQ(LRM_Ini_AddRouteTableEntry(port, &route), 0U);
    ASSERT_EQ(LRM_iSCSI_AddiSNSServer(port, &portal), 0U);
    check({
        LIST(RM_ARP_TABLE, entry, LRM_Ini_GetARPTable, port),
        LIST(RM_ROUTE_TABLE, entry, LRM_Ini_GetRouteTable, port),
        LIST(RM_ISNS_SERVER_LIST, entry, LRM_iSCSI_GetiSNSServers, port),
        BYTES(uint32_t, LRM_GetHBAAttributes, port),
        BYTES(uint32_t, LRM_GetPortAttributes, port),
        LIST(RM_SEND_TARGET_PORTAL_LIST, entry, LRM_iSCSI_GetSendTargetPortals, port),
        LIST(RM_ISCSI_TARGET_LIST, entry, LRM_iSCSI_GetTargets, port, uint8_t{0}),
        LIST(RM_TARGET_PORTAL_LIST, entry, LRM_iSCSI_GetTargetPortals, port, kArrayTarget),
        LIST(RM_SESSION_LIST, entry, LRM_iSCSI_GetSessions, port, kArrayTarget),
        LIST(RM_LUN_LIST, entry, LRM_iSCSI_GetLuns, port, kArrayTarget),
    });
}

TEST(TooLittleRoom, ForAConvergedAdapter)
{
    startOn(adapters({{{"kind", "nerith"}, {"tree", {{"virtualFunctions", 2}}}}}));
    const HBA_NAME nic = functionName(kNic);
    check({
        BYTES(uint32_t, LRM_GetHBAAttributes, nic),
        BYTES(uint32_t, LRM_GetPortAttributes, nic),
        BYTES(uint8_t, LRM_GetVPD, nic),
        BYTES(SffData, LRM_GetSffData, nic),
        byValue<uint32_t>("LRM_GetPortState", LRM_GetPortState, nic),
        {"TvnGetCNAAttrString",
         [=](void* buffer, uint32_t room) {
             return TvnGetCNAAttrString(nic, RM_ATTR_SERIAL_NUMBER, buffer, std::min(room, 256U));
         }},
        byValue<void>("TvnGetVpdSerialNumber", TvnGetVpdSerialNumber, portName(0)),
        LIST(_RM_CNA_EVENT_LOG, Entries, LRM_CNA_GetEventLog, nic),
        LIST(RM_SRIOV_VF_ADDR_LIST, entry, LRM_GetVirtualFunctionList, nic),
        inOut<HBA_NAME>("TvnCNAGetFunctionsOnPort", sizeof(HBA_NAME), TvnCNAGetFunctionsOnPort, nic),
    });
}

TEST(TooLittleRoom, ForVirtualPorts)
{
    startOn("default");
    const HBA_NAME port = portName(0);
    const HBA_NAME guest = nameFrom("2f01");
    RM_VPORT_ATTRIBUTES attributes{.version = 3, .wwpn = guest, .wwnn = nameFrom("2e01")};
    ASSERT_EQ(LRM_VPCreate(port, &attributes, "guest"), 0U);
    check({
        LIST(RM_VPORT_LIST, entry, LRM_VPList, port),
        LIST(HBA_FCPTARGETMAPPING, entry, LRM_VPListTargets, port, guest),
        scsi("LRM_VpScsiInquiry", LRM_VpScsiInquiry, port, kArray, guest, 0),
        scsi("LRM_VpScsiReadCapacity", LRM_VpScsiReadCapacity, port, kArray, guest, 0),
        scsi("LRM_VpScsiReportLUNs", LRM_VpScsiReportLUNs, port, kArray, guest),
    });
}

// The key manager's client remembers a failure until it is loaded again.
Sized reloading(Sized sized)
{
    sized.call = [call = sized.call](void* buffer, uint32_t room) {
        RM_CloseTvnSecLibrary();
        RM_LoadTvnSecLibrary();
        return call(buffer, room);
    };
    return sized;
}

TEST(TooLittleRoom, ForTheKeyManager)
{
    startOn("key-manager");
    check({
        reloading(array<RM_EADAPTER>("LRM_ListEAdapters", LRM_ListEAdapters)),
        reloading(array<RM_ELUN_NAME>("LRM_ListELuns", LRM_ListELuns)),
        reloading(array<uint32_t>("LRM_ListCryptoParams", LRM_ListCryptoParams)),
        reloading(array<RM_KEY_MANAGER_CLIENT_NAME>("LRM_ListKeyManagerClients", LRM_ListKeyManagerClients)),
        reloading(array<RM_SERVER_KEY>("LRM_ListServerKeys", LRM_ListServerKeys)),
        reloading(array<RM_SERVER_KEY_ATTRIBUTE>("LRM_ListServerKeyAttributes", LRM_ListServerKeyAttributes, "master")),
    });
}

} // namespace
} // namespace rized::test
