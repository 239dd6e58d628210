// The tests of converged ports: what they ask of the adapter, and what they make of its counters.
#include "base/text.h"
#include "model/cna/test_runners.h"
#include "model/live_results.h"
#include "questions.h"

#include <future>

namespace rized::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

// Runs the loopback, self and cable tests of a converged port against a simulated controller and
// checks both sides: the actions sent to the tree, and the results made from its counters. Each
// test starts on a fresh adapter with 10GBase-T ports. The loopback helper clears the journal and
// the results first, so that treeChanges and outcome describe that call alone. Tests that cancel a
// run hold it inside an action, change the shared record and then release it.
class ConvergedTests : public testing::Test {
protected:
    void SetUp() override { startOn(adapters({withTree("nerith", {{"baseT", true}})})); }

    // Uses the second NIC function, which is why the network actions carry the numbers 1,1. A
    // nonzero stop ends the test at the first run that fails.
    RM_STATUS loopback(uint32_t test, uint32_t cycles, uint32_t stop = 0, std::string_view pattern = "cafe")
    {
        sim::clearJournal();
        results = {.DiagState = 1, .NumCycles = cycles};
        // Eight pattern characters and the terminator fill the room exactly.
        std::array<char, 9> room{};
        copyText(room, pattern);
        return TvnCNALoopback(kNic1, test, cycles, stop, 0, room.data(), &results);
    }

    // Completed cycles, status, and the four error counts.
    std::array<uint32_t, 6> outcome() const
    {
        return {results.ComplCycles, results.DiagStatus, results.CycleErrors,
                results.XmitErrors,  results.RecvErrors, results.DataMiscompares};
    }

    rm_diag_results results{};
    const std::string diagnostics = kController + "/Diagnostics";
};

TEST_F(ConvergedTests, LoopbacksAskForTheirModeSizeAndPattern)
{
    // Patterns of one or two characters are repeated to eight, so A becomes AAAAAAAA. ABC further
    // down is sent as it is, and an empty pattern becomes 12345678.
    EXPECT_EQ(loopback(8, 10, 0, "A"), 0U);
    EXPECT_THAT(treeChanges(), ElementsAre("HostToDDRDMATest(AAAAAAAA,4096,10)"));
    // Network tests enter loopback mode first and leave it afterwards; the memory test above needs
    // neither step.
    EXPECT_EQ(loopback(9, 10, 0, "AB"), 0U);
    EXPECT_THAT(treeChanges(),
                ElementsAre("EnterLoopBackMode(1,1,MacLoopBack)",
                            "NetworkLoopBackTest(ABABABAB,4056,10,1,1,MacLoopBack)", "ExitLoopBackMode(1,1)"));
    // For this test 2500 cycles still go out as one run. Element 1 is the test itself, between
    // entering and leaving the mode.
    EXPECT_EQ(loopback(10, 2500, 0, ""), 0U);
    EXPECT_EQ(treeChanges().at(1), "NetworkLoopBackTest(12345678,8192,2500,1,1,PhyLoopBack)");
    EXPECT_EQ(loopback(11, 10, 0, "ABC"), 0U);
    EXPECT_EQ(treeChanges().at(1), "NetworkLoopBackTest(ABC,8192,10,1,1,OnePortLoopBack)");

    // An unknown test number is refused before anything is sent to the adapter, but it still
    // leaves status 20 and one cycle error in the results.
    EXPECT_EQ(loopback(12, 10), 1U);
    EXPECT_THAT(outcome(), ElementsAre(0, 20, 1, 0, 0, 0));
    EXPECT_THAT(treeChanges(), IsEmpty());
    EXPECT_EQ(loopback(8, 0), 1U);
    EXPECT_EQ(TvnCNALoopback(kNic0, 8, 1, 0, 0, nullptr, &results), 1U);
    EXPECT_EQ(TvnCNAMDIOSelfTest(kUnknownPort, &results), 2U);
}

TEST_F(ConvergedTests, LoopbacksAddEachRunsCountsOnce)
{
    // The tree shows these same counters after every run, so the totals tell how often they were
    // added.
    fillTree(
        diagnostics,
        {{"TotalErrorCycles", "3"}, {"SendErrorCount", "1"}, {"ReceiveErrorCount", "2"}, {"DataMiscompareCount", "5"}});
    EXPECT_EQ(loopback(8, 1200), 1U);
    // The 1200 cycles are split into two runs of 500 to 509 and one with the rest. Three runs
    // times the counters 3, 1, 2 and 5 give 9, 3, 6 and 15.
    const auto fullRun = MatchesRegex(R"(HostToDDRDMATest\(cafe,4096,50[0-9]\))");
    EXPECT_THAT(treeChanges(), ElementsAre(fullRun, fullRun, testing::_));
    EXPECT_THAT(outcome(), ElementsAre(1200, 6, 9, 3, 6, 15));
    EXPECT_EQ(std::pair(results.NumCycles, results.DiagState), std::pair(1200U, 2U));
}

TEST_F(ConvergedTests, ARunWhoseCountersShowErrorsFails)
{
    const std::tuple<const char*, uint32_t> cases[] = {
        {"TotalErrorCycles", 1}, {"SendErrorCount", 5}, {"ReceiveErrorCount", 6}, {"DataMiscompareCount", 6}};
    for (const auto& [counter, status] : cases) {
        // All counters go back to zero first, because a value set in the previous round would
        // decide the status again.
        fillTree(diagnostics, {{"TotalErrorCycles", "0"},
                               {"SendErrorCount", "0"},
                               {"ReceiveErrorCount", "0"},
                               {"DataMiscompareCount", "0"}});
        setTreeValue(diagnostics + "/" + counter, "1");
        // Each run itself succeeds and the counter alone makes it fail. Of the three runs that
        // 1200 cycles would take, one is made, which leaves three actions.
        EXPECT_EQ(loopback(9, 1200, 1), 1U) << counter;
        EXPECT_EQ(results.DiagStatus, status) << counter;
        EXPECT_EQ(treeChanges().size(), 3U) << counter; // stopped after the first run
    }
}

TEST_F(ConvergedTests, LoopbacksReportTheLastRunAndLeaveLoopbackMode)
{
    // The first of two runs is refused and the second succeeds. The result is that of the last
    // run, while the refused cycles, at least 500, are still counted as errors.
    refuseAction("NetworkLoopBackTest", 1);
    EXPECT_EQ(loopback(9, 1000), 0U);
    EXPECT_EQ(results.DiagStatus, 0U);
    EXPECT_EQ(results.ComplCycles + results.CycleErrors, 1000U);
    EXPECT_GE(results.CycleErrors, 500U);

    for (const char* action : {"EnterLoopBackMode", "NetworkLoopBackTest", "ExitLoopBackMode"}) {
        refuseAction(action, 1);
        EXPECT_EQ(loopback(9, 1000, 1), 1U) << action;
        EXPECT_THAT(outcome(), ElementsAre(0, 1, 1, 0, 0, 0));
        // Loopback mode is left whichever step failed, even when entering it was refused.
        EXPECT_THAT(treeChanges().back(), StartsWith("ExitLoopBackMode"));
    }

    // A run that fails while its counters are read is classed by those that were.
    fillTree(diagnostics, {{"SendErrorCount", "4"}, {"DataMiscompareCount", false}});
    // The miscompare counter cannot be read, so the run fails. The send errors read before it
    // still count, and they set the status to 5.
    EXPECT_EQ(loopback(8, 10, 1), 1U);
    EXPECT_THAT(outcome(), ElementsAre(0, 5, 1, 4, 0, 0));
    // Once receive errors can be read as well, they outrank the send errors: the status changes to
    // 6.
    setTreeValue(diagnostics + "/ReceiveErrorCount", "2");
    EXPECT_EQ(loopback(8, 10, 1), 1U);
    EXPECT_THAT(outcome(), ElementsAre(0, 6, 1, 4, 2, 0));
}

TEST_F(ConvergedTests, AnInfiniteLoopbackEndsWithTheRunInWhichItIsCancelled)
{
    std::array<char, 9> pattern{};
    const auto runForEver = [&] { return TvnCNALoopback(kNic0, 10, 1, 0, 1, pattern.data(), &results); };
    // Holds the sixth run of the test, so the cancel arrives while a run is under way.
    sim::Hold hold{{"QUNA_do_action", {{"name", "NetworkLoopBackTest"}}}, 6};
    auto test = std::async(std::launch::async, runForEver);
    ASSERT_TRUE(hold.reached());
    // The record is written through LiveResults because the test thread is still using it.
    LiveResults{results}[&rm_diag_results::DiagState] = RM_DIAG_STATE_CANCELING;
    hold.release();
    EXPECT_EQ(test.get(), 0U);
    // The run in progress is finished and counted: six runs of a little over 2500 cycles each.
    EXPECT_NEAR(results.ComplCycles, 15010, 10);

    // A cancel that comes before the first run is not lost.
    sim::clearJournal();
    // The record is passed again without a reset, so this call finds the state that the cancelled
    // test left in it.
    EXPECT_EQ(runForEver(), 1U);
    EXPECT_EQ(results.DiagState, 4U);
    EXPECT_THAT(treeChanges(), IsEmpty());
}

TEST_F(ConvergedTests, RunnersSplitLongTestsIntoPasses)
{
    const QunaTag controller = treeTag(kController);
    QUNA_DiagCtl control{.RunTest = true, .LBTest = 1, .TestPattern = "p", .cycles = 10000};
    // These sizes lie outside what the memory test accepts. A size of 63 is too small for the
    // network test but passes in the memory test below.
    for (const uint32_t size : {3, 4097}) {
        control.ByteCount = size;
        EXPECT_EQ(RunQUNADmaTest(controller, control), 107U);
    }
    control.ByteCount = 63;
    EXPECT_EQ(RunQUNANWLoopbackTest(controller, 0, control), 107U);

    // Of 10000 cycles the passes take 4096, 4096 and 1808. The refused first pass is not counted
    // as completed, leaving 5904, and the later success makes the whole call return 0.
    refuseAction("HostToDDRDMATest", 1);
    EXPECT_EQ(RunQUNADmaTest(controller, control), 0U);
    EXPECT_THAT(treeChanges(), ElementsAre("HostToDDRDMATest(p,63,4096)", "HostToDDRDMATest(p,63,4096)",
                                           "HostToDDRDMATest(p,63,1808)"));
    EXPECT_EQ(control.counters.ComplCycles, 4096U + 1808);

    // Zero cycles means running until RunTest is cleared. The thread is held in its fourth action
    // while the flag changes, and it then returns 22.
    control.cycles = 0;
    sim::Hold hold{{"QUNA_do_action"}, 4};
    auto endless = std::async(std::launch::async, [&] { return RunQUNADmaTest(controller, control); });
    ASSERT_TRUE(hold.reached());
    control.RunTest = false;
    hold.release();
    EXPECT_EQ(endless.get(), 22U);
}

TEST_F(ConvergedTests, ThePhySelfTestTranslatesItsResult)
{
    // The call itself returns 0 for each result; whether the hardware passed is told by the status
    // in the record.
    for (const auto& [result, status] : std::map<int, uint32_t>{{0, 0}, {1, 22}, {2, 1}, {4, 21}}) {
        sim::set("surroundings", "/phySelfTest", result);
        EXPECT_EQ(TvnCNAMDIOSelfTest(kNic0, &results), 0U);
        EXPECT_EQ(results.DiagStatus, status) << result;
    }
    refuseAction("SelfTest", 1);
    EXPECT_EQ(TvnCNAMDIOSelfTest(kNic0, &results), 114U);
    EXPECT_EQ(results.DiagStatus, 1U);
}

TEST_F(ConvergedTests, TheCableTestFillsBothRecordsInMemoryOrder)
{
    sim::set("surroundings", "/cable/results", {1, 2, 3, 4});
    _RM_TDR_RESULTS cable{};
    EXPECT_EQ(TvnCNATDRTest(kNic0, &results, &cable), 0U);
    EXPECT_THAT(cable.PairResult, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(cable.PairLengthEstimation, ElementsAre(30, 31, 32, 33));
    // The four pair results are packed into a single field. Comparing its bytes and not its value
    // fixes their order in memory.
    EXPECT_THAT((std::bit_cast<std::array<uint8_t, 4>>(results.AddlErrInfo)), ElementsAre(1, 2, 3, 4));
    // The lengths of the four pairs travel in the error counts, which here do not mean errors.
    EXPECT_THAT(outcome(), ElementsAre(0, 0, 30, 31, 32, 33));

    refuseAction("RunTDR", 1);
    EXPECT_EQ(TvnCNATDRTest(kNic0, &results, &cable), 114U);
    // A refused test must clear the caller's record, which still holds the results of the run
    // before.
    EXPECT_TRUE(allBytesAre(bytesOf(cable), 0));
    EXPECT_EQ(results.DiagStatus, 1U);
    EXPECT_EQ(TvnCNATDRTest(kNic0, &results, nullptr), 1U);
}

} // namespace
} // namespace rized::test
