// Link events, from real veth interfaces in the test's own network namespace and from plain netlink bytes.
#include "base/process.h"
#include "cnaconfig/link_events/device_list.h"
#include "cnaconfig/link_events/listener.h"
#include "support/clock.h"
#include "support/host.h"
#include "support/tree.h"

#include <rized/rized.h>

#include <atomic>
#include <mutex>

namespace rized::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Events travel through heard: record() appends them in the library's callback and nextEvent()
// takes them from the front, so a test sees them in order of arrival. The list outlives a test and
// is not emptied between tests, so an event left behind would be the first one the next test gets.
std::mutex heardLock;
std::vector<CNA_PORT_EventInfo> heard;

void record(CNA_PORT_EventInfo event)
{
    // Keeps the next event from coming too soon.
    advanceClock(2s);
    // The clock has moved on before the event can be seen. A test that takes it and at once
    // changes a link again is therefore already past the one-second limit.
    const std::scoped_lock lock{heardLock};
    heard.push_back(event);
}

// Runs "ip link" with the given words, so {"set", "cable0", "up"} becomes "ip link set cable0 up".
// A failed ASSERT leaves this helper only; the calling test goes on.
void ip(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"ip", "link"});
    const auto result = runProgram(arguments);
    ASSERT_TRUE(result && result->exitStatus == 0);
}

// Two NIC functions, each on a veth interface whose link is down until its cable is plugged in.
class LinkEvents : public testing::Test {
protected:
    LinkEvents()
    {
        startOn({{"adapters", adapters({"nerith"})}, {"daemons", {"quna2d"}}});
        for (const size_t index : {0U, 1U}) {
            const std::string number = std::to_string(index);
            const std::string nic = kController + "/NICPhysicalHBA" + number;
            // The nic end is brought up at once while its peer stays down, so it has no carrier.
            // That agrees with the "Down" written to the tree, and raising the cable end later is
            // what gives the link.
            ip({"add", "nic" + number, "up", "type", "veth", "peer", "name", "cable" + number});
            fillTree(nic, {{"IfName", "nic" + number}, {"LogicalLinkStatus", "Down"}});
            ports.at(index) = functionName(nic);
        }
    }

    // A failed registration still returns, with handle 0, which the library refuses to unregister.
    static uint64_t listenTo(HBA_NAME port, RM_PORT_EVENT_CALLBACK callback = record)
    {
        uint64_t handle = 0;
        EXPECT_EQ(LRM_RegisterForAdapterPortEvents(callback, port, nullptr, &handle), 0U);
        return handle;
    }

    static CNA_PORT_EventInfo nextEvent()
    {
        CNA_PORT_EventInfo event{};
        // The lock is held for one try at a time, so record() can append between tries. If no
        // event comes, the test fails and gets the zeroed event.
        EXPECT_TRUE(eventually([&] {
            const std::scoped_lock lock{heardLock};
            if (heard.empty())
                return false;
            event = heard.front();
            heard.erase(heard.begin());
            return true;
        }));
        return event;
    }

    std::array<HBA_NAME, 2> ports{};
};

TEST_F(LinkEvents, EachChangeReachesTheCallbackOnce)
{
    const uint64_t handle = listenTo(ports[0]);
    // Nobody listens to the second port. Were its change reported, it would be first in the list
    // and the port check below would fail.
    ip({"set", "cable1", "up"});
    ip({"set", "cable0", "up"});
    CNA_PORT_EventInfo event = nextEvent();
    EXPECT_EQ(event.port, ports[0]);
    EXPECT_EQ(event.event, 1U);
    EXPECT_STREQ(event.text, "Port Connected");

    // A new MTU changes the interface but not its link state. A repeated "connected" event would
    // be taken by the next nextEvent() in place of the expected 2.
    ip({"set", "nic0", "mtu", "1400"});
    ip({"set", "nic0", "down"});
    event = nextEvent();
    EXPECT_EQ(event.event, 2U);
    EXPECT_STREQ(event.text, "Port Disconnected");
    EXPECT_EQ(LRM_UnRegisterForAdapterPortEvents(handle), 0U);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(LinkEvents, TheOldestHandleEndsAllRegistrations)
{
    uint64_t handle = 0;
    EXPECT_EQ(LRM_UnRegisterForAdapterPortEvents(0), 1U);
    EXPECT_EQ(LRM_RegisterForAdapterPortEvents(nullptr, ports[0], nullptr, &handle), 441U);
    const uint64_t oldest = listenTo(ports[0]);
    // A port takes one registration at a time, hence 440 here; the second port is still free.
    EXPECT_EQ(LRM_RegisterForAdapterPortEvents(record, ports[0], nullptr, &handle), 440U);

    const uint64_t second = listenTo(ports[1]);
    EXPECT_EQ(LRM_UnRegisterForAdapterPortEvents(second), 0U);
    const uint64_t third = listenTo(ports[1]);
    // The port is registered again, but under a new handle, so the ended one stays invalid.
    EXPECT_EQ(LRM_UnRegisterForAdapterPortEvents(second), 1U);
    EXPECT_EQ(LRM_UnRegisterForAdapterPortEvents(oldest), 0U);
    // Ending the oldest handle has already ended this one, though it was never unregistered
    // itself.
    EXPECT_EQ(LRM_UnRegisterForAdapterPortEvents(third), 1U);
}

// The first listener starts with the link up in the tree, the second with it down. If the old "up"
// were remembered, plugging in the cable would be no change and no event would come.
TEST_F(LinkEvents, ANewListenerForgetsTheOldLinkStates)
{
    setTreeValue(kNic + "/LogicalLinkStatus", "Up");
    EXPECT_EQ(LRM_UnRegisterForAdapterPortEvents(listenTo(ports[0])), 0U);
    setTreeValue(kNic + "/LogicalLinkStatus", "Down");
    listenTo(ports[0]);
    ip({"set", "cable0", "up"});
    EXPECT_EQ(nextEvent().event, 1U);
}

TEST_F(LinkEvents, ACallbackCanEndAnyRegistrationButTheOldest)
{
    // Static, because a lambda passed as a plain function pointer cannot capture; atomic, because
    // the callback need not run on the test's thread.
    static std::array<std::atomic<uint64_t>, 2> handles;
    handles[0] = listenTo(ports[0]);
    handles[1] = listenTo(ports[1], [](CNA_PORT_EventInfo event) {
        EXPECT_EQ(LRM_UnRegisterForAdapterPortEvents(handles[0]), 1U);
        EXPECT_EQ(LRM_UnRegisterForAdapterPortEvents(handles[1]), 0U);
        // Recorded last, so both unregister calls are over once the test sees the event.
        record(event);
    });
    ip({"set", "cable1", "up"});
    EXPECT_EQ(nextEvent().port, ports[1]);
    // An event for the first port shows that the refused call in the callback left its
    // registration working.
    ip({"set", "cable0", "up"});
    EXPECT_EQ(nextEvent().port, ports[0]);
}

// The first event passes even at time zero. The one at 999 ms is refused and does not restart the
// second, or 1000 ms would be too soon as well; the accepted one at 1000 ms does, so 1500 ms is
// only 500 ms later.
TEST(LinkEventRate, OneEventASecond)
{
    CDevList devices;
    const clock::Instant start{};
    EXPECT_FALSE(devices.IsThisEventInLessThanSec(start));
    EXPECT_TRUE(devices.IsThisEventInLessThanSec(start + 999ms));
    EXPECT_FALSE(devices.IsThisEventInLessThanSec(start + 1000ms));
    EXPECT_TRUE(devices.IsThisEventInLessThanSec(start + 1500ms));
}

// A link message as the kernel lays it out, 48 bytes without padding: a 16-byte header, 16 bytes
// about the interface, then two 8-byte attributes. The default flags hold carrier (0x10000) and
// running (0x40).
struct Message {
    uint32_t length = 48;
    uint16_t type = 16;
    uint16_t flags = 0;
    uint32_t sequenceSenderFamilyIndex[4] = {};
    uint32_t linkFlags = 0x10040;
    uint32_t changed = 0;
    // Five bytes long but padded to eight, so the walk has to round up to find the name after it.
    uint16_t otherAttribute[4] = {5, 16, 6, 0};
    // Counts its own 4-byte header and the four letters; the name has no closing zero.
    uint16_t nameLength = 8;
    uint16_t nameType = 3;
    char name[4] = {'e', 't', 'h', '0'};
};

std::vector<std::string> decode(const std::vector<Message>& messages)
{
    Bytes received;
    for (const Message& message : messages) {
        // A shortened message gives just the bytes it claims, so with 28 the next one follows
        // directly. One that claims 97 still gives 48.
        const ByteView bytes = bytesOf(message).first(std::min<size_t>(message.length, sizeof message));
        received.insert(received.end(), bytes.begin(), bytes.end());
    }
    std::vector<std::string> links;
    _handleAlert(received, [&](const std::string& name, bool up) { links.push_back(name + (up ? " up" : " down")); });
    return links;
}

TEST(LinkMessages, UpNeedsCarrierAndRunningWithoutLoopback)
{
    EXPECT_THAT(decode({{}, {.linkFlags = 0x10000}, {.type = 17, .linkFlags = 0x40}, {.linkFlags = 0x10048}}),
                ElementsAre("eth0 up", "eth0 down", "eth0 down", "eth0 down"));
}

TEST(LinkMessages, OddOnesAreSkippedOrEndTheWalk)
{
    // 28 bytes are too few for the header and the interface part, yet the length still leads to
    // the next message, which is decoded.
    for (const Message& skipped : {Message{.type = 2}, Message{.type = 3}, Message{.length = 28}})
        EXPECT_THAT(decode({skipped, {}}), ElementsAre("eth0 up"));
    // Two messages make 96 bytes, so 97 runs past the end, and 12 is less than a header. The good
    // message after each is never reached.
    for (const Message& last : {Message{.flags = 2}, Message{.type = 20}, Message{.length = 97}, Message{.length = 12}})
        EXPECT_THAT(decode({last, {}}), IsEmpty());
    // The name attribute starts at byte 40 with 8 bytes left, so 9 does not fit, and 0 is shorter
    // than its own header. The link is still reported, with an empty name.
    EXPECT_THAT(decode({{.nameLength = 9}, {.nameLength = 0}}), ElementsAre(" up", " up"));
}

} // namespace
} // namespace rized::test
