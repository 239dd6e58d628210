// The maintenance console of the FCoE ASIC.
#include "frame/options.h"
#include "support/fcoe_asic.h"
#include "support/files.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// The leading newline ends the heading before it, so the rule can be appended straight to a title
// such as "Log 0: system".
const std::string kRule = "\n" + std::string(75, '-');

class AsicConsole : public FcoeAsic {
protected:
    // Runs one sub-command and returns the text it printed. Arguments left out are zero. The
    // status is checked here without ending the test, so callers state an expected status other
    // than 0 and compare only the text.
    std::string run(uint32_t test, std::array<uint32_t, 6> a = {}, RM_STATUS expected = 0) const
    {
        RM_STATUS status = 0;
        std::string output = outputOf([&] { status = LRM_PelkoTest(port, test, a[0], a[1], a[2], a[3], a[4], a[5]); });
        EXPECT_EQ(status, expected) << "sub-command " << test;
        return output;
    }
};

TEST_F(AsicConsole, BadArgumentsPrintAndSendNothing)
{
    for (const uint32_t test : {0, 11, 20, 33})
        EXPECT_EQ(run(test, {}, 4), "");
    // Joining the outputs lets one comparison show that all five printed nothing. The 1025 is one
    // above the 1024 that sub-command 5 accepts in the next test.
    EXPECT_EQ(run(5, {0, 1025}, 21) + run(6, {0, 5}, 4) + run(26, {2}, 4) + run(27, {4}, 21) + run(31, {6}, 21), "");
    EXPECT_THAT(commandsSent(), testing::IsEmpty());
}

TEST_F(AsicConsole, ActionsShowInTheQueries)
{
    // Sub-commands 2 and 3 lead to the golden, maintenance state that 25 shows; 4 and 1 lead back
    // to the operational, normal one.
    run(2);
    EXPECT_EQ(run(3), "\nIssuing SetMode(Maintenance), Board=0");
    EXPECT_THAT(run(25), AllOf(HasSubstr("\nFwType       = abcd0002 (Golden)\n"),
                               HasSubstr(" (1.2b3) \nMaintStatus  = 00000001 (Maintenance)\n")));
    run(4);
    run(1);
    // The version is read from its lowest byte up: 6e is the letter n, then come 02, 03 and 04,
    // giving n2.3.4.
    setAsic("version", "0403026e");
    EXPECT_THAT(run(25), AllOf(HasSubstr("(Operational)"), HasSubstr(" (n2.3.4) "), HasSubstr("(Normal)")));

    // The count of 2 covers just the first two values, so the third, 99999999, must not turn up
    // when the range is read back.
    run(6, {0x104, 2, 0xA1B2C3D4, 0x55667788, 0x99999999});
    EXPECT_THAT(run(5, {0x100, 1024}),
                AllOf(testing::ContainsRegex("[aA]1[bB]2[cC]3[dD]4 +55667788"), testing::Not(HasSubstr("99999999"))));
    // An address takes two words, the upper two bytes first: 0x0211 and 0x22334455 become
    // 02:11:22:33:44:55. The fifth argument is the flags.
    run(7, {0x0211, 0x22334455, 0x0266, 0x778899AA, 3});
    EXPECT_THAT(run(24),
                EndsWith("\nMac Address 0 = 02:11:22:33:44:55\nMac Address 1 = 02:66:77:88:99:aa\nFlags = 00000003\n"));
    run(8, {1, 1});
    EXPECT_THAT(run(26, {1}), EndsWith("\nMode = 1 (Enabled)\n"));
    run(9, {0x4321});
    EXPECT_THAT(run(23), HasSubstr("00004321"));
    EXPECT_THAT(run(22), HasSubstr("\nCurrent\n Port: 0\n  FcoeCos     = 00000003\n  PauseType   = 00000001\n"));
    EXPECT_THAT(run(32), HasSubstr("LUMERA"));

    // Command 8 is the GetConfig that this query sends. Once refused, the announcement stays but
    // no "Success" and no values follow.
    refuse(8);
    EXPECT_EQ(run(22, {}, 1), "\nIssuing GetConfig, Board=0\n");
}

// Counter n of unit u holds 1000 u + n.
TEST_F(AsicConsole, CountersHaveTheirNames)
{
    // No unit is given, so the numbers are those of unit 0. Checking the last line as well as the
    // first catches a name missing in between, which would shift the values after it.
    EXPECT_THAT(run(21), AllOf(HasSubstr("\n eq_cputx0_cecount               : 0\n"),
                               HasSubstr("\n iq_cputx_cecount                : 78\n"),
                               EndsWith("\n dce_port1_tx_pause_pfc          : 190\n")));
    EXPECT_THAT(run(31, {3}),
                AllOf(HasSubstr("\n rx_pkt_lt64       : 3022\n"), EndsWith("\n rx_priority_pause : 3050\n")));
    EXPECT_THAT(run(31, {4}), AllOf(HasSubstr("\n rx_class_2_words          : 4008\n"),
                                    EndsWith("\n tx_class_other_frames_bad : 4023\n")));
    EXPECT_THAT(run(27, {2}), EndsWith("\n ig_error_count: 2005\n eg_drop_count:  2006\n ig_drop_count:  2007\n"));
}

TEST_F(AsicConsole, LogsAreShownOldestFirst)
{
    EXPECT_THAT(run(28), EndsWith("----\n  0         4      32    system\n  1         3      24    fip\n"));
    // Log 0 has not wrapped and starts at entry 0. Log 1 below has, so its oldest entry is 1 and
    // entry 0, the newest, comes last.
    EXPECT_THAT(run(29, {0}), EndsWith("\nLog 0: system" + kRule + "\n  0: boot\n  1: link 0 up\n  2: link 1 up\n"));
    // Reading the list also empties it, so the next check sees the commands of one run.
    commandsSent();
    // There are logs 0 and 1. That 2 is too high is known only after commands 8 and 12 have been
    // answered, and no log data is asked for.
    run(29, {2}, 21);
    EXPECT_THAT(commandsSent(), ElementsAre("8", "12"));

    // The refusal meets the first of the two data commands. Log 1 is still fetched and shown, and
    // the status stays 0.
    refuse(13);
    EXPECT_THAT(run(29, {99}), EndsWith("\nLog 1: fip" + kRule + "\n  1: advertise\n  2: login\n  0: keep alive\n"));
    EXPECT_THAT(commandsSent(), ElementsAre("8", "12", "13", "13"));

    run(10);
    EXPECT_THAT(run(30), AllOf(HasSubstr("\nRegsEpc      = 02020202\n"),
                               HasSubstr("\nRegsGp[1f]   = 24242424\nLogPresent   = 00000001\n"),
                               EndsWith("\nPanic Log" + kRule + "\n  0: panic requested by the host\n")));
}

TEST_F(AsicConsole, GarbledLogsAreReadWithinTheirReplies)
{
    setAsic("claimedLogs", 500);
    // The reply claims 500 logs but holds one, and its head of 900 lies outside its two entries,
    // so they are shown from 0. The name is cut to 20 characters and the lines to their size of 4.
    setAsic("logs", Json::parse(R"([{"name": "a name that is far too long", "entries": 2, "size": 4, "head": 900,
                                     "lines": ["first", "second"]}])"));
    EXPECT_THAT(run(29, {99}), EndsWith("\nLog 0: a name that is far t" + kRule + "\n  0: firs\n  1: seco\n"));

    setAsic("panicLog", {{"entries", 4}, {"size", 8}, {"lines", {"one", "two", "three"}}});
    // Past the first 160 bytes there are 15, which hold one entry of 8 and part of a second, so
    // one line is shown although four are claimed. With 159 bytes not even the registers are
    // printed.
    setAsic("panicLogSize", 160 + 15);
    EXPECT_THAT(run(30), EndsWith(kRule + "\n  0: one\n"));
    setAsic("panicLogSize", 159);
    EXPECT_THAT(run(30), EndsWith("\nIssuing GetPanicLog, Board=0\n"));
}

// A command whose reply has no room is neither sent nor announced.
TEST_F(AsicConsole, RoomForAReplyIsTakenBeforeTheCommandIsAnnounced)
{
    const std::string config = "\nIssuing GetConfig, Board=0\n\nSuccess\n";
    setAsic("panicLogSize", 0xFFFFFFFF);
    EXPECT_EQ(run(30, {}, 35), config + "\nCRM_PelkoTest_GetPanicLog: ERROR: Malloc Error");

    // 65535 times 65535 is 4294836225, just below 2 to the power of 32, so the product still fits
    // 32 bits and it is the allocation that fails.
    setAsic("logs", Json::parse(R"([{"name": "huge", "entries": 65535, "size": 65535, "lines": []}])"));
    EXPECT_EQ(run(29, {0}, 35), config + "\nIssuing GetLogConfig, Board=0\n\nSuccess\n"
                                         "\nCRM_PelkoTest_GetLogData: ERROR: Malloc Error");
    commandsSent();
    setAsic("logConfigSize", 0xFFFFFFFF);
    EXPECT_EQ(run(28, {}, 35), config + "\nCRM_PelkoTest_GetLogConfig: ERROR: Malloc Error");
    EXPECT_THAT(commandsSent(), ElementsAre("8"));
}

TEST_F(AsicConsole, TheTraceTellsTheAsicsCode)
{
    Options.LOG_MODE = 0x400;
    // The refused reset gives the caller status 1; the ASIC's own code, 5, is told only in the
    // trace.
    refuse(kReset);
    EXPECT_THAT(run(1, {}, 1), AllOf(HasSubstr("80000001"), EndsWith("\nPelkoStatus=5, NqdStatus=0, RmStatus=1")));
}

} // namespace
} // namespace rized::test
