// Calls the entry points that take a size or a count with too little, and looks at what lies behind the room.
#include "frame/hba_name.h"
#include "remote/secure_host.h"
#include "remote/wire.h"
#include "support/fcoe_asic.h"
#include "support/files.h"
#include "support/host.h"
#include "support/lists.h"
#include "support/tree.h"

#include <rized/rized.h>

#include <bit>
#include <cstring>
#include <memory>
#include <numeric>
#include <set>
#include <unistd.h>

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
    uint32_t least = 0; // a smaller room is written past, as the interface has always done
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

// For `entryPoint(arguments..., list)`, where the list's word at `countAt` is its room.
template <typename List, typename EntryPoint, typename... Arguments>
Sized counted(const char* name, size_t unit, size_t head, size_t countAt, EntryPoint entryPoint, Arguments... arguments)
{
    return {name,
            [=](void* buffer, uint32_t room) {
                std::memset(buffer, 0, head);
                std::memcpy(static_cast<uint8_t*>(buffer) + countAt, &room, sizeof room);
                return entryPoint(arguments..., static_cast<List*>(buffer));
            },
            unit, head};
}

Sized atLeast(Sized sized, uint32_t least)
{
    sized.least = least;
    return sized;
}

Sized named(Sized sized, const char* name)
{
    sized.name = name;
    return sized;
}

#define BYTES(Element, entryPoint, ...) inOut<Element>(#entryPoint, 1, entryPoint, __VA_ARGS__)
#define LIST(List, entries, entryPoint, ...)                                                                           \
    counted<List>(#entryPoint, sizeof(List::entries[0]), offsetof(List, entries), 0, entryPoint, __VA_ARGS__)
// For a list whose room is not its first word.
#define LIST_AT(List, count, entries, entryPoint, ...)                                                                 \
    counted<List>(#entryPoint, sizeof(List::entries[0]), offsetof(List, entries), offsetof(List, count), entryPoint,   \
                  __VA_ARGS__)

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
        if (room > needed || room < sized.least)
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
        // Its first byte is cleared even for a room of 0.
        atLeast(byValue<char>("RM_StatusString", RM_StatusString, int32_t{RM_STATUS_ERROR_ILLEGAL_WWN}), 1),
        {"CRM_GetDumpFile",
         [](void* buffer, uint32_t room) {
             uint32_t size = 0;
             return CRM_GetDumpFile("a.dmp", 0, buffer, &room, &size);
         }},
    });
}

// An entry of the list that LRM_GetVPD gives: a keyword, a length and the value.
constexpr uint8_t kVpdEntry[] = {'S', 'N', 6, 'T', 'W', '0', '0', '0', '1', 0, 0, 0};

TEST(TooLittleRoom, ForAVpdEntry)
{
    constexpr uint32_t kValueRoom = 256;
    const auto next = [](void* keyword, uint32_t keywordRoom, void* value, uint32_t valueRoom) {
        return RM_GetNextVpdEntry(kVpdEntry, static_cast<char*>(keyword), keywordRoom, static_cast<char*>(value),
                                  valueRoom) != nullptr
                   ? RM_STATUS_OK
                   : RM_STATUS_ERROR;
    };
    check({
        {"RM_GetNextVpdEntry keyword",
         [=](void* buffer, uint32_t room) {
             char value[kValueRoom];
             return next(buffer, room, value, sizeof value);
         }},
        {"RM_GetNextVpdEntry value",
         [=](void* buffer, uint32_t room) {
             char keyword[4];
             return next(keyword, sizeof keyword, buffer, room);
         }},
    });
}

TEST(TooLittleRoom, ForBindings)
{
    startOn("default");
    const HBA_NAME port = portName(0);
    struct {
        HBA_FCPBINDING2 list{.NumberOfEntries = 2};
        HBA_FCPBINDINGENTRY2 second;
    } wanted;
    for (uint32_t index = 0; index < 2; ++index) {
        HBA_FCPBINDINGENTRY2& entry = (&wanted.list.entry[0])[index];
        entry.type = index == 0 ? HBA_BIND_TO_WWPN : HBA_BIND_TO_WWNN;
        entry.ScsiId.ScsiTargetNumber = 5 + index;
        entry.FcpId = {.FcId = 0x020100, .NodeWWN = toWwn(nameFrom("502a4c0000000a00")), .PortWWN = toWwn(kArray)};
    }
    ASSERT_EQ(LRM_SetPersistentBinding(port, RM_BINDING_SET_PERSISTENT | RM_BINDING_SET_IMMEDIATE, &wanted.list), 0U);
    check({
        named(LIST(HBA_FCPBINDING2, entry, LRM_GetPersistentBinding, port, uint32_t{RM_BINDING_SOURCE_STORED}),
              "LRM_GetPersistentBinding stored"),
        named(LIST(HBA_FCPBINDING2, entry, LRM_GetPersistentBinding, port, uint32_t{RM_BINDING_SOURCE_DRIVER}),
              "LRM_GetPersistentBinding driver"),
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
        {"_IntGetHBAFeatureList",
         [=](void* buffer, uint32_t room) {
             return _IntGetHBAFeatureList(port, std::min<uint32_t>(room, RM_FEATURE_TAG_COUNT),
                                          static_cast<uint8_t*>(buffer));
         }},
        {"TvnGetFCAttrStringByWwn",
         [=](void* buffer, uint32_t room) {
             return TvnGetFCAttrStringByWwn(port, RM_ATTR_SERIAL_NUMBER, buffer, std::min(room, 256U));
         }},
        {"TvnGetFCAttrStringByBoardNum",
         [=](void* buffer, uint32_t room) {
             return TvnGetFCAttrStringByBoardNum(0, RM_ATTR_SERIAL_NUMBER, buffer, std::min(room, 256U));
         }},
    });
}

TEST_P(TooLittleRoomOn, FruData)
{
    startOn(adapters({{{"kind", GetParam()}, {"fru", std::string(2 * 84, '0') + "0102030405060708090a0b0c"}}}));
    check({BYTES(uint8_t, LRM_GetVPDV2, portName(0), uint32_t{RM_VPD_KIND_FRU})});
}

TEST(TooLittleRoom, ForAnInitiator)
{
    startOn(adapters({"nerith"}));
    const HBA_NAME port = functionName(kInitiator);
    const RM_IP_INFO portal = ipAddress("192.0.2.20", 3260);
    ASSERT_EQ(LRM_iSCSI_AddSendTargetPortal(port, &portal, 0, nullptr, nullptr), 0U);
    ASSERT_EQ(LRM_iSCSI_TargetLogin(port, kArrayTarget, 0, &portal, nullptr, nullptr), 0U);
    const RM_ARP_TABLE_ENTRY neighbour{ipAddress("192.0.2.7", 0), {2, 0, 0, 0, 0, 7}};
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
        LIST(_RM_CNA_EVENT_LOG, Entries, TvnGetCNAEventLog, nic),
        LIST(RM_PersonalityInfo, Entries, LRM_GetAdapterPersonalityInfo, nic),
        LIST(RM_PersonalityInfo, Entries, TvnCNAGetAdapterPersonalityInfo, nic),
        {"TvnCNAReadPCIRegisters",
         [=](void* buffer, uint32_t room) { return TvnCNAReadPCIRegisters(nic, buffer, std::min(room, 316U)); }},
    });
}

TEST(TooLittleRoom, ForForwarders)
{
    const Json forwarders = Json::parse(R"([
        {"fabric": "1000000000000a01", "switch": "2000000000000a02", "mac": "020000000a03"},
        {"fabric": "1000000000000b01", "switch": "2000000000000b02", "mac": "020000000b03", "active": true}])");
    startOn({{"adapters", adapters({{{"kind", "nerith"}, {"forwarders", forwarders}}})}, {"daemons", {"quna2d"}}});
    check({LIST(RM_FCOE_FCF_LIST, entry, LRM_CNA_FCOE_GetFcfList, portName(0))});
}

class TooLittleRoomOnTheAsic : public FcoeAsic {};

TEST_F(TooLittleRoomOnTheAsic, ForForwarders)
{
    const std::string forwarder =
        "0efc00010203 ea03 1111111111111111 2222222222222222 401f0000 80000000 01000200030004";
    setAsic("forwarders", Json::array({Json::array({"", forwarder, forwarder}), Json::array()}));
    check({LIST(RM_GORVIK_FCF_LIST, entries, LRM_GetFcfList, port)});
}

TEST(TooLittleRoom, ForProfiles)
{
    startOn({{"adapters", adapters({"osvanda"})}, {"daemons", {"quna2d"}}});
    check({LIST_AT(RM_PROFILE_LIST, count, entries, LRM_ListProfiles, functionName(kNic))});
}

TEST(TooLittleRoom, ForDeadControllers)
{
    startOn(adapters({"nerith",
                      {{"kind", "nerith"}, {"ports", 0}, {"tree", {{"nodes", {{"ControllerStatus", "Dead"}}}}}},
                      {{"kind", "nerith"}, {"ports", 0}, {"tree", {{"nodes", {{"ControllerStatus", "Dead"}}}}}}}));
    check({inOut<RM_DEAD_NIC_PORT>("RM_ListDeadNicPorts", sizeof(RM_DEAD_NIC_PORT), RM_ListDeadNicPorts)});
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
        reloading(array<RM_EADAPTER>("CRM_ListEAdapters", CRM_ListEAdapters)),
        reloading(array<RM_ELUN_NAME>("CRM_ListELuns", CRM_ListELuns)),
        reloading(array<uint32_t>("CRM_ListCryptoParams", CRM_ListCryptoParams)),
        reloading(array<RM_KEY_MANAGER_CLIENT_NAME>("CRM_ListKeyManagerClients", CRM_ListKeyManagerClients)),
        reloading(array<RM_SERVER_KEY>("CRM_ListServerKeys", CRM_ListServerKeys)),
        reloading(array<RM_SERVER_KEY_ATTRIBUTE>("CRM_ListServerKeyAttributes", CRM_ListServerKeyAttributes, "master")),
    });
    ASSERT_EQ(LRM_StartELunMigration("finance"), 0U);
    check({
        reloading(array<RM_ELUN_MIGRATION>("LRM_GetELunMigrationStatus", LRM_GetELunMigrationStatus, "finance")),
        reloading(array<RM_ELUN_MIGRATION>("CRM_GetELunMigrationStatus", CRM_GetELunMigrationStatus, "finance")),
    });
}

constexpr HBA_NAME kTargetPort{{0x10, 0x00, 0x00, 0x00, 0x7e, 0x01, 0x02, 0x03}};

TEST(TooLittleRoom, ForRemoteCalls)
{
    installKeys();
    ScriptedHost host{always(acceptOf(600, {{16, "0102030405060708"}}))};
    const Bytes request = swapped(frameOf(112, {{0, "02000000 0a102000 01ff 4000"}}), 4 * 28);
    const auto length = static_cast<uint32_t>(request.size());
    const Bytes plain(8192, 0x3C);
    uint32_t connection = 0;
    ASSERT_EQ(OOB_TvnOBTcpSockOpenRemoteHost(&connection, ipAddress("127.0.0.1"), 0, 0), 0U);
    check({
        {"IssueMgmtCmd",
         [&](void* buffer, uint32_t room) {
             return IssueMgmtCmd(directHandle(), kTargetPort, const_cast<uint8_t*>(request.data()), length, buffer,
                                 &room, 60);
         }},
        {"OOB_SendMgmtCommand",
         [&](void* buffer, uint32_t room) {
             return OOB_SendMgmtCommand(connection, nullptr, request.data(), length, buffer, &room, 60);
         }},
        {"RRM_GetHostIpAddrs",
         [&](void* buffer, uint32_t room) {
             host.setScript(always(acceptOf(252, {{248, "00000005"}}) + Bytes(5 * sizeof(RM_IP_INFO), 0x5A)));
             return RRM_GetHostIpAddrs(ipAddress("127.0.0.1"), &room, static_cast<RM_IP_INFO*>(buffer));
         },
         sizeof(RM_IP_INFO)},
        // A frame of a revision other than 2 gets its secure preamble in place.
        {"SM_FormatSecurityClient",
         [](void* buffer, uint32_t room) {
             void* frame = buffer;
             const uint8_t key[RM_REQUEST_KEY_SIZE]{1, 2, 3, 4};
             return SM_FormatSecurityClient(&frame, &room, key);
         }},
        {"RM_3DES_Crypt",
         [&](void* buffer, uint32_t room) {
             return RM_3DES_Crypt(RM_CIPHER_KEY_CREDENTIALS, RM_CIPHER_ENCRYPT, std::min(room, 4096U) / 8 * 8,
                                  plain.data(), buffer);
         }},
    });
    EXPECT_EQ(OOB_TvnOBTcpSockCloseRemoteHost(connection), 0U);
}

// The buffers are the library's own, so only the address sanitizer sees a preamble written past a small one.
TEST(TooLittleRoom, ForFramesThatTheLibraryAllocates)
{
    for (const uint8_t commandClass : {RM_CT_CLASS_MANAGEMENT, RM_CT_CLASS_SERVICE_1, RM_CT_CLASS_RAW_PAYLOAD,
                                       RM_CT_CLASS_NAME_SERVER, RM_CT_CLASS_SECURE_MANAGEMENT}) {
        for (const uint32_t size : {0U, 1U, 3U, 4U, 9U, 15U, 16U, 239U}) {
            void* request = nullptr;
            void* response = nullptr;
            ASSERT_EQ(CT_Prep(&request, &response, size, size, commandClass), 0U);
            EXPECT_EQ(CT_Cleanup(request, response), 0U);
        }
    }
}

TEST(TooLittleRoom, ForTheNameServer)
{
    startOn({{"extends", "san"}, {"adapters", adapters({"orvela", "orvela"})}});
    // Asks for the symbolic name of the array's node.
    const Bytes request = swapped(hex("01000000 fc020000 01394000 00000000 502a4c0000000a00"), 16);
    const auto length = static_cast<uint32_t>(request.size());
    check({
        byValue<void>("IssueCtPassthruV2", IssueCtPassthruV2, HBA_NAME{}, request.data(), length),
        {"IssueCtPassthruV2Low",
         [&](void* buffer, uint32_t room) {
             return IssueCtPassthruV2Low({}, request.data(), length, buffer, room, 1, 1);
         }},
    });
}

TEST(TooLittleRoom, ForTheHostsAddresses)
{
    putFile("/etc/nsswitch.conf", "hosts: files\n");
    putFile("/etc/host.conf", "multi on\n");
    putFile("/etc/hosts", "192.0.2.1 self\n192.0.2.2 self\n2001:db8::6 self\n");
    ASSERT_EQ(::sethostname("self", 4), 0);
    check({{"TvnGetLocalHostAddrs",
            [](void* buffer, uint32_t room) {
                TvnGetLocalHostAddrs(room, static_cast<RM_IP_INFO*>(buffer));
                return RM_STATUS_OK;
            },
            sizeof(RM_IP_INFO)}});
}

TEST(TooLittleRoom, ForAuthentication)
{
    startOn(adapters({"orvela"}));
    const HBA_NAME port = portName(1);
    for (const char* peer : {"502a4c0000000a01", "502a4c0000000b01"}) {
        const RM_DHCHAP_CONFIG config{.peers = std::bit_cast<RM_DHCHAP_PEERS>(std::array{port, nameFrom(peer)})};
        ASSERT_EQ(LRM_SetAuthenticationConfig(port, &config, nullptr), 0U);
    }
    check({LIST(RM_DHCHAP_CONFIG_LIST, configs, LRM_GetAuthConfigList, port)});
}

// For `convert(destination, source, room)`, from a source with more than enough entries.
template <typename Destination, typename Source = Destination>
Sized converter(const char* name, void (*convert)(Destination*, const Source*, uint32_t), size_t unit, size_t head = 0)
{
    auto source = std::make_shared<Bytes>(head + 80 * unit, uint8_t{0x11});
    return {name,
            [=](void* buffer, uint32_t room) {
                convert(static_cast<Destination*>(buffer), reinterpret_cast<const Source*>(source->data()), room);
                return RM_STATUS_OK;
            },
            unit, head};
}

#define SWAP_LIST(List, convert) converter<List>(#convert, convert, sizeof(List::entry[0]), offsetof(List, entry))

// For the converters that take a length in bytes of whole entries.
template <typename Element>
Sized inBytes(const char* name, uint32_t (*convert)(Element*, const Element*, uint32_t), size_t unit)
{
    auto source = std::make_shared<Bytes>(80 * unit, uint8_t{0x11});
    return {name,
            [=](void* buffer, uint32_t room) {
                convert(static_cast<Element*>(buffer), reinterpret_cast<const Element*>(source->data()),
                        static_cast<uint32_t>(room * unit));
                return RM_STATUS_OK;
            },
            unit};
}

TEST(TooLittleRoom, ForConverters)
{
    check({
        SWAP_LIST(RM_SEND_TARGET_PORTAL_LIST, swap_SendTargetPortalList),
        SWAP_LIST(RM_TARGET_PORTAL_LIST, swap_TargetPortalList),
        SWAP_LIST(RM_SESSION_LIST, swap_SessionList),
        SWAP_LIST(RM_LUN_LIST, swap_LunList),
        SWAP_LIST(RM_FCOE_FCF_LIST, swap_FcoeFcfList),
        converter<DriverParamEntry>("SwapDriverParams", SwapDriverParams, sizeof(DriverParamEntry)),
        converter<DriverParamEntry, ShortDriverParamEntry>(
            "ConvertDriverParamsToGeneralFormat", ConvertDriverParamsToGeneralFormat, sizeof(DriverParamEntry)),
        inBytes<HBA_FCPBINDINGENTRY2>("SwapBindingData", SwapBindingData, sizeof(HBA_FCPBINDINGENTRY2)),
        {"SwapRcvdGftmData",
         [](void* buffer, uint32_t room) {
             constexpr size_t kEntry = 304;
             const Bytes source(80 * kEntry, 0x11);
             SwapRcvdGftmData(buffer, source.data(), int64_t{room} * kEntry);
             return RM_STATUS_OK;
         },
         304},
    });
}

// In place, so the bytes behind the entries must keep their own varied values.
TEST(TooLittleRoom, ForTheLunListConvertedInPlace)
{
    constexpr size_t kHead = 8;
    constexpr size_t kEntry = 12;
    Bytes before(kHead + 64 * kEntry);
    std::iota(before.begin(), before.end(), uint8_t{1});
    for (const uint32_t count : {0U, 1U, 3U, 9U, 63U}) {
        Bytes list = before;
        Swap_GLL_RM_LunList(list.data(), count);
        const size_t end = kHead + count * kEntry;
        EXPECT_TRUE(std::equal(list.begin() + static_cast<ptrdiff_t>(end), list.end(),
                               before.begin() + static_cast<ptrdiff_t>(end)))
            << count;
    }
}

// Offered only in name: they write nothing, whatever room they are given.
TEST(TooLittleRoom, NotOfferedWritesNothing)
{
    startOn("default");
    const HBA_NAME port = portName(0);
    const std::initializer_list<Sized> table{
        BYTES(void, LRM_GetCurrentLUNs, port),
        byValue<wchar_t>("RM_GetAppInstallDirW", RM_GetAppInstallDirW),
        byValue<wchar_t>("LRM_GetDumpDirectoryW", LRM_GetDumpDirectoryW, port),
        {"LRM_GetLunList", [=](void* buffer, uint32_t room) { return LRM_GetLunList(port, kArray, room, buffer); }},
        {"LRM_GetLunUnMaskByHba",
         [=](void* buffer, uint32_t room) { return LRM_GetLunUnMaskByHba(port, room, buffer); }},
        {"LRM_GetLunUnMaskByTarget",
         [=](void* buffer, uint32_t room) { return LRM_GetLunUnMaskByTarget(port, kArray, room, buffer); }},
        byValue<void>("Dump_DriverDumpEpt", Dump_DriverDumpEpt, uint32_t{0}),
    };
    for (const Sized& sized : table) {
        Bytes buffer(64, kUntouched);
        outputOf([&] { sized.call(buffer.data(), 64); });
        EXPECT_TRUE(std::ranges::all_of(buffer, [](uint8_t byte) { return byte == kUntouched; })) << sized.name;
    }
    EXPECT_TRUE(nothingIsHeld());
}

} // namespace
} // namespace rized::test
