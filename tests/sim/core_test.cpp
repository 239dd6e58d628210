// What all other tests rely on: the sandbox, shared state, the journal, faults and holds.
#include "core/daemons.h"
#include "core/encoding.h"
#include "core/host_file.h"
#include "support/files.h"
#include "support/host.h"
#include "support/peer.h"

#include <future>

namespace rized::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Exercises the simulation's own machinery with a made-up library call. probe() opens a sim::Call
// with a name and a board number, by which faults, holds and counts can pick it out, and returns
// the status that a fault may have set. Tests that count calls or share state install a host
// first, so that they start from a known state.
int32_t probe(int board)
{
    const sim::Call call{"Probe", {{"board", board}}};
    return call.status();
}

TEST(Sandbox, HasItsOwnFilesNetworkAndProcesses)
{
    EXPECT_THAT(shell("findmnt -no FSTYPE /"), HasSubstr("overlay"));
    EXPECT_THAT(shell("ip -o link show up"), testing::MatchesRegex("1: lo:[^\n]*\n"));
    EXPECT_EQ(fileText("/proc/1/comm"), "sandbox\n");
}

PEER(ChangesTheState)
{
    EXPECT_EQ(sim::get("notes", "/colour"), "red");
    sim::set("notes", "/colour", "green");
    sim::writeBlob("a/b", 2, hex("0102"));
}

PEER(Fails)
{
    std::_Exit(1);
}

TEST(SimulatedHost, StateIsSharedBetweenProcesses)
{
    sim::installHost("empty");
    sim::set("notes", "/colour", "red");

    EXPECT_TRUE(runPeer("ChangesTheState"));
    EXPECT_EQ(sim::get("notes", "/colour"), "green");
    // The peer wrote 01 02 at offset 2. Reading four bytes from offset 1 shows zeros for the gap
    // before them and for the place past the end.
    EXPECT_EQ(sim::readBlob("a/b", 1, 4), hex("00010200"));
    EXPECT_FALSE(runPeer("Fails"));
}

TEST(SimulatedHost, FailsTheChosenCalls)
{
    sim::installHost("empty");
    // Only matching calls count towards `nth`: of the four on board 1 the second and third fail,
    // and the one on board 0 is passed over.
    sim::failCalls({"Pro*", {{"board", 1}}}, {.status = 7, .nth = 2, .times = 2});

    const std::vector statuses{probe(1), probe(0), probe(1), probe(1), probe(1)};
    EXPECT_THAT(statuses, ElementsAre(0, 0, 7, 7, 0));
    EXPECT_EQ(sim::countCalls({"Probe"}), 5U);
    EXPECT_EQ(sim::countCalls({"", {{"failed", true}}}), 2U);
}

TEST(SimulatedHost, HoldsOneCallWhileOthersGoOn)
{
    sim::installHost("empty");
    sim::Hold hold{{"Probe", {{"board", 1}}}};
    auto held = std::async(std::launch::async, probe, 1);
    // Without this wait, the next probe could run before the first one is held.
    ASSERT_TRUE(hold.reached());

    probe(0);
    // A held call is not counted until it finishes.
    EXPECT_EQ(sim::countCalls(), 1U);
    hold.release();
    held.get();
    EXPECT_EQ(sim::countCalls(), 2U);
}

TEST(SimulatedHost, DaemonsAreChildrenOfProcessOne)
{
    const pid_t daemon = sim::startDaemon("quna2d");
    EXPECT_THAT(fileText(sim::format("/proc/%d/status", daemon)), HasSubstr("PPid:\t1\n"));
    sim::stopDaemon("quna2d");
    // The empty text shows that the process is gone, not just signalled, when stopDaemon()
    // returns.
    EXPECT_EQ(fileText(sim::format("/proc/%d/status", daemon)), "");
}

TEST(SimulatedHost, AnUnknownHostNamesTheKnownOnes)
{
    EXPECT_THAT([] { sim::describeHost("nowhere"); }, testing::ThrowsMessage<std::runtime_error>(HasSubstr("empty")));
}

} // namespace
} // namespace rized::test
