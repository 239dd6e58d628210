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
        {"RM_GetAllLocalHBAInstances",
         [](void* buffer, uint32_t room) { return RM_GetAllLocalHBAInstances(&room, static_cast<uint32_t*>(buffer)); },
         sizeof(uint32_t)},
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
    check({
        BYTES(uint32_t, LRM_GetHBAAttributes, port),
        BYTES(uint32_t, LRM_GetPortAttributes, port),
        LIST(RM_SEND_TARGET_PORTAL_LIST, entry, LRM_iSCSI_GetSendTargetPortals, port),
        LIST(RM_ISCSI_TARGET_LIST, entry, LRM_iSCSI_GetTargets, port, uint8_t{0}),
        LIST(RM_TARGET_PORTAL_LIST, entry, LRM_iSCSI_GetTargetPortals, port, kArrayTarget),
        LIST(RM_SESSION_LIST, entry, LRM_iSCSI_GetSessions, port, kArrayTarget),
        LIST(RM_LUN_LIST, entry, LRM_iSCSI_GetLuns, port, kArrayTarget),
    });
}

} // namespace
} // namespace rized::test
