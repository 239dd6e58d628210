// Queueing, polling and cancelling tests, and what each kind does to the adapter.
#include "diag/tests.h"
#include "frame/port_lock.h"
#include "platform/mailbox_codes.h"
#include "support/clock.h"
#include "support/host.h"
#include "support/peer.h"
#include "support/tree.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

const HBA_NAME kArray = nameFrom("502a4c0000000a01");
// As a cycle count this outlasts a test run, so such a diagnostic ends by being cancelled or by
// the library's unloading.
constexpr uint32_t kForEver = 0xFFFFFFFF;

void startWith(const Json& adapter)
{
    startOn({{"extends", "san"}, {"adapters", adapters({adapter})}, {"daemons", {"quna2d"}}});
}

rm_diag_results peek(HBA_NAME port, uint32_t handle)
{
    // The status is dropped on purpose, since a waiting or running test answers 60 and still fills
    // in its results. If nothing is filled in, the state reads as 0.
    rm_diag_results results{};
    LRM_DiagGetResults(port, handle, &results);
    return results;
}

rm_diag_results finish(HBA_NAME port, uint32_t handle)
{
    // Relies on the numeric order of the states: CANCELED is 5 and COMPLETE is 6, so one
    // comparison covers both endings, and CANCELING must stay below them.
    EXPECT_TRUE(eventually([&] { return peek(port, handle).DiagState >= RM_DIAG_STATE_CANCELED; }));
    return peek(port, handle);
}

// DiagStatus, ComplCycles and CycleErrors.
using Tally = std::tuple<uint32_t, uint32_t, uint32_t>;

// Takes a callable that accepts a port and a place for the handle, so calls with more arguments
// are wrapped in lambdas. A refusal to queue must be recorded as a failure here, because the empty
// tally returned then equals that of a good self test, {0, 0, 0}.
template <typename Queue>
Tally run(Queue queue, HBA_NAME port = portName(0))
{
    uint32_t handle = 0;
    if (const RM_STATUS status = queue(port, &handle)) {
        ADD_FAILURE() << "not queued: " << status;
        return {};
    }
    const rm_diag_results results = finish(port, handle);
    return {results.DiagStatus, results.ComplCycles, results.CycleErrors};
}

uint32_t queueEndlessLoopback(HBA_NAME port)
{
    uint32_t handle = 0;
    EXPECT_EQ(LRM_DiagLoopBackTestV2(port, 1, kForEver, 0, &handle, 1, nullptr), 0U);
    return handle;
}

struct Script {
    const char* why;
    sim::Match calls;
    sim::Fault fault;
    Tally tally;
};

template <typename Queue>
void runScripts(std::initializer_list<Script> scripts, Queue queue)
{
    for (const Script& script : scripts) {
        // Faults left from the row before, which may not have been used up, would otherwise strike
        // this one. The journal is not emptied, so later counts cover the whole series of scripts.
        sim::clearFaults();
        sim::failCalls(script.calls, script.fault);
        EXPECT_EQ(run(queue), script.tally) << script.why;
        // Checked after failures as well as successes: however a test ends, it must give back what
        // it holds and take the adapter out of loopback.
        EXPECT_TRUE(nothingIsHeld()) << script.why;
        EXPECT_EQ(sim::get("board/0", "/link/loopback"), nullptr) << script.why;
    }
}

TEST(AdapterTests, SelfTest)
{
    startWith("dravik");
    // Matches the restart by its mailbox command. Three busy replies are borne and the fourth
    // gives up with status 1, so the two busy rows stand on either side of the retry limit.
    const sim::Match restart{"", {{"command", MBX_RESTART}}};
    runScripts({{"good", {"none"}, {}, {0, 0, 0}},
                {"busy, then good", restart, {.times = 3, .reply = {{"mailboxStatus", 253}}}, {0, 0, 0}},
                {"busy throughout", restart, {.times = 4, .reply = {{"mailboxStatus", 253}}}, {1, 0, 0}},
                {"never off line", {"NQD_SetDumpEnv"}, {.status = 1}, {1, 0, 0}}},
               LRM_DiagRunPOST);
    EXPECT_EQ(sim::countCalls({"NQD_ResetAdapter"}), 4U);

    // Status 3 is the adapter reporting heat, which becomes DiagStatus 11. The reset count covers
    // the whole test, so it must still be the 4 left by the scripts.
    sim::failCalls(restart, {.status = 3});
    EXPECT_EQ(run(LRM_DiagRunPOST), Tally(11, 0, 0));
    EXPECT_EQ(sim::countCalls({"NQD_ResetAdapter"}), 4U) << "a hot adapter is not reset";
}

TEST(AdapterTests, Loopback)
{
    startWith("orvela");
    // The 0 after the cycle count lets the test go on after an error, which is why a failed
    // transmission still ends with five cycles. The call further down passes 1 and stops at its
    // first error.
    const auto fiveCycles = [](HBA_NAME port, uint32_t* handle) {
        return LRM_DiagLoopBackTestV2(port, 0, 5, 0, handle, 0, "abc");
    };
    const sim::Match send{"NQD_RunLoopbackTest"};
    // Three busy answers are absorbed within a cycle; a fourth makes that cycle an error, and the
    // other cycles still run. Losing the link ends the test at once: two good cycles and the
    // failed third give {2, 3, 1}. Two failed configurations lead to a reset and status 1, and a
    // third failure gives 4, with no cycle run in either case.
    runScripts({{"good", {"none"}, {}, {0, 5, 0}},
                {"slow to get ready", send, {.status = 1, .times = 2}, {0, 5, 0}},
                {"busy three times", send, {.status = 9, .times = 3}, {0, 5, 0}},
                {"busy four times", send, {.status = 9, .times = 4}, {17, 5, 1}},
                {"a transmit error", send, {.status = 6, .nth = 2}, {5, 5, 1}},
                {"the link goes", send, {.status = 2, .nth = 3}, {2, 3, 1}},
                {"configured at the second try", {"NQD_ConfigLoopback"}, {.status = 1}, {0, 5, 0}},
                {"configured only after a reset", {"NQD_ConfigLoopback"}, {.status = 2, .times = 2}, {1, 0, 0}},
                {"never configured", {"NQD_ConfigLoopback"}, {.status = 2, .times = 3}, {4, 0, 0}}},
               fiveCycles);
    // The caller's "abc" is 61 62 63 in hexadecimal and is repeated to fill the data, here four
    // times over the twelve bytes that the journal shows.
    EXPECT_EQ(sim::journal(send).at(0).at("start"), "616263616263616263616263");
    EXPECT_EQ(sim::journal({"NQD_ConfigLoopback"}).at(0).at("mode"), 2);

    sim::set("board/0", "/link/corruptAt", 100);
    uint32_t handle = 0;
    ASSERT_EQ(LRM_DiagLoopBackTest(portName(0), 0, 5, 1, &handle), 0U);
    const rm_diag_results results = finish(portName(0), handle);
    EXPECT_EQ(std::tuple(results.DiagTest, results.DiagStatus, results.ComplCycles, results.RecvErrors),
              std::tuple(2, 6, 1, 1));
}

TEST(AdapterTests, Echo)
{
    startWith("orvela");
    const auto echo = [](HBA_NAME target) {
        return [target](HBA_NAME port, uint32_t* handle) { return LRM_DiagEchoTest(port, target, 4, 0, handle); };
    };
    // A single failed send is counted but leaves the status good, hence {0, 4, 1}. A second one in
    // a row ends the test after two cycles, although four were asked for.
    runScripts({{"good", {"none"}, {}, {0, 4, 0}},
                {"one failure is forgiven", {"NQD_SendELSCmd"}, {.status = 7}, {0, 4, 1}},
                {"two are not", {"NQD_SendELSCmd"}, {.status = 7, .times = 2}, {9, 2, 2}}},
               echo(kArray));
    EXPECT_EQ(run(echo(kUnknownPort)), Tally(10, 1, 1));

    // Altered data ends the test in its first cycle with status 24 and is not counted among the
    // cycle errors. The setting stays in force below, where the rejections decide the outcome
    // instead.
    sim::set("board/0", "/link/corruptAt", 103);
    EXPECT_EQ(run(echo(kArray)), Tally(24, 1, 0));
    // This rejection counts as an error in each of the four cycles without ending the test, unlike
    // two failed sends. The reason code set next, 0x0b, ends it at the first cycle.
    sim::set("host", "/fabrics/main/ports/0/echoReject", 0x09);
    EXPECT_EQ(run(echo(kArray)), Tally(9, 4, 4));
    sim::set("host", "/fabrics/main/ports/0/echoReject", 0x0b);
    EXPECT_EQ(run(echo(kArray)), Tally(8, 1, 1));
}

TEST(AdapterTests, PciLoopback)
{
    startWith("orvela");
    const sim::Match copy{"", {{"command", MBX_PCI_LOOPBACK}}};
    // A time-out is an error of one cycle and the remaining ones still run. Heat at the second
    // command ends the test with one completed cycle, and the interrupted cycle counts neither as
    // completed nor as an error.
    runScripts({{"good", {"none"}, {}, {0, 3, 0}},
                {"a time-out", copy, {.reply = {{"mailboxStatus", 254}}}, {4, 3, 1}},
                {"too hot", copy, {.status = 3, .nth = 2}, {11, 1, 0}}},
               [](HBA_NAME port, uint32_t* handle) { return LRM_DiagPciLoopBackTest(port, 3, 0, handle); });
}

TEST(AdapterTests, AConvergedFunctionRunsItsOwnKinds)
{
    startWith("nerith");
    const auto loopback = [](RM_DIAG_LB_TYPE kind) {
        return [kind](HBA_NAME port, uint32_t* handle) {
            return LRM_DiagLoopBackTestV3(port, kind, 2, 0, handle, 0, nullptr);
        };
    };
    EXPECT_EQ(run(loopback(RM_DIAG_LB_MAC), functionName(kNic)), Tally(0, 2, 0));
    EXPECT_EQ(run(loopback(RM_DIAG_LB_DDR_DMA), functionName(kNic)), Tally(0, 2, 0));
    // A kind that the function does not know is accepted into the queue and fails when it runs,
    // with status 20 and no cycles.
    EXPECT_EQ(run(loopback(7), functionName(kNic)), Tally(20, 0, 0));
    EXPECT_EQ(sim::countCalls({"NQD_ConfigLoopback"}), 0U);

    uint32_t handle = 0;
    EXPECT_EQ(LRM_DiagMDIOSelfTest(functionName(kNic), &handle), 251U) << "the port has an SFP cage";
}

TEST(AdapterTests, Gates)
{
    // An adapter has two ports here, so portName(2) is on the target-mode adapter and portName(4)
    // on the one with the changed driver features.
    startOn(adapters({"orvela", "target-mode", {{"kind", "orvela"}, {"driver", {{"features", "0x460"}}}}}));
    uint32_t handle = 0;
    EXPECT_EQ(LRM_DiagRunPOST(portName(2), &handle), 9U);
    EXPECT_EQ(LRM_DiagEchoTest(portName(2), kArray, 1, 0, &handle), 9U);
    EXPECT_EQ(LRM_DiagLoopBackTestV3(portName(0), RM_DIAG_LB_MAC, 1, 0, &handle, 0, nullptr), 251U);
    EXPECT_EQ(LRM_DiagPciLoopBackTest(portName(4), 1, 0, &handle), 63U);
    EXPECT_EQ(LRM_DiagRunPOST(kUnknownPort, &handle), 190U);

    ASSERT_EQ(LRM_DiagPciLoopBackTest(portName(0), 1, 0, &handle), 0U);
    EXPECT_EQ(handle, 0x00010000U);
    rm_diag_results results{};
    // A handle is good just for the port that queued it. For another port, asking for results
    // gives 61 and cancelling gives 3.
    EXPECT_EQ(LRM_DiagGetResults(portName(1), handle, &results), 61U);
    EXPECT_EQ(LRM_DiagGetResults(portName(0), handle + 40, &results), 61U);
    EXPECT_EQ(LRM_DiagCancelDiagnostic(portName(1), handle), 3U);
}

TEST(AdapterTests, WaitForTheSemaphoreInThirtyTwoSlots)
{
    startWith("orvela");
    shortenBlockingWaits();
    const HBA_NAME port = portName(0);
    // While this lock is held the queued tests cannot start, so the thirty-two slots fill up and
    // the next request gets 63.
    PortLock busy{port};

    std::array<uint32_t, 32> handles{};
    for (uint32_t& handle : handles)
        ASSERT_EQ(LRM_DiagPciLoopBackTest(port, 1, 0, &handle), 0U);
    uint32_t another = 0;
    EXPECT_EQ(LRM_DiagPciLoopBackTest(port, 7, 0, &another), 63U);
    rm_diag_results results{};
    EXPECT_EQ(LRM_DiagGetResults(port, handles[0], &results), 60U);
    EXPECT_EQ(std::tuple(results.DiagTest, results.DiagState, results.NumCycles), std::tuple(3, 1, 1));

    // A test that has not started is cancelled on the spot, without passing through CANCELING, and
    // its slot is free for the next request, which gets the same handle.
    EXPECT_EQ(LRM_DiagCancelDiagnostic(port, handles[5]), 0U);
    EXPECT_EQ(peek(port, handles[5]).DiagState, RM_DIAG_STATE_CANCELED);
    EXPECT_EQ(LRM_DiagPciLoopBackTest(port, 7, 0, &another), 0U);
    EXPECT_EQ(another, handles[5]);

    busy.release();
    EXPECT_EQ(finish(port, another).ComplCycles, 7U);
    // Thirty-one tests of one cycle and one of seven; the cancelled test sent nothing. Waiting for
    // the newest test is enough because it runs after the older ones, even though its slot lies
    // among theirs.
    EXPECT_EQ(sim::countCalls({"", {{"command", MBX_PCI_LOOPBACK}}}), 31U + 7);
}

TEST(AdapterTests, ACancelReachesATestThatHasOnlyJustBeenTaken)
{
    startWith("orvela");
    // Stops the test while it configures the loopback, before its first cycle. It then already has
    // the port, so reading the registers gives 60, and a cancel can do no more than mark it
    // CANCELING until the hold is released.
    sim::Hold hold{{"NQD_ConfigLoopback"}};
    const uint32_t handle = queueEndlessLoopback(portName(0));
    ASSERT_TRUE(hold.reached());

    RM_PCI_REGISTERS registers{};
    EXPECT_EQ(LRM_DiagReadPCIRegisters(portName(0), &registers), 60U);
    EXPECT_EQ(LRM_DiagCancelDiagnostic(portName(0), handle), 0U);
    EXPECT_EQ(peek(portName(0), handle).DiagState, RM_DIAG_STATE_CANCELING);
    hold.release();

    const rm_diag_results results = finish(portName(0), handle);
    EXPECT_EQ(std::pair(results.DiagState, results.ComplCycles), std::pair(5U, 0U));
    EXPECT_EQ(LRM_DiagReadPCIRegisters(portName(0), &registers), 0U);
}

TEST(AdapterTests, ADownloadCannotBeCancelledAndReportsItsStatus)
{
    startWith("orvela");
    sleepInFull();
    uint32_t handle = 0;
    ASSERT_EQ(_IntDiagDownloadFW(portName(0), "/no/such.all", 0, handle), 0U);
    // A test still in the queue could be cancelled, so the download must have left it first.
    ASSERT_TRUE(eventually([&] { return peek(portName(0), handle).DiagState != RM_DIAG_STATE_QUEUED; }));
    const RM_STATUS cancel = LRM_DiagCancelDiagnostic(portName(0), handle);
    // The file does not exist, so the download may be over before the cancel arrives. Either the
    // cancel is refused with 1 or the test is found complete.
    EXPECT_TRUE(cancel == 1 || peek(portName(0), handle).DiagState == RM_DIAG_STATE_COMPLETE);

    const rm_diag_results results = finish(portName(0), handle);
    // The download's own failure goes into AddlErrInfo as 1, while the state is complete and
    // DiagStatus stays 0.
    EXPECT_EQ(std::tuple(results.DiagState, results.DiagStatus, results.AddlErrInfo), std::tuple(6, 0, 1));
}

TEST(AdapterTests, EightPortsRunAtOnceAndTheNinthWaits)
{
    startWith({{"kind", "orvela"}, {"count", 5}});
    // Nine endless tests would keep adding their calls to the journal.
    sim::keepJournal(false);
    std::vector<std::pair<HBA_NAME, uint32_t>> tests;
    for (uint32_t board = 0; board < 9; ++board)
        tests.emplace_back(portName(board), queueEndlessLoopback(portName(board)));
    const auto isRunning = [](const auto& test) { return peek(test.first, test.second).ComplCycles > 0; };

    ASSERT_TRUE(eventually([&] { return std::ranges::count_if(tests, isRunning) == 8; }));
    const auto first = *std::ranges::find_if(tests, isRunning);
    EXPECT_EQ(LRM_DiagCancelDiagnostic(first.first, first.second), 0U);
    // Includes the cancelled test, so this also needs its cycle count to outlive the cancel. The
    // ninth port can get its first cycle because a place has come free.
    EXPECT_TRUE(eventually([&] { return std::ranges::all_of(tests, isRunning); }));

    for (const auto& [port, handle] : tests) {
        // The first test is cancelled for the second time here, and that must answer 0 too.
        EXPECT_EQ(LRM_DiagCancelDiagnostic(port, handle), 0U);
        EXPECT_EQ(finish(port, handle).DiagState, RM_DIAG_STATE_CANCELED);
    }
    EXPECT_TRUE(nothingIsHeld());
}

PEER(UnloadsDuringATest)
{
    startLibrary();
    // One test runs and the second waits behind it on the same port. The peer cancels neither, so
    // unloading the library has to end both.
    const uint32_t handle = queueEndlessLoopback(portName(0));
    queueEndlessLoopback(portName(0));
    EXPECT_TRUE(eventually([&] { return peek(portName(0), handle).ComplCycles > 0; }));
}

TEST(AdapterTests, UnloadingEndsThemAndFreesThePort)
{
    sim::installHost(adapters({"orvela"}));
    EXPECT_TRUE(runPeer("UnloadsDuringATest"));
    // One call, for the test that was running; the waiting one never entered loopback and has
    // nothing to undo.
    EXPECT_EQ(sim::countCalls({"NQD_EndLoopback"}), 1U);
    EXPECT_TRUE(nothingIsHeld());
}

} // namespace
} // namespace rized::test
