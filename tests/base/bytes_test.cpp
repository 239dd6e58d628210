// Decoding and encoding, and what happens at the end of the data.
#include "base/bytes.h"
#include "support/files.h"

#include <gtest/gtest.h>

namespace rized::test {
namespace {

// Checks the reader, the writer and the group reversal on small byte strings, above all where the
// data or the room runs out.
TEST(ByteReader, DecodesByValueInEitherOrder)
{
    const Bytes data = hex("01 0203 04050607 08090a0b0c0d0e0f 61620063");

    ByteReader big{data, ByteOrder::Big};
    EXPECT_EQ(big.u8(), 0x01);
    EXPECT_EQ(big.u16(), 0x0203);
    EXPECT_EQ(big.u32(), 0x04050607U);
    EXPECT_EQ(big.u64(), 0x08090a0b0c0d0e0fU);
    EXPECT_EQ(big.text(4), "ab");
    EXPECT_TRUE(big.ok());
    EXPECT_EQ(big.remaining(), 0U);

    // Bytes 3 to 6 are 04 05 06 07, which read from the low end give 0x07060504.
    EXPECT_EQ((ByteReader{data, ByteOrder::Little}.u32At(3)), 0x07060504U);
    const uint32_t word = 0x11223344;
    EXPECT_EQ((ByteReader{bytesOf(word), ByteOrder::Host}.u32()), word);
}

TEST(ByteReader, StaysFailedAfterAReadPastTheEnd)
{
    const Bytes data = hex("010203");
    ByteReader reader{data, ByteOrder::Big};
    EXPECT_EQ(reader.u32(), 0U);
    // A read that fits still gives its value, but the earlier failure is not forgotten.
    EXPECT_EQ(reader.u8At(0), 1);
    EXPECT_FALSE(reader.ok());
    // 2 + SIZE_MAX would wrap to 1 and seem to fit into three bytes.
    EXPECT_TRUE(reader.bytesAt(2, SIZE_MAX).empty()) << "offset and count must not wrap";
}

TEST(ByteWriter, WritesWholeFieldsOrNothing)
{
    Bytes room(10, 0xee);
    ByteWriter writer{room, ByteOrder::Little};
    writer.u16(0x0102);
    // Short text is padded with zeros and long text cut: 2 + 3 + 2 bytes leave 3 of 10, too few
    // for the u32, which must write none of its bytes.
    writer.text("a", 3);
    writer.text("xyz", 2);
    EXPECT_TRUE(writer.ok());

    writer.u32(0x03040506);
    EXPECT_FALSE(writer.ok());
    EXPECT_EQ(room, hex("0201 610000 7879 eeeeee"));
}

TEST(Bytes, ReverseGroupsLeavesAShortTail)
{
    Bytes data = hex("01020304 0506");
    reverseGroups(data);
    EXPECT_EQ(data, hex("04030201 0506"));
}

} // namespace
} // namespace rized::test
