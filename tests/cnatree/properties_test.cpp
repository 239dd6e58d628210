// How the tree's texts become numbers, switches and addresses.
#include "cnatree/open_tree.h"
#include "cnatree/properties.h"

#include <arpa/inet.h>

namespace rized::test {
namespace {

// Puts the text into a property of the root, or removes the property for null.
TreeGroup holding(const char* name, const char* text)
{
    // A JSON false takes the property away, which an empty string could not do: a property with
    // empty text is still present and is read with status 0, while an absent one can give 114.
    fillTree("/", {{name, text != nullptr ? Json(text) : Json(false)}});
    return TreeGroup{kRootTag};
}

TEST(TreeValues, IPv6TextsAgreeWithInetPton)
{
    for (const char* text :
         {"fe80::1", "::1", "::1:2", "1::", "2001:DB8:0:1:2:3:4:ffff", "1:2:3:4:5:6::8", "::", "1:2:3:4:5:6:7",
          "1::2::3", "1:::2", "12345::1", "1:2:3:4:5:6:7:8:9", "10.1.2.3", "N/A", ""}) {
        // Starts as zeros, so a text that inet_pton refuses, such as "1:::2", is expected to give
        // sixteen zero bytes. The result for "::" is the same, so the bytes alone cannot tell a
        // refused text from the unspecified address.
        MalIPv6Bytes expected{};
        ::inet_pton(AF_INET6, text, expected.data());
        EXPECT_EQ(MAL_IPv6_StrToBin(text), expected) << text;
    }
    // Stands outside the loop because inet_pton takes no zone suffix. The reader drops "%eth0" and
    // keeps the address.
    EXPECT_EQ(Ipv6AddressToString(MAL_IPv6_StrToBin("fe80::1%eth0")), "fe80:0000:0000:0000:0000:0000:0000:0001");
}

TEST(TreeValues, DottedTextsAreToldFromOthers)
{
    // The shape decides, not the range: an empty group passes and so does a last group of four
    // digits, while four digits in the first group fail below.
    for (const char* text : {"10.1.2.3", "1.2.3.4567", "1..2.3"})
        EXPECT_TRUE(IsIpv4(text)) << text;
    for (const char* text : {"1.2.3", "1.2.3.4.5", "1.2.3.4 ", "1234.1.2.3", "::ffff:1.2.3.4", ""})
        EXPECT_FALSE(IsIpv4(text)) << text;
}

TEST(TreeProperties, Switches)
{
    openTree();
    const std::pair<const char*, MalBool> cases[] = {{"Enabled", 1},  {"TRUE", 1}, {"cee", 1}, {"yes", 1},
                                                     {"Disabled", 0}, {"cin", 0},  {"No", 0},  {"false", 0},
                                                     {"Auto", 2},     {nullptr, 2}};
    for (const auto& [text, expected] : cases) {
        // 9 is no expected result, so a reader that left the value alone would fail even where the
        // answer is 2, neither on nor off.
        MalBool value = 9;
        MAL_GetBoolProperties(holding("P", text), {{"P", value}});
        EXPECT_EQ(value, expected) << text;
    }
}

TEST(TreeProperties, Numbers)
{
    openTree();
    const struct {
        decltype(&MAL_GetIntProperties) reader;
        const char* name;
        const char* text;
        // Decimal results are kept modulo 2 to the 32nd: 4294967301 is 4294967296 + 5 and gives 5,
        // and -1 gives 0xFFFFFFFF. For "N/A" the property's name decides between 0x0FFFFFFF and 0.
        uint32_t value;
    } cases[] = {
        {MAL_GetIntProperties, "P", " 42abc", 42},
        {MAL_GetIntProperties, "P", "-1", 0xFFFFFFFF},
        {MAL_GetIntProperties, "P", "3000000000", 3000000000},
        {MAL_GetIntProperties, "P", "4294967301", 5},
        {MAL_GetIntProperties, "P", nullptr, 0},
        {MAL_GetIntProperties, "ETO", "N/A", 0x0FFFFFFF},
        {MAL_GetIntProperties, "DefaultETO", "N/A", 0x0FFFFFFF},
        {MAL_GetIntProperties, "LDTO", "N/A", 0},
        {MAL_GetHexProperties, "P", "0x1F", 0x1F},
        {MAL_GetHexProperties, "P", "10", 0x10},
        {MAL_GetHexProperties, "P", "none", 99},
        {MAL_GetHexProperties, "P", nullptr, 0},
    };
    for (const auto& row : cases) {
        // 99 shows whether the reader wrote anything. Hexadecimal "none" leaves it in place with
        // status 0, whereas an absent property is set to 0 and reported as 114.
        uint32_t value = 99;
        EXPECT_EQ(row.reader(holding(row.name, row.text), {{row.name, value}}), row.text != nullptr ? 0U : 114U);
        EXPECT_EQ(value, row.value) << row.name << ' ' << row.text;
    }
}

TEST(TreeProperties, IpAddresses)
{
    openTree();
    // Groups are cut to one byte, so 300 becomes 300 - 256 = 44, and a fifth group is ignored.
    // Fewer than four groups give zeros, still with status 0.
    const std::pair<const char*, MalIPv4Bytes> cases[] = {
        {"192.168.1.300", {192, 168, 1, 44}}, {"1.2.3.4.5", {1, 2, 3, 4}}, {"10.1.2", {}}, {"n/a", {}}, {"", {}}};
    for (const auto& [text, expected] : cases) {
        MalIPv4Bytes address{9, 9, 9, 9};
        EXPECT_EQ(MAL_GetIpAddrProperties(holding("P", text), {{"P", address}}), 0U);
        EXPECT_EQ(address, expected) << text;
    }

    MalIPv6Address address;
    EXPECT_EQ(MAL_GetIpV6AddrProperties(holding("P", "::"), {{"P", address}}), 0U);
    EXPECT_EQ(address.text, "Not Available");
    // The prefix length stays in the text but does not disturb the bytes, whose last one is 2.
    EXPECT_EQ(MAL_GetIpV6AddrProperties(holding("P", "fe80::2/64"), {{"P", address}}), 0U);
    EXPECT_EQ(address.text, "fe80::2/64");
    EXPECT_EQ(address.address[15], 2);
}

TEST(TreeProperties, AShortMacAddressStopsItsTable)
{
    openTree();
    MalMacBytes first{};
    MalMacBytes second{};
    holding("Q", "00:11:22:33:44:AA");
    // The three bytes that were read are kept and the rest are zero. Q has a good address in the
    // tree, yet second stays zero because reading ends at P.
    EXPECT_EQ(MAL_GetMacAddrProperties(holding("P", "0a-0b-0c"), {{"P", first}, {"Q", second}}), 1U);
    EXPECT_EQ(treeText(first) + " " + treeText(second), "0a-0b-0c-00-00-00 00-00-00-00-00-00");

    const TreeGroup root{kRootTag};
    // This test sets neither MACAddress nor PermanentMACAddress at the root, but the first gives
    // zeros and lets Q be read, while the second gives 114.
    EXPECT_EQ(MAL_GetMacAddrProperties(root, {{"MACAddress", first}, {"Q", second}}), 0U);
    EXPECT_EQ(treeText(first) + " " + treeText(second), "00-00-00-00-00-00 00-11-22-33-44-aa");
    EXPECT_EQ(MAL_GetMacAddrProperties(root, {{"PermanentMACAddress", first}}), 114U);
}

TEST(TreeProperties, AMissingTextDoesNotHideTheOthers)
{
    openTree();
    std::array<std::string, 4> texts{"old", "old", "old", "old"};
    const TreeGroup root = holding("P", "abcdef");
    EXPECT_EQ(MAL_GetStringProperties(root, {{"PortSpeed", texts[0]}, {"LogicalLinkStatus", texts[1]}}), 0U);
    // The size of 4 counts the terminator, so "abcdef" is cut to "abc". P is read although
    // DriverName before it has already settled the status as 114.
    EXPECT_EQ(MAL_GetStringProperties(root, {{"DriverName", texts[2]}, {"P", texts[3], 4}}), 114U);
    EXPECT_THAT(texts, ElementsAre("Not Available", "n/a", "", "abc"));
}

} // namespace
} // namespace rized::test
