// Converting raw VPD, and reading it from each kind of adapter.
#include "access/vpd.h"
#include "model/regions.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"
#include "support/tree.h"

namespace rized::test {
namespace {

using testing::ElementsAre;

// Collects the list as "keyword=value" lines by following GetNextVpdEntry until it returns null,
// and checks that vpdEntries counts the same number of entries.
std::vector<std::string> walk(const Bytes& list)
{
    std::vector<std::string> lines;
    char keyword[4];
    char value[256];
    for (const uint8_t* entry = list.data(); (entry = GetNextVpdEntry(entry, keyword, value)) != nullptr;)
        lines.push_back(std::string{keyword} + "=" + value);
    EXPECT_EQ(vpdEntries(list).size(), lines.size());
    return lines;
}

// Takes its data by value: the conversion overwrites its buffer, and the tests go on using their
// raw bytes.
std::vector<std::string> converted(Bytes raw)
{
    EXPECT_EQ(CRM_ConvertVPD(raw), 0U);
    return walk(raw);
}

// The identifier "Card"; PN, an empty EC, V1 with a zero inside, RV and one behind it; two writable keywords.
const char* const kSample = "82 0400 43617264  90 1600 504e 02 5831 4543 00 5631 03 410042 5256 01 00 5632 01 5a"
                            "91 0900 5941 02 01ab 5942 01 00  78 000000";

TEST(VpdList, HoldsTheKeywordsUpToTheChecksumInEitherWordOrder)
{
    Bytes raw = hex(kSample);
    // V1 ends at its zero byte, and the keyword behind RV is not listed. An empty EC stays, but
    // YB, which holds a single zero, is left out. The bytes of YA come out as hex digits.
    const auto expected = ElementsAre("\x82\x82=Card", "PN=X1", "EC=", "V1=A", "YA=01 ab ");
    EXPECT_THAT(converted(raw), expected);
    reverseGroups(raw);
    EXPECT_THAT(converted(raw), expected);

    ASSERT_EQ(CRM_ConvertVPD(raw), 0U);
    char text[256];
    // One byte less than walk offers is refused, for the keyword (3 of 4) as for the value (255 of
    // 256).
    EXPECT_EQ(GetNextVpdEntry(raw.data(), std::span{text}.first(3), text), nullptr);
    EXPECT_EQ(GetNextVpdEntry(raw.data(), text, std::span{text}.first(255)), nullptr);

    Bytes other = hex("90 0000 78");
    EXPECT_EQ(CRM_ConvertVPD(other), 250U);
    // The content is as bad as before, so the length must be judged first.
    other.resize(1537);
    EXPECT_EQ(CRM_ConvertVPD(other), 21U);
}

TEST(VpdList, LongValuesAreCutAndTheListStaysInItsRoom)
{
    // The identifier claims 0x012C = 300 bytes, which with its 3 bytes of header makes 303.
    Bytes raw = hex("82 2c01");
    raw.resize(303, 'i');
    // The 100 bytes of YA become 300 characters at three each, and are cut to 255 as well.
    std::ranges::copy(hex("91 6700 5941 64"), std::back_inserter(raw));
    raw.resize(raw.size() + 100, 0xEE);
    EXPECT_THAT(converted(raw), ElementsAre("\x82\x82=" + std::string(255, 'i')));
    // Each entry takes 258 bytes, two for the keyword, 255 for the value and one more. Two make
    // 516, and the closing zero needs byte 517.
    raw.resize(516);
    EXPECT_EQ(converted(raw).size(), 1U) << "no room for the closing zero";
    raw.resize(517);
    EXPECT_EQ(converted(raw).at(1).size(), 3U + 255);

    const Bytes whole = hex(kSample);
    const auto all = converted(whole);
    // Data cut at any point still converts, and gives the first entries of the full list, never a
    // damaged one.
    for (size_t size = 1; size < whole.size(); ++size) {
        const auto some = converted({whole.begin(), whole.begin() + size});
        ASSERT_LE(some.size(), all.size());
        EXPECT_TRUE(std::equal(some.begin(), some.end(), all.begin())) << "cut at " << size;
    }
    // Without an RV, the read-only part ends where its length says.
    EXPECT_THAT(converted(hex("82 0100 43 90 0400 504e 01 58 78 00000000")), ElementsAre("\x82\x82=C", "PN=X"));
}

TEST(PortVpd, ComesFromEveryKindOfAdapter)
{
    startOn(adapters({"nerith", "orvela", "brisko", "brisko-converged"}));
    for (const auto& [port, board] :
         {std::pair{portName(0), 0}, {functionName(kNic), 0}, {portName(2), 2}, {portName(4), 4}, {portName(6), 6}}) {
        Bytes list(1536, 0xFF);
        uint32_t length = 0;
        ASSERT_EQ(GetVPD(port, list, length), 0U) << board;
        EXPECT_THAT(walk(list),
                    testing::Contains("V2=" + sim::get(sim::boardDocument(board), "/model").get<std::string>()));
    }
}

TEST(PortVpd, AFailureLeavesAClearedBuffer)
{
    startOn("default");
    Bytes list(40, 0xFF);
    uint32_t length = 40;
    EXPECT_EQ(CRM_GetVPD(kUnknownPort, list, length), 190U);
    EXPECT_EQ(CRM_GetVPD(portName(0), list, length), 7U);
    EXPECT_EQ(length, 40U);
    EXPECT_EQ(list, Bytes(40));

    // The list may be longer than the raw data, whose length is what the caller is told.
    sim::setRegion(0, 14, hex("82 0100 43 91 0900 5941 06 010203040506"));
    // The six bytes of YA alone become 18 characters, more than the 16 raw bytes reported.
    EXPECT_EQ(GetVPD(portName(0), list, length), 0U);
    EXPECT_EQ(length, 16U);
    EXPECT_EQ(walk(list).at(1), "YA=01 02 03 04 05 06 ");

    // The list still holds the entries of the read before, so the zeros below show that a failure
    // clears it.
    sim::set("board/0", "/temperature/now", 100);
    EXPECT_EQ(GetVPD(portName(0), list, length), 1U);
    EXPECT_EQ(list, Bytes(40));

    // Three reads at most, each failure followed by 200 ms.
    list.resize(1536);
    // Two failures cost 2 x 200 ms and the third read succeeds. Three cost 600 ms, so the last
    // failure is followed by a wait too.
    for (const auto& [failures, status, slept] : {std::tuple{2U, 0U, 400ms}, {3U, 1U, 600ms}}) {
        sim::failCalls({"NQD_IssueDumpMBox"}, {.times = failures});
        const auto before = sleptSoFar();
        EXPECT_EQ(GetVPD(portName(4), list, length), status);
        EXPECT_EQ(sleptSoFar() - before, slept) << failures;
    }
}

} // namespace
} // namespace rized::test
