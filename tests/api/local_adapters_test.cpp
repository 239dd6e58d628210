// The lists of local and discovered ports, and the summary records.
#include "base/text.h"
#include "frame/port_lock.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"

#include <rized/rized.h>

#include <set>

namespace rized::test {
namespace {

using testing::ElementsAre;

// A counted list with room for `count` entries and not a byte more.
template <typename List, typename Entry>
struct ListRoom {
    explicit ListRoom(uint32_t count) : words((sizeof(List) + count * sizeof(Entry)) / sizeof(uint32_t))
    {
        // The first word of a list tells the library how many entries fit, and the library puts
        // its own count there. The remaining words start as zeros, so a test can see whether
        // entries were written.
        words[0] = count;
    }
    // The pointer leads into the vector and is valid only as long as this object lives.
    List* get() { return reinterpret_cast<List*>(words.data()); }

    std::vector<uint32_t> words;
};

std::vector<uint32_t> allBoards()
{
    std::vector<uint32_t> boards(64);
    // Goes in as the room and comes back as the number of boards, to which the vector is then cut.
    uint32_t count = boards.size();
    EXPECT_EQ(RM_GetAllLocalHBAInstances(&count, boards.data()), 0U);
    boards.resize(count);
    return boards;
}

std::vector<HBA_NAME> discovered(int32_t board, RM_STATUS expected)
{
    ListRoom<RM_DISCOVERED_PORTS, RM_DISCOVERED_PORT> list{16};
    EXPECT_EQ(RM_GetAllDiscoveredPortsInfo(board, list.get()), expected);
    std::vector<HBA_NAME> names;
    // The names are collected whatever the status was, so a test can also check what a failing
    // call has listed.
    for (uint32_t i = 0; i < list.get()->count; ++i)
        names.push_back(list.get()->ports[i].portName);
    return names;
}

TEST(LocalPorts, NumbersAndNamesLeadToEachOther)
{
    startOn("default");
    const std::vector<uint32_t> boards = allBoards();
    // Guards the range of eight entries taken in the next line.
    ASSERT_GT(boards.size(), 7U);
    EXPECT_THAT(std::vector(boards.begin(), boards.begin() + 8), ElementsAre(0, 1, 2, 3, 4, 5, 256, 257));
    EXPECT_EQ(RM_GetNumberOfLocalAdapters(), 6U);

    ListRoom<RM_NODE_ADDRESSES, HBA_NAME> names(boards.size());
    ASSERT_EQ(LRM_GetAllNodeAddr({}, names.get()), 0U);
    ASSERT_EQ(names.get()->count, boards.size());
    EXPECT_EQ(names.get()->names[3], portName(3));
    // Position and board number differ from the seventh entry on, where position 6 is board 256.
    // The two lists must therefore agree by position, while the lookup by name must give the board
    // number.
    for (size_t i = 0; i < boards.size(); ++i) {
        HBA_NAME name{};
        uint32_t answer = 0;
        EXPECT_EQ(LRM_svxGetAdapterWwn({}, boards[i], &name), 0U);
        EXPECT_EQ(name, names.get()->names[i]);
        EXPECT_EQ(LRM_svxGetAdapterDriverDeviceInstance(name, &answer), 0U);
        EXPECT_EQ(answer, boards[i]);
        EXPECT_EQ(RM_IsLocalHBA(name, &answer), 0U);
        EXPECT_EQ(answer, 1U);
    }
}

TEST(LocalPorts, ShortListsAndUnknownNames)
{
    startOn(adapters({"orvela"}));
    uint32_t count = 1;
    // A marker: the short list must leave it alone, whereas the failed lookup of an unknown name
    // further down sets it to 0.
    uint32_t word = 77;
    EXPECT_EQ(RM_GetAllLocalHBAInstances(&count, &word), 7U);
    // The count becomes the room needed, 2 for the adapter's two ports, although only one entry
    // was offered.
    EXPECT_EQ(std::pair(count, word), std::pair(2U, 77U));
    EXPECT_EQ(RM_GetAllLocalHBAInstances(&count, nullptr), 1U);

    ListRoom<RM_NODE_ADDRESSES, HBA_NAME> names{1};
    EXPECT_EQ(LRM_GetAllNodeAddr({}, names.get()), 191U);
    // The four words are 8 bytes ahead of the names and one name of 8 bytes. The first holds the
    // needed count, and no name was written.
    EXPECT_THAT(names.words, ElementsAre(2, 0, 0, 0));

    EXPECT_EQ(LRM_svxGetAdapterDriverDeviceInstance(kUnknownPort, &word), 3U);
    EXPECT_EQ(word, 0U);
    // An unknown name is an answer here and not a failure: the status is 0 and the result 0.
    EXPECT_EQ(RM_IsLocalHBA(kUnknownPort, &count), 0U);
    EXPECT_EQ(count, 0U);
    EXPECT_EQ(RM_IsLocalHBA(kUnknownPort, nullptr), 4U);
    EXPECT_EQ(RM_UpdateTargetMode(kUnknownPort), 122U);
    EXPECT_EQ(RM_UpdateTargetMode(portName(0)), 0U);

    char model[80] = "stale";
    EXPECT_EQ(RM_GetAdapterType(0x1234, model), 4U);
    // The old text is cleared even though the type is unknown.
    EXPECT_STREQ(model, "");
    EXPECT_EQ(RM_GetAdapterType(0xA0008330, model), 0U);
    EXPECT_STREQ(model, "TR830");
}

TEST(PortSummary, EveryVersionTellsTheSameOfAFibreChannelPort)
{
    // The HBA API lists the two ports in reverse, so its index 0 is board 1. That is why the calls
    // below reach the same port with index 1 in some versions and index 0 in others.
    startOn({{"extends", "san"},
             {"adapters", adapters({{{"kind", "orvela"}, {"serialNumber", "ONE"}, {"pciBus", 0x1A}}})},
             {"hbaApiOrder", {1, 0}}});

    RM_LOCAL_HBA_HANDLE handle{.adapterIndex = 1};
    RM_LOCAL_HBA_INFO_V4 newest;
    ASSERT_EQ(RM_GetLocalHBAInfoV4(&handle, &newest), 0U);
    // Each newer record starts with the one before it, so the oldest lies at the very beginning of
    // the newest.
    const RM_LOCAL_HBA_INFO& info = newest.v3.v2.v1;
    EXPECT_EQ(info.portName, portName(1));
    EXPECT_EQ(info.nodeName, nameFrom(sim::get("board/1", "/wwnn").get<std::string>()));
    EXPECT_EQ(info.fabricName, nameFrom("100002a4c0000001"));
    EXPECT_EQ(info.family & 0xFF000000, 0x80000000);
    // The field holds at most 31 characters, so a longer host name is compared only up to there.
    EXPECT_EQ(info.hostName, trim(shell("uname -n")).substr(0, 31));
    EXPECT_STREQ(info.manufacturer, "Tavrin Corporation");
    EXPECT_STREQ(info.model, "TR830");
    EXPECT_STREQ(newest.v3.v2.serialNumber, "ONE");
    EXPECT_EQ(newest.v3.pciFunction, 1);
    EXPECT_EQ(newest.v3.flags, 0U);
    EXPECT_EQ(newest.pciBus, 0x1A);
    EXPECT_EQ(handle.portState, HBA_PORTSTATE_ONLINE);
    EXPECT_GE(handle.discoveredPorts, 3U);

    const auto expectSameStart = [&]<typename Record>(RM_STATUS (*read)(RM_LOCAL_HBA_HANDLE*, Record*),
                                                      uint32_t index) {
        RM_LOCAL_HBA_HANDLE other{.adapterIndex = index, .present = 1};
        const auto record = std::make_unique<Record>();
        EXPECT_EQ(read(&other, record.get()), 0U);
        // Compares as many bytes of the newest record as the older one has, padding included.
        EXPECT_THAT(bytesOf(*record), testing::ElementsAreArray(bytesOf(newest).first(sizeof(Record))));
        EXPECT_EQ(other.discoveredPorts, handle.discoveredPorts);
        EXPECT_EQ(read(&other, nullptr), 4U);
        EXPECT_EQ(read(nullptr, record.get()), 4U);
    };
    expectSameStart(RM_GetLocalHBAInfoV3, 1);
    expectSameStart(RM_GetLocalHBAInfoV2, 0);
    expectSameStart(RM_GetLocalHBAInfo, 0);
    expectSameStart(RM_GetLocalAdapterInfo, 0);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(PortSummary, FlagsTellTheKindOfFunction)
{
    startOn("default");
    std::set<uint32_t> kinds;
    for (const uint32_t board : allBoards()) {
        RM_LOCAL_HBA_HANDLE handle{.adapterIndex = board};
        RM_LOCAL_HBA_INFO_V3 info;
        ASSERT_EQ(RM_GetLocalHBAInfoV3(&handle, &info), 0U) << board;
        kinds.insert(info.flags);
        EXPECT_STRNE(info.v2.v1.model, "");
        if (board >= 256) {
            EXPECT_EQ(info.v2.v1.nodeName, info.v2.v1.portName) << "both are the MAC address";
            EXPECT_EQ(handle.physicalPortState, HBA_PORTSTATE_ONLINE);
        }
    }
    // A set is sorted and free of duplicates, so this demands exactly these five values among all
    // the boards, in rising order.
    EXPECT_THAT(kinds, ElementsAre(0, 0x6, 0xA, 0x12, 0x80));
}

TEST(PortSummary, AStoppedAdapterIsStillDescribed)
{
    startOn(adapters({"orvela"}));
    // Set only after the start, so the library came up with the adapter still running. The call
    // must then succeed, report the state and still give the model.
    sim::set("board/0", "/temperature/now", 105);
    RM_LOCAL_HBA_HANDLE handle{};
    RM_LOCAL_HBA_INFO_V2 info;
    EXPECT_EQ(RM_GetLocalHBAInfoV2(&handle, &info), 0U);
    EXPECT_EQ(handle.adapterState, 0xEE);
    EXPECT_STREQ(info.v1.model, "TR830");
}

TEST(PortSummary, Failures)
{
    startOn(adapters({"orvela", {{"kind", "orvela"}, {"ports", 1}, {"wwpn", "1000123456000001"}}}));
    RM_LOCAL_HBA_HANDLE handle{.adapterIndex = 9};
    RM_LOCAL_HBA_INFO_V4 newest;
    EXPECT_EQ(RM_GetLocalHBAInfoV4(&handle, &newest), 192U);
    // The failed call still fills the record: the family is 0, and the PCI numbers are 0xFFFF,
    // since 0 would be a valid function or bus.
    EXPECT_EQ(std::tuple(newest.v3.v2.v1.family, newest.v3.pciFunction, newest.pciBus), std::tuple(0U, 0xFFFF, 0xFFFF));

    RM_LOCAL_HBA_INFO info;
    const auto fromHbaApi = [&](uint32_t index, uint32_t present) {
        // The handle is built anew for each call, as the library writes its findings into it.
        handle = {.adapterIndex = index, .present = present};
        return RM_GetLocalAdapterInfo(&handle, &info);
    };
    EXPECT_EQ(fromHbaApi(0, 0), 192U);
    EXPECT_EQ(fromHbaApi(9, 1), 3U);
    EXPECT_EQ(fromHbaApi(2, 1), 190U);
    sim::failCalls({"HBA_GetAdapterPortAttributes"}, {.status = HBA_STATUS_ERROR_BUSY});
    EXPECT_EQ(fromHbaApi(0, 1), 10U);
    EXPECT_TRUE(nothingIsHeld());
}

class DiscoveredPorts : public testing::Test {
protected:
    void SetUp() override
    {
        startOn({{"extends", "san"}, {"adapters", adapters({{{"kind", "orvela"}, {"ports", 1}}})}});
    }
    void TearDown() override { EXPECT_TRUE(nothingIsHeld()); }

    const HBA_NAME array = nameFrom("502a4c0000000a01");
    const HBA_NAME tape = nameFrom("502a4c0000000b01");
    const HBA_NAME guest = nameFrom("2f002a4c00000c01");
};

TEST_F(DiscoveredPorts, VirtualPortsAreLeftOutButNeedRoom)
{
    EXPECT_THAT(discovered(0, 0), ElementsAre(array, tape));
    const auto requests = sim::journal({"HBA_SendCTPassThru"});
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].at("request"), "01000000fc020000011800000000000000020301");

    // Two entries would hold the two ports that end up listed, but the virtual one counts towards
    // the room as well, so the call fails and asks for 3.
    ListRoom<RM_DISCOVERED_PORTS, RM_DISCOVERED_PORT> list{2};
    EXPECT_EQ(RM_GetAllDiscoveredPortsInfo(0, list.get()), 7U);
    EXPECT_EQ(list.get()->count, 3U);
}

TEST_F(DiscoveredPorts, WhatWasNotReadIsNotListed)
{
    // Stale data at index 0 does not cost the array its place in the list. As the CT request fails
    // too, the guest is not recognised as virtual and is listed, with the status telling of the
    // failure.
    sim::failCalls({"HBA_GetDiscoveredPortAttributes", {{"index", 0}}}, {.status = HBA_STATUS_ERROR_STALE_DATA});
    sim::failCalls({"HBA_SendCTPassThru"}, {.status = HBA_STATUS_ERROR_BUSY, .times = 2, .reply = {{"fills", true}}});
    EXPECT_THAT(discovered(0, 10), ElementsAre(array, tape, guest));

    // Unlike stale data, this failure leaves out the port at index 0, and the rest is still
    // listed.
    sim::failCalls({"HBA_GetDiscoveredPortAttributes", {{"index", 0}}});
    EXPECT_THAT(discovered(0, 32), ElementsAre(tape, guest));

    sim::failCalls({"HBA_GetAdapterPortAttributes"});
    EXPECT_THAT(discovered(0, 1), ElementsAre());
    EXPECT_THAT(discovered(1, 190), ElementsAre());
    EXPECT_EQ(RM_GetAllDiscoveredPortsInfo(0, nullptr), 186U);

    shortenBlockingWaits();
    // Held to the end of the test, so the call cannot take the port's lock and lists nothing.
    const PortLock held{portName(0)};
    EXPECT_THAT(discovered(0, 64), ElementsAre());
}

} // namespace
} // namespace rized::test
