// A port's factory, non-volatile and volatile names.
#include "access/names.h"
#include "frame/wwn_text.h"
#include "model/board_state.h"
#include "model/regions.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"

namespace rized::test {
namespace {

constexpr HBA_NAME kPort{{0x21, 2, 3, 4, 5, 6, 7, 8}};
constexpr HBA_NAME kNode{{0x22, 10, 11, 12, 13, 14, 15, 16}};
constexpr const char* kNewNames = "21:02:03:04:05:06:07:08 22:0a:0b:0c:0d:0e:0f:10";
const sim::Match kRestart{"", {{"command", 0x1A}}};

std::string namesOf(uint32_t board, WwnReadMode mode)
{
    WwnPair names{};
    EXPECT_EQ(ReadAdapterWWN(board, mode, names.wwpn, names.wwnn), 0U);
    return wwnText(names.wwpn) + " " + wwnText(names.wwnn);
}

TEST(AdapterNames, TheDefaultsComeFromTheFactoryAddress)
{
    startOn(adapters({"orvela", "halvane", "brisko"}));
    const Bytes address = hex("1100aabbccddeeff");
    sim::setRegion(0, 16, address);
    sim::wipeRegion(2, 16); // so it takes the second road
    sim::setRegion(2, 32, address);
    sim::setRegion(4, 32, address);
    EXPECT_EQ(namesOf(0, TVN_READ_WWN_DEFAULT), "11:00:aa:bb:cc:dd:ee:ff 20:00:aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(namesOf(2, TVN_READ_WWN_DEFAULT), "24:00:aa:bb:cc:dd:ee:ff 20:00:aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(namesOf(4, TVN_READ_WWN_DEFAULT), "10:00:aa:bb:cc:dd:ee:ff 20:00:aa:bb:cc:dd:ee:ff");

    sim::wipeRegion(2, 32);
    WwnPair names{kPort, kNode};
    EXPECT_EQ(ReadAdapterWWN(2, TVN_READ_WWN_DEFAULT, names.wwpn, names.wwnn), 0xFFFFFFFFU);
    EXPECT_EQ(names.wwpn, kPort);
}

TEST(AdapterNames, ANonVolatileChangeKeepsTheLoopAddressAndTheBoardOnLine)
{
    startOn(adapters({"orvela", "brisko"}));
    for (const uint32_t board : {0, 2}) {
        sim::setRegion(board, 0, hex("1000000000000001 2000000000000001 010203e8"));
        ASSERT_EQ(ChangeAdapterWWN(board, kPort, kNode, TVN_WRITE_WWN_NON_VOLATILE), 0U);
        EXPECT_EQ(sim::region(board, 0), hex("2102030405060708 220a0b0c0d0e0f10 010203e8"));
        EXPECT_EQ(namesOf(board, TVN_READ_WWN_NON_VOLATILE), kNewNames);
    }
    EXPECT_EQ(sim::countCalls({"NQD_SetDumpEnv"}), 0U);
    EXPECT_EQ(ChangeAdapterWWN(0, kPort, kNode, WwnWriteMode{2}), 4U);
}

TEST(AdapterNames, AVolatileChangeRestartsOnlyAJxi3BoardAndZerosUndoIt)
{
    startOn(adapters({"orvela", "brisko"}));
    for (const uint32_t board : {0, 2}) {
        sim::setRegion(board, 0, hex("1000000000000001 2000000000000001 010203e8"));
        const std::string before = namesOf(board, TVN_READ_WWN_NON_VOLATILE);
        sim::clearJournal();
        ASSERT_EQ(ChangeAdapterWWN(board, kPort, kNode, TVN_WRITE_WWN_VOLATILE), 0U);
        EXPECT_EQ(sim::countCalls(kRestart), board == 0 ? 1U : 0U);
        EXPECT_EQ(sim::boardState(board), 1U);
        EXPECT_EQ(namesOf(board, TVN_READ_WWN_VOLATILE), kNewNames);
        EXPECT_EQ(namesOf(board, TVN_READ_WWN_NON_VOLATILE), before);

        ASSERT_EQ(ChangeAdapterWWN(board, {}, {}, TVN_WRITE_WWN_VOLATILE), 0U);
        EXPECT_LT(sim::journal({"", {{"command", 0x32}}}).back().at("words").size(), 10U) << "the address is cleared";
        EXPECT_EQ(namesOf(board, TVN_READ_WWN_VOLATILE), before);
    }
}

TEST(AdapterNames, AFailedPreparationNeverReadsAsSuccess)
{
    startOn(adapters({"orvela"}));
    const auto change = [] { return ChangeAdapterWWN(0, kPort, kNode, TVN_WRITE_WWN_VOLATILE); };
    sim::failCalls({"NQD_SetDumpEnv", {{"state", 2}}}, {.status = 0});
    EXPECT_EQ(change(), 1U);
    sim::failCalls({"NQD_SetDumpEnv", {{"state", 3}}});
    EXPECT_EQ(change(), 2U);

    // A restart that is asked again waits 200 ms before it, and none after the last. Each change then waits one 100 ms
    // round for the board, and the first also 1 s while the board goes off line and into warm start.
    const struct {
        int result, mailboxStatus;
        RM_STATUS status;
        size_t attempts;
        clock::Duration slept;
    } cases[] = {{1, 0xFD, 150, 5, 1900ms}, {2, 0x12, 0x12, 5, 900ms}, {2, 0, 1, 5, 900ms},
                 {1, 0x12, 1, 1, 100ms},    {3, 0, 231, 1, 100ms},     {2, 0xFC, 148, 1, 100ms}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.result << " " << row.mailboxStatus);
        sim::clearFaults();
        sim::clearJournal();
        sim::failCalls(kRestart,
                       {.status = row.result, .times = sim::kAlways, .reply = {{"mailboxStatus", row.mailboxStatus}}});
        const auto before = sleptSoFar();
        EXPECT_EQ(change(), row.status);
        EXPECT_EQ(sleptSoFar() - before, row.slept);
        EXPECT_EQ(sim::countCalls(kRestart), row.attempts);
        EXPECT_EQ(sim::countCalls({"", {{"command", 0x32}}}), 0U);
        EXPECT_EQ(sim::boardState(0), 3U);
    }

    sim::clearFaults();
    sim::set("board/0", "/hostStatus", 0);
    const auto before = sleptSoFar();
    change();
    EXPECT_EQ(sleptSoFar() - before, 100s) << "the wait for a board that never gets ready ends";
}

} // namespace
} // namespace rized::test
