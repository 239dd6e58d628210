// The format of a block, and the records that only cross a byte-order boundary.
#include "queries/attributes/block.h"
#include "queries/blocks.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

TEST(BlockFormat, RecordsLieBackToBackInHostOrder)
{
    Bytes room(60, 0xEE);
    AttrBlockWriter block{room.data(), 64};
    block.appendInt16Attribute(0x0102, 0x1234);
    block.appendStringAttribute(3, "abc");
    block.appendStringAttribute(4, "abcd");
    block.appendStringAttribute(5, "");
    block.appendInt64Attribute(6, 0x0102030405060708);

    EXPECT_EQ(block.count(), 5U);
    ASSERT_EQ(block.total(), 50);
    EXPECT_EQ(Bytes(room.begin(), room.begin() + 47),
              hex(kHostIsBigEndian
                      ? "0102 0002 1234  0003 0004 61626300  0004 0008 6162636400000000  0005 0004 00000000"
                        "0006 0008 0102030405060708 ee"
                      : "0201 0200 3412  0300 0400 61626300  0400 0800 6162636400000000  0500 0400 00000000"
                        "0600 0800 0807060504030201 ee"));
    EXPECT_EQ(block.records().text(4), "abcd");
    EXPECT_EQ(block.records().int32(0x0102), std::nullopt);
}

TEST(BlockFormat, TheFirstRecordWithoutRoomClosesTheBlock)
{
    Bytes room(65536);
    AttrBlockWriter exact{room.data(), 12};
    exact.appendInt32Attribute(1, 1);
    EXPECT_EQ(exact.status(), 0U);

    AttrBlockWriter tight{room.data(), 15};
    tight.appendInt64Attribute(1, 1);
    tight.appendInt32Attribute(2, 2);
    EXPECT_EQ(tight.status(), 191U);
    EXPECT_EQ(tight.total(), 4);

    AttrBlockWriter largest{room.data(), 65535};
    largest.appendStringAttribute(1, std::string(65536, 'x'));
    EXPECT_EQ(largest.status(), 191U);
}

TEST(BlockFormat, AWalkStopsBeforeARecordThatIsCutShort)
{
    AttrBlockBuffer block;
    block.writer().appendInt32Attribute(1, 11);
    block.writer().appendInt32Attribute(2, 22);
    const uint8_t* const first = block.records().bytes(1).value().data() - 4;

    EXPECT_EQ((AttrRecords{{first, 15}, 2}.int32(1)), 11U);
    EXPECT_EQ((AttrRecords{{first, 15}, 2}.int32(2)), std::nullopt);
    EXPECT_EQ((AttrRecords{{first, 16}, 1}.int32(2)), std::nullopt);
}

TEST(BlockFormat, ALookUpFindsTheFirstRecordOfACode)
{
    std::array<uint32_t, 8> buffer{3};
    AttrBlockWriter block{reinterpret_cast<uint8_t*>(&buffer[1]), sizeof buffer};
    block.appendInt16Attribute(1, 0);
    block.appendStringAttribute(2, "one");
    block.appendStringAttribute(2, "two");

    uint16_t length = 0;
    RM_STATUS status = 99;
    EXPECT_STREQ(static_cast<const char*>(RM_GetAttributeValue(buffer.data(), 2, &length, &status)), "one");
    EXPECT_EQ(length, 4);
    EXPECT_EQ(status, 0U);
    EXPECT_EQ(RM_GetAttributeValue(buffer.data(), 3, &length, &status), nullptr);
    EXPECT_EQ(status, 4U);
    EXPECT_EQ(RM_GetAttributeValue(buffer.data(), 2, nullptr, nullptr), nullptr);
    EXPECT_EQ(RM_GetAttributeValue(nullptr, 2, &length, nullptr), nullptr);
}

TEST(Comstar, HasNoCountersButConvertsTheirRecord)
{
    startOn(adapters({"orvela"}));
    RM_COMSTAR_PORT_STATISTICS record{.version = 7, .firstCounters = {1}};
    record.thirdCounters[6] = 0x0102030405060708;
    record.values[15] = 0x0A0B0C0D;
    EXPECT_EQ(LRM_GetComstarPortStatistics(portName(0), &record), 9U);
    EXPECT_EQ(LRM_GetComstarPortStatistics(kUnknownPort, &record), 3U);
    EXPECT_EQ(LRM_GetComstarPortStatistics(kUnknownPort, nullptr), 4U);

    RM_COMSTAR_PORT_STATISTICS copy{};
    CRM_XfrNqdComstarPortStatistics(&copy, &record);
    CRM_XfrRMComstarPortStatistics(&copy, &copy);
    const ByteView bytes = bytesOf(copy);
    EXPECT_THAT(bytes.first(16), testing::ElementsAreArray(hex("0700000000000000 0000000000000001")));
    EXPECT_THAT(bytes.subspan(312, 8), testing::ElementsAreArray(hex("0102030405060708")));
    EXPECT_THAT(bytes.last(4), testing::ElementsAreArray(hex("0a0b0c0d")));
}

TEST(ByteOrders, OfParametersBindingsAndLunLists)
{
    DriverParamEntry parameter{"name", 1, 2, 3, 0x01020304, 0x0102, 3, "text"};
    SwapDriverParams(&parameter, &parameter, 1);
    EXPECT_THAT(parameter, testing::FieldsAre(testing::StrEq("name"), 0x01000000U, 0x02000000U, 0x03000000U,
                                              0x04030201U, 0x0201, 0x0300, testing::StrEq("text")));

    ShortDriverParamEntry narrow{"", 1, 2, 3, 4, 5, 6, "text"};
    std::ranges::fill(narrow.name, 'n');
    ConvertDriverParamsToGeneralFormat(&parameter, &narrow, 1);
    EXPECT_THAT(parameter,
                testing::FieldsAre(testing::StrEq("nnnnnnnnnnnnnnnn"), 1U, 2U, 3U, 4U, 5, 6, testing::StrEq("text")));

    std::array<HBA_FCPBINDINGENTRY2, 2> from{};
    std::array<HBA_FCPBINDINGENTRY2, 2> to{};
    from[0].type = from[1].type = 2;
    from[0].FcpId.FcpLun = 0x0001000000000005;
    std::ranges::fill(from[0].LUID.buffer, 'x');
    EXPECT_EQ(SwapBindingData(to.data(), from.data(), 2 * 568 - 1), 1U);
    EXPECT_THAT(bytesOf(to[0].type), testing::ElementsAre(0, 0, 0, 2));
    EXPECT_THAT(bytesOf(to[0].FcpId.FcpLun), testing::ElementsAre(0, 1, 0, 0, 0, 0, 0, 5));
    EXPECT_EQ(std::strlen(to[0].LUID.buffer), 255U);
    EXPECT_EQ(to[1].type, 0U);

    const Bytes asSent = hex("01020304 05060708  1111111111111111 0a0b 1111  2222222222222222 0c0d 2222");
    Bytes list = asSent;
    Swap_GLL_RM_LunList(list.data(), 2);
    EXPECT_EQ(list, kHostIsBigEndian
                        ? asSent
                        : hex("04030201 08070605  1111111111111111 0b0a 1111  2222222222222222 0d0c 2222"));
}

} // namespace
} // namespace rized::test
