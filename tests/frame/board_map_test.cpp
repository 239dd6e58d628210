// The board map, and the adapters that are opened through it.
#include "frame/board_map.h"
#include "frame/chip_class.h"
#include "frame/open_adapter.h"
#include "platform/device_ids.h"
#include "support/files.h"
#include "support/host.h"

namespace rized::test {
namespace {

HBA_NAME portOf(const OpenAdapter& adapter)
{
    HBA_PORTATTRIBUTES attributes;
    EXPECT_EQ(readPortAttributes(adapter, attributes), 0U);
    return toName(attributes.PortWWN);
}

std::string serialOf(int board)
{
    std::string serial = "unset";
    EXPECT_EQ(GetSerialNumUsingBoardNum(board, serial), 0U);
    return serial;
}

TEST(BoardMap, MatchesPortsByNameInWhateverOrderTheyAreListed)
{
    startOn({{"adapters", adapters({{{"kind", "orvela"}, {"serialNumber", "ONE"}}, "brisko"})},
             {"hbaApiOrder", {3, 0, 1}}});

    const int indexes[] = {1, 2, -1, 0};
    for (int board = 0; board < 4; ++board) {
        EXPECT_EQ(TvnGetBoardNumber(portName(board)), board);
        EXPECT_EQ(TvnBrdNumToHbaApiBrdNum(board), indexes[board]);
        EXPECT_EQ(TvnHbaApiBrdNumToBrdNum(indexes[board]), board);
    }
    EXPECT_EQ(TvnHbaApiBrdNumToBrdNum(3), -1);
    EXPECT_EQ(serialOf(1), "ONE");
    EXPECT_EQ(serialOf(2), "");
    EXPECT_EQ(AdapterFamily(3), 0xB510U);

    EXPECT_EQ(portOf(OpenAdapter{portName(3)}), portName(3));
    EXPECT_FALSE(OpenAdapter{portName(2)});
    const HBA_NAME node = nameFrom(sim::get("board/1", "/wwnn").get<std::string>());
    EXPECT_EQ(portOf(findHbaByWwn(node, FindBy::NodeName)), portName(1));
    EXPECT_FALSE(findHbaByWwn(node, FindBy::PortName));
    EXPECT_TRUE(nothingIsHeld());

    EXPECT_THAT(outputOf(PrintTvnBoardTable), testing::HasSubstr("\t\t_gBoardNumberMap[2].hbaapi_boardNumber = -1\n"));
}

TEST(BoardMap, UnknownNamesAndNumbers)
{
    EXPECT_EQ(outputOf(PrintTvnBoardTable), "The board map is empty.\n");
    startOn(adapters({"orvela"}));

    HBA_NAME name = kUnknownPort;
    std::string serial;
    EXPECT_EQ(TvnGetBoardNumber(kUnknownPort), -1);
    EXPECT_EQ(TvnHbaApiBrdNumToBrdNum(-1), -1);
    EXPECT_EQ(TvnGetWwpn(2, name), 1U);
    for (const int board : {-1, 2, 256}) {
        EXPECT_NE(TvnGetWwpn(board, name), 0U);
        EXPECT_EQ(TvnBrdNumToHbaApiBrdNum(board), -1);
        EXPECT_EQ(AdapterFamily(board), 0U);
        EXPECT_EQ(GetSerialNumUsingBoardNum(board, serial), 4U);
        EXPECT_EQ(OpenLocalAdapter(board).status(), 3U);
    }
    EXPECT_EQ(name, kUnknownPort);
}

TEST(BoardMap, UnreadRecordsAreNeverUsed)
{
    sim::installHost(adapters({{{"kind", "orvela"}, {"ports", 4}, {"serialNumber", "ONE"}}}));
    sim::failCalls({"HBA_GetAdapterPortAttributes", {{"board", 0}}}, {.status = HBA_STATUS_ERROR_STALE_DATA});
    sim::failCalls({"HBA_GetAdapterPortAttributes", {{"board", 1}}}, {.times = sim::kAlways});
    sim::failCalls({"HBA_GetAdapterAttributes", {{"board", 2}}}, {.times = sim::kAlways});
    sim::failCalls({"HBA_GetAdapterAttributes", {{"board", 3}}},
                   {.status = HBA_STATUS_ERROR_STALE_DATA, .times = 2, .reply = {{"fills", true}}});
    startLibrary();

    const std::pair<int, const char*> rows[] = {{0, "ONE"}, {-1, ""}, {2, ""}, {3, "ONE"}};
    for (int board = 0; board < 4; ++board) {
        EXPECT_EQ(TvnBrdNumToHbaApiBrdNum(board), rows[board].first);
        EXPECT_EQ(serialOf(board), rows[board].second);
    }
    EXPECT_TRUE(nothingIsHeld());
}

TEST(BoardMap, EachAdapterIsOpenedAFixedNumberOfTimes)
{
    sim::installHost(adapters({{{"kind", "orvela"}, {"count", 16}}}));
    startLibrary();
    EXPECT_EQ(TvnGetTavrinBoardCount(), 32U);
    EXPECT_LE(sim::countCalls({"HBA_OpenAdapter"}), 4U * 32);
}

TEST(BoardMap, ConvergedFunctionsFollowFrom256)
{
    startOn(adapters({"nerith"}));
    const std::vector<int> boards = localBoards();
    ASSERT_GT(boards.size(), 2U);
    EXPECT_EQ(boards[2], 256);

    for (const int board : boards) {
        HBA_NAME name{};
        ASSERT_EQ(TvnGetWwpn(board, name), 0U);
        EXPECT_EQ(TvnGetBoardNumber(name), board);
        EXPECT_NE(AdapterFamily(board), 0U);
        EXPECT_EQ(IsPCIExpressUsingHbaName(name), ChipClass::Wavebreaker);
        EXPECT_EQ(portOf(TvnHbaNameToHbaApiBrdNum(name)), portName(board < 256 ? board : 0));
    }
}

TEST(ChipClass, TheVpdTellsThePciExpressModelsOfAMixedFamily)
{
    const auto lirrow = [](const char* model) {
        return Json{{"kind", "mavrel"},
                    {"ports", 1},
                    {"model", model},
                    {"pci", {{"device", LIRROW_E}}},
                    {"jedec", kJedecLirrow}};
    };
    startOn(adapters({lirrow("TL441-X"), lirrow("TL441"), "dravik", "brisko"}));

    const std::pair<int, int> classes[] = {{-1, -1}, {0, 4}, {1, 3}, {2, 5}, {4, 6}, {200, 0}, {300, 7}};
    for (const auto& [board, chipClass] : classes)
        EXPECT_EQ(static_cast<int>(IsPCIExpressUsingBoardNum(board)), chipClass) << board;
}

} // namespace
} // namespace rized::test
