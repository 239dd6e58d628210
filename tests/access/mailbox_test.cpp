// The retry policy, the one-block commands and the board's state.
#include "access/board_state.h"
#include "access/flash_commands.h"
#include "access/link_commands.h"
#include "access/readings.h"
#include "access/regions.h"
#include "model/board_state.h"
#include "model/load_lists.h"
#include "model/regions.h"
#include "support/clock.h"
#include "support/host.h"

#include <numeric>

namespace rized::test {
namespace {

using testing::ElementsAre;

std::vector<uint32_t> lastRequest()
{
    return sim::journal({"IssueMbox"}).back().at("words");
}

TEST(Mailbox, OnlyABusyAdapterIsAskedAgainAndNotForEver)
{
    startOn(adapters({"orvela"}));
    const struct {
        uint16_t mailboxStatus;
        unsigned times;
        RM_STATUS status;
        size_t calls;
        clock::Duration slept;
    } cases[] = {
        {0xFD, sim::kAlways, 253, 16, 8s},
        {0xFF, sim::kAlways, 77, 16, 8s},
        {0xFD, 2, 0, 3, 1s},
        {0xFA, 1, 231, 1, 0s},
        {0xFC, 1, 252, 1, 0s},
        {0xFE, 1, 254, 1, 0s},
        {0xF1, 1, 0xFFFFFFFF, 1, 0s},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mailboxStatus);
        sim::clearFaults();
        sim::clearJournal();
        sim::failCalls({"IssueMbox"},
                       {.status = 77, .times = row.times, .reply = {{"mailboxStatus", row.mailboxStatus}}});
        const auto before = sleptSoFar();
        EXPECT_EQ(ResetRing(0), row.status);
        EXPECT_EQ(sim::countCalls({"IssueMbox"}), row.calls);
        EXPECT_EQ(sleptSoFar() - before, row.slept);
    }
    EXPECT_EQ(gErrorData.load().mbxCommand, 0x0A);
    EXPECT_EQ(gErrorData.load().mbxStatus, 0xF1);
}

TEST(Mailbox, LinkAndRingCommandsCarryOnlyTheirFields)
{
    startOn(adapters({"orvela"}));
    EXPECT_EQ(InitLink(0, {0x11223344, 0x55667788}), 0U);
    EXPECT_THAT(lastRequest(), ElementsAre(0x0500, 0, 0x88));
    EXPECT_EQ(ConfigLink(0, {1, 2, 3, 4, 5, 6, 7, 8}), 0U);
    EXPECT_THAT(lastRequest(), ElementsAre(0x0700, 0, 2, 0, 4, 5, 6, 7, 8));
    EXPECT_EQ(ConfigRing(0, {0xFF1234FF, 0x55667788}), 0U);
    EXPECT_THAT(lastRequest(), ElementsAre(0x0900, 0x0312340F, 0x55667788));

    std::array<uint32_t, 11> config{};
    EXPECT_EQ(ReadConfig(0, config), 0U);
    EXPECT_EQ(config.front(), 0x0B000001U);
    EXPECT_EQ(config.back(), 0x0B00000BU);
}

TEST(Mailbox, CountersTopologyAndTheUla)
{
    startOn(adapters({"orvela", "brisko"}));
    for (const uint32_t board : {0, 2}) {
        StatusCounters counters{};
        EXPECT_EQ(ReadStatus(board, counters, true), 0U);
        EXPECT_EQ(counters[6], 5100U);
        EXPECT_EQ(ReadStatus(board, counters, false), 0U);
        EXPECT_EQ(counters[6], 0U);
    }

    LinkTopology topology{};
    EXPECT_EQ(ReadTopology(0, topology), 1U);
    EXPECT_EQ(ReadTopology(2, topology), 0U);
    EXPECT_EQ(topology[1], 1U);
    for (const auto& [result, status] : {std::pair{0xFC, 148U}, {0xFE, 254U}, {3, 231U}, {0xFF, 150U}, {2, 1U}}) {
        sim::failCalls({"", {{"command", 0x95}}}, {.status = result});
        EXPECT_EQ(ReadTopology(2, topology), status);
    }

    Ula address{};
    EXPECT_EQ(WriteUla(0, {0x01020304, 0x05060708}), 0U);
    EXPECT_EQ(ReadUla(0, address), 0U);
    EXPECT_THAT(address, ElementsAre(0x01020304, 0x05060708));
    EXPECT_EQ(sim::boardState(0), 1U);
}

TEST(Mailbox, OnlyOverheatingFailsATemperatureRead)
{
    startOn(adapters({"orvela", "brisko", "mavrel"}));
    uint32_t packed = 1;
    EXPECT_EQ(GetBoardTemp(4, packed), 0U);
    EXPECT_EQ(packed, 0U);
    EXPECT_EQ(sim::countCalls({"", {{"command", 0x17}}}), 0U);

    for (const uint32_t board : {0, 2}) {
        EXPECT_EQ(GetBoardTemp(board, packed), 0U);
        EXPECT_EQ(packed, 0x55642FU);
        sim::failCalls({"", {{"command", 0x17}}});
        EXPECT_EQ(GetBoardTemp(board, packed), 0U);
        EXPECT_EQ(packed, 0U);
        sim::set(sim::boardDocument(board), "/temperature/now", 100);
        EXPECT_EQ(GetBoardTemp(board, packed), 231U);
        EXPECT_EQ(packed, 0xFFFFFFU);
    }
}

TEST(Mailbox, MemoryIsReadInWholeWordsWithinOneBlock)
{
    startOn(adapters({"orvela"}));
    sim::writeWords(0, 0x5000, {0x11223344, 0x55667788});
    std::array<uint32_t, 60> words{};
    EXPECT_EQ(DumpMemory(0, std::span{words}.first(59), 0x5003), 0U);
    EXPECT_EQ(words[1], 0x55667788U);
    EXPECT_EQ(sim::journal({"IssueMbox"}).back().at("replySize"), 256);
    EXPECT_EQ(DumpMemory(0, words, 0x5000), 0xFFFF0000U);
}

TEST(Regions, ALyingLengthNeverOverrunsTheRoom)
{
    startOn(adapters({"orvela", "brisko"}));
    sim::setRegion(0, 18, Bytes(1200, 0x11));
    sim::failCalls({"", {{"command", 0x17}}},
                   {.status = 0, .times = sim::kAlways, .reply = {{"words", {{"4", 5000}}}}});
    sim::failCalls({"NQD_IssueDumpMBox"}, {.status = 0, .times = sim::kAlways, .reply = {{"length", 5000}}});

    Bytes room(1024);
    uint32_t length = 0;
    EXPECT_EQ(BFS_ReadConfigRegion(0, 18, std::span{room}.first(256), length), 0U);
    EXPECT_EQ(length, 256U);
    EXPECT_EQ(room[256], 0);
    EXPECT_EQ(BFS_ReadConfigRegion(0, 18, room, length), 0U);
    EXPECT_EQ(length, 1000U);
    EXPECT_EQ(DumpConfigurationData(0, room, 18, 0, length), 0U);
    EXPECT_EQ(length, 236U);
    EXPECT_EQ(BFS_ReadConfigRegion(2, 18, room, length), 0U);
    EXPECT_EQ(length, 1024U);

    sim::clearJournal();
    EXPECT_EQ(BFS_WriteConfigRegion(0, 18, Bytes(1004)), 1U);
    EXPECT_EQ(UpdateConfig(0, Bytes(240), 18, 240), 4U);
    EXPECT_EQ(sim::countCalls(), 0U);
    EXPECT_EQ(BFS_WriteConfigRegion(0, 18, Bytes(1000, 0x22)), 0U);
    EXPECT_EQ(sim::region(0, 18), Bytes(1000, 0x22));
}

TEST(Regions, RegionTwentyOneComesInThreePieces)
{
    startOn(adapters({"orvela"}));
    Bytes content(250);
    std::iota(content.begin(), content.end(), 0);
    sim::setRegion(0, 21, content);

    Bytes room(512);
    uint32_t length = 0;
    ASSERT_EQ(DumpConfigurationData(0, room, 21, 0, length), 0U);
    room.resize(length);
    EXPECT_EQ(room, content);
    EXPECT_THAT(lastRequest(), ElementsAre(0x1700, 2, 216 << 16 | 21, 0, 27));
}

TEST(BoardState, TheStatusRegisterAndTheSelfTestWordDecide)
{
    startOn(adapters({"orvela"}));
    const struct {
        uint32_t hostStatus, selfTest;
        RM_STATUS state;
        size_t reads;
    } cases[] = {
        {0xC00000, 0x000000FF, 2, 2},
        {0x400000, 0, 3, 501},
        {0, 0, 1, 500},
        {0xC00000, 0x01000005, 0xFFF40005, 2},
        {0xC00000, 0x01000132, 0xFFF40007, 2},
        {0xC00000, 0x01000232, 0xFFF40008, 2},
    };
    for (const auto& row : cases) {
        sim::set("board/0", "/hostStatus", row.hostStatus);
        sim::writeWords(0, sim::kSelfTestAddress, {row.selfTest});
        sim::clearJournal();
        EXPECT_EQ(GetAdapterState(0), row.state);
        EXPECT_EQ(sim::countCalls({"ReadCtlReg"}), row.reads);
    }
    sim::failCalls({"ReadCtlReg"}, {.nth = 2});
    EXPECT_EQ(GetAdapterState(0), 0xFFFE0000U);
    sim::failCalls({"ReadMem"});
    EXPECT_EQ(GetAdapterState(0), 0xFFFC0000U);
}

TEST(BoardState, PolledModeStopsAtAFailedWriteAndComesBackOnLine)
{
    startOn(adapters({"orvela"}));
    sim::failCalls({"WriteCtlReg"}, {.nth = 2});
    EXPECT_EQ(SetPolledMode(0), 0xFFFD0000U);
    EXPECT_EQ(sim::countCalls({"WriteCtlReg"}), 2U);
    EXPECT_EQ(sim::boardState(0), 1U);
    EXPECT_EQ(SetPolledMode(0), 0U);
}

} // namespace
} // namespace rized::test
