// Bounded copies, number parsing and splitting.
#include "base/text.h"

#include <gmock/gmock.h>

namespace rized::test {
namespace {

using testing::ElementsAre;

TEST(Text, FixedFieldsAreNeverOverrun)
{
    // The array holds no terminator, so its length alone tells fieldText where to end.
    char field[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(fieldText(field), "wxyz");
    EXPECT_TRUE(copyText(field, "abc"));
    // Four characters need a fifth byte for the terminator, so three are kept and the cut is
    // reported as false.
    EXPECT_FALSE(copyText(field, "defg"));
    EXPECT_STREQ(field, "def");
    // Without room for a terminator even empty text fails.
    EXPECT_FALSE(copyText({}, ""));
}

TEST(Text, OnlyWholeNumbersParse)
{
    EXPECT_EQ(parseUnsigned("18446744073709551615"), UINT64_MAX);
    // The last text is UINT64_MAX plus one.
    for (const char* bad : {"", " 1", "1 ", "-1", "0x1", "18446744073709551616"})
        EXPECT_FALSE(parseUnsigned(bad)) << bad;

    EXPECT_EQ(fromHex("0aFf"), (Bytes{0x0a, 0xff}));
    EXPECT_FALSE(fromHex("0a1"));
    EXPECT_FALSE(fromHex("0g"));
}

TEST(Text, Splits)
{
    EXPECT_THAT(splitFields("a::b:", ':'), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(splitWords(" a\t b "), ElementsAre("a", "b"));
    EXPECT_THAT(splitLines("a\n\nb"), ElementsAre("a\n", "\n", "b"));
    EXPECT_EQ(trim(" \t"), "");
}

} // namespace
} // namespace rized::test
